// Footstep's command table, step detection and file record.
#include "objects/gameplay/characters/Footstep.h"

#include <algorithm>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/world/Space.h"

namespace tge {
namespace {

// A step: the foot has all but stopped after moving fast, a while after
// the last one.
constexpr float kLandedSpeed = 1.0f;
constexpr float kStepSpeed = 4.0f;
constexpr float kStepInterval = 0.3f;
// The ground ray runs this far above and below the foot.
constexpr float kRayReach = 0.5f;
// Effects sit this far above the ground.
constexpr float kGroundLift = 0.01f;
// File versions from which Serialize handles the four settings with both masks (56) and the speed
// limits (66).
constexpr int kFirstSettingsVersion = 56;
constexpr int kFirstSpeedVersion = 66;

// Rows X, Y, Z along the ground, Z the normal, at the hit point.
Matrix4 GroundPlacement(const Vector3& normal, const Vector3& axisX, const Vector3& hit) {
  // Two cross products take axisX into the plane at right angles to normal, giving x, and a third
  // gives y. With normal (0,1,0) and axisX (1,0,0), x comes out (1,0,0).
  Vector3 x, y, across;
  Vector3Cross(across, normal, axisX);
  Vector3Normalize(x, Vector3Cross(x, across, normal));
  Vector3Normalize(y, Vector3Cross(y, normal, x));
  Vector3 at;
  // The origin row is the hit point raised 0.01 along the normal.
  Vector3AddScaled(at, hit, normal, kGroundLift);
  Matrix4 m;
  const Vector3* rows[4] = {&x, &y, &normal, &at};
  // Only the first three columns of each row are written; the fourth keeps what m holds when it is
  // built.
  for (int row = 0; row < 4; ++row) {
    m.m[row * 4 + 0] = rows[row]->x;
    m.m[row * 4 + 1] = rows[row]->y;
    m.m[row * 4 + 2] = rows[row]->z;
  }
  return m;
}

}  // namespace

// clang-format off
constexpr CommandEntry<Footstep> Footstep::kCommands[] = {
    {kSetFootstepRepeatTime, "FootstepRepeatTime", P, 0, {kValueFloat}, FieldSetter<&Footstep::repeatTime_>, FieldGetter<&Footstep::repeatTime_>},
};

// The named table: FootstepRepeatTime only, which this file stores and saves but does not read.
std::span<const CommandEntry<Footstep>> Footstep::Commands() { return kCommands; }

// Set and get pairs the tools use: answered, never registered.
constexpr CommandEntry<Footstep> Footstep::kHiddenCommands[] = {
    {kSetFootstepSetting1, "", P, 0, {kValueFloat}, FieldSetter<&Footstep::setting1_>, FieldGetter<&Footstep::setting1_>},
    {kSetFootstepSetting2, "", P, 0, {kValueFloat}, FieldSetter<&Footstep::setting2_>, FieldGetter<&Footstep::setting2_>},
    {kSetFootstepFlags, "", P, 0, {kValueDword}, FieldSetter<&Footstep::footstepFlags_>, FieldGetter<&Footstep::footstepFlags_>},
    {kSetFootstepSetting3, "", P, 0, {kValueFloat}, FieldSetter<&Footstep::setting3_>, FieldGetter<&Footstep::setting3_>},
    {kSetFootstepSetting4, "", P, 0, {kValueFloat}, FieldSetter<&Footstep::setting4_>, FieldGetter<&Footstep::setting4_>},
    {kSetFootstepEffectMask, "", P, 0, {kValueDword}, FieldSetter<&Footstep::effectMask_>, FieldGetter<&Footstep::effectMask_>},
    {kSetFootstepMinSpeed, "", P, 0, {kValueFloat}, FieldSetter<&Footstep::minSpeed_>, FieldGetter<&Footstep::minSpeed_>},
    {kSetFootstepMaxSpeed, "", P, 0, {kValueFloat}, FieldSetter<&Footstep::maxSpeed_>, FieldGetter<&Footstep::maxSpeed_>},
    {kSetFootstepRayMask, "", P, 0, {kValueDword}, FieldSetter<&Footstep::rayMask_>, FieldGetter<&Footstep::rayMask_>},
};

std::span<const CommandEntry<Footstep>> Footstep::HiddenCommands() { return kHiddenCommands; }
// clang-format on

Footstep::Footstep() : Object(kClassFootstep) {}

// Both tables answer first, and a command they answer goes no further. Every other id goes to
// Object; for a new object, orientation inheritance is switched off first.
int Footstep::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Footstep> handlers(kClassFootstep, {kCommands, kHiddenCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandInitializeNewObject) SetInheritOrientation(false);
  return Object::ExecuteCommand(id, args);
}

// An inactive footstep neither measures nor records its position. Detection runs before
// lastPosition_ is overwritten, so DetectStep compares against the previous frame.
void Footstep::Draw() {
  if (!GetActive()) return;
  const Vector3 position = GetPositionWS();
  if (run_.tracking) DetectStep(position);
  run_.tracking = true;
  lastPosition_ = position;
  Object::Draw();
}

void Footstep::DetectStep(const Vector3& position) {
  Vector3 moved;
  // Distance since the last frame times the frame rate gives units per second: 0.1 moved at 60
  // frames per second is 6.
  const float speed = Vector3Length(Vector3Subtract(moved, position, lastPosition_)) * GetFrameRate();
  // The fastest speed since the last spawned step.
  peakSpeed_ = std::max(peakSpeed_, speed);
  stepTimer_ += GetFrameTime();
  // A step needs all three: near stopped now (under 1), a peak above 4, and more than 0.3 s since
  // the last step. A foot that peaked at 6 and now moves at 0.5, 0.4 s after the last step,
  // passes.
  if (speed >= kLandedSpeed || peakSpeed_ <= kStepSpeed || stepTimer_ <= kStepInterval) return;
  // The peak is clamped into minSpeed_..maxSpeed_ and divided by maxSpeed_. With the defaults 15
  // and 20, a peak of 6 becomes 15 and gives intensity 0.75, and a peak of 25 becomes 20 and gives
  // 1.0. A maxSpeed_ of zero or less gives 1.
  const float stepSpeed = std::min(std::max(peakSpeed_, minSpeed_), maxSpeed_);
  intensity_ = maxSpeed_ > 0 ? stepSpeed / maxSpeed_ : 1.0f;
  // On failure the peak and timer stay, so each later frame that still passes the test tries
  // again.
  if (!SpawnEffects(position)) return;
  peakSpeed_ = 0;
  stepTimer_ = 0;
}

bool Footstep::SpawnEffects(const Vector3& position) {
  Space* space = GetSpace();
  ObjectHooks* hooks = GetObjectHooks();
  // Without a space or hooks no effect can spawn, and the step stays pending.
  if (space == nullptr || hooks == nullptr) return false;
  // A zero ray mask casts no ray: the effects go at the footstep's own world matrix with the whole
  // effect mask.
  if (rayMask_ == 0) {
    hooks->SpawnGlobalHitEffects(effectMask_, *space, GetWorldMatrix(), nullptr, intensity_);
    return true;
  }
  SpaceRayHit hit;
  // A vertical ray from 0.5 above to 0.5 below the foot, so only ground within that reach counts.
  const Vector3 from{position.x, position.y + kRayReach, position.z};
  const Vector3 to{position.x, position.y - kRayReach, position.z};
  // No hit, or a hit without a geometry record to read the surface mask from, leaves the step
  // pending.
  if (space->RayQuery(this, from, to, rayMask_, &hit, 0) == 0 || hit.record == nullptr) return false;
  const Matrix4 placement = GroundPlacement(hit.normal, GetAxisXWS(), hit.position);
  // Only the effects allowed by both the footstep's mask and the surface's hitEffectMask are
  // spawned.
  hooks->SpawnGlobalHitEffects(effectMask_ & hit.record->hitEffectMask, *space, placement, nullptr, intensity_);
  return true;
}

// The base record goes first, and each block after it depends on the stream version; reading and
// writing follow the same order.
bool Footstep::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  if (version >= 1) {
    stream.Serialize(footstepFlags_);
    stream.Serialize(repeatTime_);
  }
  // A file older than these versions leaves these fields as they were before the call.
  if (version >= kFirstSettingsVersion) {
    for (float* value : {&setting1_, &setting2_, &setting3_, &setting4_}) stream.Serialize(*value);
    stream.Serialize(effectMask_);
    stream.Serialize(rayMask_);
  }
  if (version >= kFirstSpeedVersion) {
    stream.Serialize(minSpeed_);
    stream.Serialize(maxSpeed_);
  }
  // The stream's failure state covers every field read or written above.
  return !stream.Failed();
}

}  // namespace tge
