// Sprite's command table, drawing and file record.
#include "objects/ui/widgets/Sprite.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Older files keep the colour and the material name in the Sprite's part.
constexpr int kFirstVersionWithoutOwnNames = 31;

}  // namespace

// clang-format off
using S = Sprite;
// Each row gives the command id, its script name, its kind (P marks a property with a setter and a
// getter), flags, argument types, then the setter and getter. SpriteMaterial forwards both ways to
// Window's WindowSprite commands, so Window keeps the material. SpriteColor reads and writes
// Window's backColor_ directly.
constexpr CommandEntry<Sprite> Sprite::kCommands[] = {
    {kSetSpriteMaterial, "SpriteMaterial", P, 0, {kValueString}, Member<&S::ForwardCommand<Window::kSetWindowSprite>>, Member<&S::ForwardCommand<Window::kGetWindowSprite>>},
    {kSetSpriteType, "SpriteType", P, 0, {kValueDword}, Member<&S::SetTypeCommand>, ByteGetter<&S::spriteType_, 0>},
    {kSetSpriteColor, "SpriteColor", P, 0, {kValueColor}, FieldSetter<&S::backColor_>, FieldGetter<&S::backColor_>},
    {kSetSprite3DMaxDistance, "Sprite3DMaxDistance", P, 0, {kValueFloat}, FieldSetter<&S::maxDistance3D_>, FieldGetter<&S::maxDistance3D_>},
    {kSetSprite3DFadeDistance, "Sprite3DFadeDistance", P, 0, {kValueFloat}, FieldSetter<&S::fadeDistance3D_>, FieldGetter<&S::fadeDistance3D_>},
};

// The same table as a span, its length taken from the array.
std::span<const CommandEntry<Sprite>> Sprite::Commands() { return kCommands; }
// clang-format on

Sprite::Sprite() : Window(kClassSprite) {}

int Sprite::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once as a static constexpr over kCommands, so dispatch builds nothing per call.
  static constexpr CommandHandlers<Sprite> handlers(kClassSprite, {kCommands}, BlockRule::kEvery);
  // Run answers only for ids in Sprite's table; any other id falls to Window, so Window's own
  // commands still work on a Sprite.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Window::ExecuteCommand(id, args);
}

int Sprite::SetTypeCommand(CommandArgs args) {
  // Keeps only the low byte: 0x1234 is stored as 0x34 (52). This matches the getter, which reads
  // byte 0 of spriteType_.
  spriteType_ = args.Get<std::uint32_t>() & 0xFF;
  return 1;
}

void Sprite::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  // Nothing is queued without a material, a started action or the engine services, but the base's
  // drawing below still runs.
  if (SpriteToDraw() != nullptr && HasFlag(kFlagActionStarted) && services != nullptr) {
    Color colour = backColor_;
    // The tint's alpha is scaled by the action value: alpha 0.8 at an action value of 0.5 draws at
    // 0.4.
    colour.a *= GetActionValue();
    services->GetRenderQueue().QueueSpriteTransformed(
        GetSpriteMaterial(), GetAlignedWorldMatrix(),
        {.width = width_, .height = height_, .colour = colour, .flags = GetDrawAlignment()});
  }
  // Reached only while active: an inactive Sprite returned early and skips the base's drawing too.
  Object::Draw();
}

bool Sprite::Serialize(SerializeStream& stream) {
  // Window's part comes first in the record; if it fails, no Sprite field is read or written.
  if (!Window::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Version 0 records hold no Sprite fields. Versions 1 to 30 also hold the colour and the
  // material name here.
  const bool older = version >= 1 && version < kFirstVersionWithoutOwnNames;
  // The field order is fixed. A version 20 record holds type, colour, max distance, fade distance,
  // then name; version 31 and later hold only type and the two distances.
  if (version >= 1) stream.Serialize(spriteType_);
  if (older) stream.Serialize(backColor_);
  if (version >= 1) {
    stream.Serialize(maxDistance3D_);
    stream.Serialize(fadeDistance3D_);
  }
  if (older) stream.SerializeString(spriteName_);
  return !stream.Failed();
}

}  // namespace tge
