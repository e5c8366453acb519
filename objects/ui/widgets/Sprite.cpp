// Sprite's command table, drawing and file record.
#include "objects/ui/widgets/Sprite.h"

#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

constexpr auto P = CommandKind::kProperty;
// Older files keep the colour and the material name in the Sprite's part.
constexpr int kFirstVersionWithoutOwnNames = 31;

}  // namespace

// clang-format off
using S = Sprite;
constexpr CommandEntry<Sprite> Sprite::kCommands[] = {
    {6750, "SpriteMaterial", P, 0, {kValueString}, Member<&S::ForwardCommand<6542>>, Member<&S::ForwardCommand<6543>>},
    {6752, "SpriteType", P, 0, {kValueDword}, Member<&S::SetTypeCommand>, ByteGetter<&S::spriteType_, 0>},
    {6754, "SpriteColor", P, 0, {kValueColor}, FieldSetter<&S::backColor_>, FieldGetter<&S::backColor_>},
    {6756, "Sprite3DMaxDistance", P, 0, {kValueFloat}, FieldSetter<&S::maxDistance3D_>, FieldGetter<&S::maxDistance3D_>},
    {6758, "Sprite3DFadeDistance", P, 0, {kValueFloat}, FieldSetter<&S::fadeDistance3D_>, FieldGetter<&S::fadeDistance3D_>},
};

std::span<const CommandEntry<Sprite>> Sprite::Commands() { return kCommands; }
// clang-format on

Sprite::Sprite() : Window(kClassSprite) {}

int Sprite::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Sprite> handlers(kClassSprite, {kCommands}, BlockRule::kEvery);
  handlers.Run(*this, id, args);
  return Window::ExecuteCommand(id, args);
}

int Sprite::SetTypeCommand(CommandArgs args) {
  spriteType_ = args.Get<std::uint32_t>() & 0xFF;
  return 1;
}

void Sprite::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  if (spriteMaterial_ && HasFlag(kFlagActionStarted) && services != nullptr) {
    Color colour = backColor_;
    colour.a *= GetActionValue();
    services->GetRenderQueue().QueueSpriteTransformed(spriteMaterial_.Get(), GetAlignedWorldMatrix(), width_,
                                                      height_, colour, GetDrawAlignment());
  }
  Object::Draw();
}

bool Sprite::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  const bool older = version >= 1 && version < kFirstVersionWithoutOwnNames;
  if (version >= 1) stream.Serialize(spriteType_);
  if (older) stream.Serialize(backColor_);
  if (version >= 1) {
    stream.Serialize(maxDistance3D_);
    stream.Serialize(fadeDistance3D_);
  }
  if (older) stream.SerializeString(spriteName_);
  return !stream.Failed();
}

// The reference text of the Sprite's commands (docs/COMMANDS.md).
constexpr CommandDoc kSpriteDocs[] = {
    {6750, "The material drawn (WindowSprite); nothing is drawn without one.", "resource name; default empty (none)"},
    {6752, "A sprite type number kept and saved for a game's own use; the drawing does not read it.", "0 to 255, kept within as a byte; default 0"},
    {6754, "The tint of the material (WindowBackColor); its alpha fades it.", "colour; default 1, 1, 1, 1"},
    {6756, "A distance kept and saved for sprites placed in the scene; the drawing does not read it.", "metres; default 0"},
    {6758, "A distance kept and saved for sprites placed in the scene; the drawing does not read it.", "metres; default 0"},
};

constexpr TypeDoc kSpriteType = {
    .classId = kClassSprite,
    .baseClassId = kClassWindow,
    .about = "A picture on the screen: its material drawn as a WindowWidth x WindowHeight rectangle placed by its own "
             "transform (moved, scaled and turned like any object, x and y in screen units of an 800 x 600 screen, z "
             "its screen depth). It draws no text, no skin and takes no input.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "None.",
    .commands = kSpriteDocs,
};

void RegisterSpriteCommands() {
  RegisterCommandTable<Sprite>(BuildCommandRegistry(), kClassSprite, Sprite::Commands());
  BuildCommandRegistry().Describe(kSpriteType);
  GetObjectFactory().RegisterType<Sprite>(kClassSprite);
}

}  // namespace tge
