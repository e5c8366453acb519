// PlayerRadar's command table, drawing and file record.
#include "objects/gameplay/characters/PlayerRadar.h"

#include <algorithm>
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectFlags.h"
#include "core/files/SerializeStream.h"
#include "core/math/Matrix4.h"
#include "objects/scene/Camera.h"
#include "services/EngineServices.h"
#include "services/render/RenderQueue.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Defines PlayerRadar's script commands and dispatches them through a handler table in
// ExecuteCommand; ids the table doesn't answer go to resource collection and then to Window.
// Setting the player also picks up the player's camera. Draw uses both to place a sprite for each
// tracked object in range, turned by the camera's heading. Serialize adds the radar's own fields
// after Window's.
constexpr int S = kCommandSetter;
constexpr float kMarkSize = 8.0f;
constexpr float kMarkDepth = -2.0f;
// Older files have no sprite name or range, so those keep their defaults.
constexpr int kFirstVersionWithRange = 54;

Object* FromRoot(Object& self, const std::string& path) {
  Object* root = &self;
  while (root->GetParent() != nullptr) root = root->GetParent();
  // A path starting with '/' resolves with no base; any other path resolves from the scene root.
  return Object::ResolveObjectPath(&self, path, path.starts_with('/') ? nullptr : root, nullptr);
}

}  // namespace

// Registered in the order scripts and files know them; the range last.
// clang-format off
using R = PlayerRadar;
// The radar sprite is forwarded to Window's sprite commands. The player property has no getter.
constexpr CommandEntry<PlayerRadar> PlayerRadar::kCommands[] = {
    {kSetPlayerRadarSprite, "PlayerRadarSprite", P, 0, {kValueString}, Member<&R::ForwardCommand<Window::kSetWindowSprite>>, Member<&R::ForwardCommand<Window::kGetWindowSprite>>},
    {kSetPlayerRadarObjectSprite, "PlayerRadarObjectSprite", P, 0, {kValueString}, Member<&R::SetObjectSpriteCommand>, FieldGetter<&R::objectSpriteName_>},
    {kSetPlayerRadarPlayer, "PlayerRadarPlayer", P, 0, {kValueString}, Member<&R::SetPlayerCommand>},
    {kAddPlayerRadarObject, "AddPlayerRadarObject", C, S, {kValueString}, Member<&R::AddObjectCommand>},
    {kRemovePlayerRadarObject, "RemovePlayerRadarObject", C, S, {kValueString}, Member<&R::RemoveObjectCommand>},
    {kSetPlayerRadarRange, "PlayerRadarRange", P, 0, {kValueFloat}, FieldSetter<&R::range_>, FieldGetter<&R::range_>},
};

std::span<const CommandEntry<PlayerRadar>> PlayerRadar::Commands() { return kCommands; }
// clang-format on

PlayerRadar::PlayerRadar() : Window(kClassPlayerRadar) {}

int PlayerRadar::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<PlayerRadar> handlers(kClassPlayerRadar, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Collecting resources doesn't end the call, so Window still handles the same id.
  if (id == kCommandCollectResources && args != nullptr) CollectResources(args);
  return Window::ExecuteCommand(id, args);
}

int PlayerRadar::SetObjectSpriteCommand(CommandArgs args) {
  objectSpriteName_ = args.AsString();
  objectSprite_.Reset();
  if (EngineServices* services = GetEngineServices()) {
    // Without services the name is stored but no sprite is acquired.
    objectSprite_ = services->GetResources().AcquireResource(objectSpriteName_, kMaterialResource);
  }
  return 1;
}

int PlayerRadar::SetPlayerCommand(CommandArgs args) {
  // The camera is cleared first, so a path that doesn't resolve leaves no player and no camera.
  camera_.Reset();
  Object* player = FromRoot(*this, args.AsString());
  player_.Set(player);
  if (player != nullptr) camera_.Set(static_cast<Camera*>(player->FindChildByClass(kClassCamera)));
  return 1;
}

int PlayerRadar::AddObjectCommand(CommandArgs args) {
  if (Object* object = FromRoot(*this, args.AsString())) {
    // A path that doesn't resolve is ignored; the list refuses entries beyond kMaxTracked.
    run_.tracked.TryPushBack(*this, "AddPlayerRadarObject", ObjectRef<>(object), {kMaxTracked, "objects"});
  }
  return 1;
}

int PlayerRadar::RemoveObjectCommand(CommandArgs args) {
  const std::string& name = args.AsString();
  // The argument is compared with each live tracked object's name, and only the first match is
  // erased.
  const std::size_t found = run_.tracked.FindIf(
      [&name](const ObjectRef<>& tracked) { return tracked.Get() != nullptr && tracked->GetName() == name; });
  if (found < run_.tracked.size()) run_.tracked.Erase(found);
  return 1;
}

void PlayerRadar::CollectResources(void* set) {
  // set must point to a ResourceSet.
  static_cast<ResourceSet*>(set)->AddToResourceSet(
      AcquiredServiceResource(objectSprite_, objectSpriteName_, kMaterialResource));
}

void PlayerRadar::Draw() {
  if (GetActive()) QueueTracked();
  Window::Draw();
}

void PlayerRadar::QueueTracked() {
  Object* player = player_.Get();
  Camera* camera = camera_.Get();
  EngineServices* services = GetEngineServices();
  if (player == nullptr || camera == nullptr || !HasFlag(kFlagActionStarted) || services == nullptr) return;
  // Deleted objects are dropped first, so the loop below only dereferences live ones.
  run_.tracked.EraseIf([](const ObjectRef<>& tracked) { return tracked.Get() == nullptr; });
  Matrix4 turn;
  Matrix4RotationY(turn, -camera->GetHeadingAroundPivot());
  const Vector3 centre = player->GetPositionWS();
  const ScreenRect& rect = GetScreenRect();
  Resource* sprite = AcquiredServiceResource(objectSprite_, objectSpriteName_, kMaterialResource);
  for (const ObjectRef<>& tracked : run_.tracked) {
    Vector3 d;
    Vector3Subtract(d, tracked->GetPositionWS(), centre);
    // Strictly inside the range: a range of 0 shows nothing.
    if (std::sqrt(Vector3Dot(d, d)) >= range_) continue;
    Vector3 turned;
    Vector3TransformNormal(turned, d, turn);
    // Example: a turned offset of (3, 0, 4) in a rect from 0 to 100 lands at (47, 54). X is
    // mirrored, and Z moves down the screen.
    const Vector3 at{(rect.left + rect.right) / 2 - turned.x, (rect.top + rect.bottom) / 2 + turned.z, kMarkDepth};
    services->GetRenderQueue().QueueSprite(sprite, at,
                                           {.width = kMarkSize,
                                            .height = kMarkSize,
                                            .colour = GetBackColor(),
                                            .flags = kAlignCentreX | kAlignCentreY});
  }
}

bool PlayerRadar::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // savedWord_ is stored from version 1 but is not used in drawing.
  if (version >= 1) stream.Serialize(savedWord_);
  if (version >= kFirstVersionWithRange) {
    stream.SerializeString(objectSpriteName_);
    stream.Serialize(range_);
  }
  // After reading, the sprite is released so it is acquired again by the name just read.
  if (!stream.IsWriting()) objectSprite_.Reset();
  return !stream.Failed();
}

}  // namespace tge
