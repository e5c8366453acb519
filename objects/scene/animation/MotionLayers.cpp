// MotionLayers' command table, the layered motion and the file record.
#include "objects/scene/animation/MotionLayers.h"

#include <cmath>
#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Quaternion.h"
#include "core/math/Random.h"
#include "services/resources/Resource.h"

namespace tge {
namespace {

// One Vector3 per group is what each stored layer takes; a loaded layer count is checked against
// this.
constexpr std::uint64_t kStoredLayerBytes = sizeof(Vector3) * kMotionGroupCount;

// Which amplitude group switches which term on.
struct Term {
  std::uint32_t flag;
  int amplitude;
};
// Precalculate sets a term's flag only when that term's amplitude group is not all zero.
constexpr Term kTerms[] = {
    {kLayerPosSin, kPosSinMul},     {kLayerPosNoise, kPosRndMul},     {kLayerRotSin, kRotSinMul},
    {kLayerRotNoise, kRotRndMul},   {kLayerScaleSin, kScaleSinMul},   {kLayerScaleNoise, kScaleRndMul},
};

// Any index other than 0 or 1 selects z.
float& Component(Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
float Component(const Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }

// An exact comparison: any non-zero component, however small, counts.
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// One sine and one noise term of a layer added to out, per component.
void AddWave(Vector3& out, const MotionLayer& layer, float t, std::uint32_t sineFlag, int sine,
             std::uint32_t noiseFlag, int noise) {
  const auto& g = layer.groups;
  for (int c = 0; c < 3; ++c) {
    if ((layer.flags & sineFlag) != 0) {
      // The sine groups sit at consecutive indices: offset, multiplier, frequency. With offset 0,
      // multiplier 2, frequency 0.5 and t = π, this adds sin(π/2) × 2 = 2.
      Component(out, c) += std::sin(t * Component(g[sine + 2], c) + Component(g[sine], c)) * Component(g[sine + 1], c);
    }
    if ((layer.flags & noiseFlag) != 0) {
      // Noise has no offset: the multiplier group is at noise, the frequency at noise + 1.
      Component(out, c) += ValueNoise1D(t * Component(g[noise + 1], c)) * Component(g[noise], c);
    }
  }
}

}  // namespace

// clang-format off
using M = MotionLayers;
// Each group command reads or writes the layer chosen by SetLayerList.
constexpr CommandEntry<MotionLayers> MotionLayers::kCommands[] = {
    {kSetRotSinOffs, "SetRotSinOffs", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kRotSinOffs>>},
    {kGetRotSinOffs, "GetRotSinOffs", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kRotSinOffs>>},
    {kSetRotSinMul, "SetRotSinMul", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kRotSinMul>>},
    {kGetRotSinMul, "GetRotSinMul", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kRotSinMul>>},
    {kSetRotSinFreq, "SetRotSinFreq", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kRotSinFreq>>},
    {kGetRotSinFreq, "GetRotSinFreq", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kRotSinFreq>>},
    {kSetRotRndMul, "SetRotRndMul", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kRotRndMul>>},
    {kGetRotRndMul, "GetRotRndMul", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kRotRndMul>>},
    {kSetRotRndFreq, "SetRotRndFreq", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kRotRndFreq>>},
    {kGetRotRndFreq, "GetRotRndFreq", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kRotRndFreq>>},
    {kSetPosSinOffs, "SetPosSinOffs", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kPosSinOffs>>},
    {kGetPosSinOffs, "GetPosSinOffs", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kPosSinOffs>>},
    {kSetPosSinMul, "SetPosSinMul", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kPosSinMul>>},
    {kGetPosSinMul, "GetPosSinMul", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kPosSinMul>>},
    {kSetPosSinFreq, "SetPosSinFreq", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kPosSinFreq>>},
    {kGetPosSinFreq, "GetPosSinFreq", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kPosSinFreq>>},
    {kSetPosRndMul, "SetPosRndMul", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kPosRndMul>>},
    {kGetPosRndMul, "GetPosRndMul", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kPosRndMul>>},
    {kSetPosRndFreq, "SetPosRndFreq", C, 0, {kValueVector3}, Member<&M::SetGroupCommand<kPosRndFreq>>},
    {kGetPosRndFreq, "GetPosRndFreq", C, 0, {kValueVector3}, Member<&M::GetGroupCommand<kPosRndFreq>>},
    {kAddLayer, "AddLayer", C, 0, {}, Member<&M::AddLayerCommand>},
    {kDeleteLayer, "DeleteLayer", C, 0, {}, Member<&M::DeleteLayerCommand>},
    {kGetLayerList, "GetLayerList", C, 0, {kValuePointer}, Member<&M::GetLayerListCommand>},
    {kSetLayerList, "SetLayerList", C, 0, {kValueDword}, Member<&M::SetLayerListCommand>},
    // The getters share their setters' names: a look-up by name finds the
    // setter, the getter is reached by id.
    {kSetPosVelocity, "SetPosVelocity", C, 0, {kValueVector3}, Member<&M::SetVelocityCommand<&M::positionVelocity_>>},
    {kGetPosVelocity, "SetPosVelocity", C, 0, {kValueVector3}, Member<&M::GetVelocityCommand<&M::positionVelocity_>>},
    {kSetRotVelocity, "SetRotVelocity", C, 0, {kValueVector3}, Member<&M::SetVelocityCommand<&M::rotationVelocity_>>},
    {kGetRotVelocity, "SetRotVelocity", C, 0, {kValueVector3}, Member<&M::GetVelocityCommand<&M::rotationVelocity_>>},
};

std::span<const CommandEntry<MotionLayers>> MotionLayers::Commands() { return kCommands; }
// clang-format on

MotionLayers::MotionLayers() : Object(kClassMotionLayers) {}

// Every id goes on to the base handler, whose result is the answer.
int MotionLayers::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<MotionLayers> handlers(kClassMotionLayers, {kCommands});
  // Ids handled by the table return here and do not reach Object.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // Time restarts at 0, but UpdateMotion adds this frame's step before posing.
  if (id == kCommandActionStartStep) {
    time_ = 0;
    UpdateMotion();
  } else if (id == kCommandInitializeNewObject) {
    SetInheritOrientation(false);
  }
  return Object::ExecuteCommand(id, args);
}

const MotionLayer* MotionLayers::SelectedLayer() const {
  // The cast turns -1, meaning no selection, into 4294967295. One comparison then rejects both
  // negative and past-the-end indices.
  const auto at = static_cast<std::uint32_t>(selected_);
  return at < layers_.size() ? &layers_[at] : nullptr;
}

template <int Group>
int MotionLayers::SetGroupCommand(CommandArgs args) {
  // With no layer selected the value is dropped.
  if (SelectedLayer() != nullptr) layers_.Fixed(static_cast<std::size_t>(selected_)).groups[Group] = args.Get<Vector3>();
  return 1;
}

template <int Group>
int MotionLayers::GetGroupCommand(CommandArgs args) {
  // With no selection, args keeps what the caller put there.
  if (const MotionLayer* layer = SelectedLayer()) args.Set(layer->groups[Group]);
  return 1;
}

int MotionLayers::AddLayerCommand(CommandArgs) {
  // The new layer is not selected; the selection stays as it was.
  layers_.TryPushBack(*this, "AddLayer", MotionLayer{}, {kMaxLayers, "layers"});
  return 1;
}

int MotionLayers::DeleteLayerCommand(CommandArgs) {
  if (SelectedLayer() != nullptr) layers_.Erase(static_cast<std::size_t>(selected_));
  // Cleared even when nothing was erased. Erasing shifts the later layers down one, so the old
  // index would name a different layer.
  selected_ = -1;
  return 1;
}

int MotionLayers::GetLayerListCommand(CommandArgs args) {
  // Data is taken as a vector of strings, and names are appended without clearing it. With 3
  // layers it gains "Layer 0" to "Layer 2", and each number is the index SetLayerList takes.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (std::size_t i = 0; i < layers_.size(); ++i) names.push_back("Layer " + std::to_string(i));
  return 1;
}

int MotionLayers::SetLayerListCommand(CommandArgs args) {
  // Not range-checked here; SelectedLayer treats an out-of-range value as no selection.
  selected_ = args.Get<std::int32_t>();
  return 1;
}

template <Vector3 MotionLayers::*Field>
int MotionLayers::SetVelocityCommand(CommandArgs args) {
  // One template serves both velocities through the member pointer in the table.
  this->*Field = args.Get<Vector3>();
  return 1;
}

template <Vector3 MotionLayers::*Field>
int MotionLayers::GetVelocityCommand(CommandArgs args) {
  args.Set(this->*Field);
  return 1;
}

void MotionLayers::UpdateMotion() {
  // Without a transform, time does not advance either.
  if (GetTransform() == nullptr) return;
  // The action value scales time: at 0.5, waves and drift run at half speed.
  time_ += GetActionValue() * GetFrameTime();
  const float t = time_;
  // Scale starts at 1, so scale waves swing around unit size.
  Vector3 position, angles, scale{1, 1, 1};
  // Linear drift comes first: a velocity of (1, 0, 0) at t = 2 gives (2, 0, 0) before the waves
  // are added.
  Vector3Scale(position, positionVelocity_, t);
  Vector3Scale(angles, rotationVelocity_, t);
  bool scaled = false;
  for (const MotionLayer& layer : layers_) {
    AddWave(position, layer, t, kLayerPosSin, kPosSinOffs, kLayerPosNoise, kPosRndMul);
    AddWave(angles, layer, t, kLayerRotSin, kRotSinOffs, kLayerRotNoise, kRotRndMul);
    AddWave(scale, layer, t, kLayerScaleSin, kScaleSinOffs, kLayerScaleNoise, kScaleRndMul);
    scaled = scaled || (layer.flags & kLayerScaleTerms) != 0;
  }
  // Scale is set only when some layer has a scale term; otherwise the object keeps its scale.
  if (scaled) {
    SetScale(scale, false);
    SetFlag(kFlagNonUnitScale, true);
  }
  SetPosition(position, false);
  Quaternion rotation;
  // The angles map y to yaw, x to pitch and z to roll.
  SetRotation(QuaternionFromYawPitchRoll(rotation, angles.y, angles.x, angles.z), false);
  // A single invalidation covers all three setters above, which were called with false.
  InvalidateTransform();
}

void MotionLayers::Draw() {
  if (!GetActive()) return;
  // Only Draw drives the motion here. Before the action starts, the object keeps its last pose.
  if (HasFlag(kFlagActionStarted)) UpdateMotion();
  Object::Draw();
}

// A term counts only when its amplitude is not zero.
void MotionLayers::Precalculate() {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    MotionLayer& layer = layers_.Fixed(i);
    // Flags are rebuilt from scratch, so zeroing an amplitude and precalculating again turns that
    // term off.
    layer.flags = 0;
    for (const Term& term : kTerms) {
      if (!IsZero(layer.groups[term.amplitude])) layer.flags |= term.flag;
    }
  }
  // Position and rotation are reset to their defaults before the base precalculation.
  SetPosition({}, true);
  SetRotation({}, true);
  Object::Precalculate();
}

// The layer flags are not stored: Precalculate derives them.
bool MotionLayers::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Older records hold only the base part.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(storedWord_);
  stream.Serialize(positionVelocity_);
  stream.Serialize(rotationVelocity_);
  // When writing, count is the current size; when reading, the stored count replaces it.
  auto count = static_cast<std::uint32_t>(layers_.size());
  stream.Serialize(count);
  if (!stream.IsWriting()) {
    // A stored count whose layers could not fit in the rest of the stream fails the load before
    // any layer is read.
    if (stream.Failed() || !CountFitsStream(stream, count, kStoredLayerBytes)) {
      stream.MarkFailed();
      return false;
    }
    // Loading replaces the list, so any selection would point at a different layer.
    selected_ = -1;
  }
  // Each layer stores just its groups, in one piece.
  layers_.SerializeEach(stream.IsWriting(), count, [&stream](MotionLayer& layer) { stream.Serialize(layer.groups); });
  return !stream.Failed();
}

}  // namespace tge
