/*
 * Records a horse's state, animation speed and head turn beside each placement key of an object
 * recording, writes them after the base record, and replays them with the two floats interpolated.
 * AddRecordingKey appends one HorseKey from the live fields. PlayRecording forwards to the base
 * play command and clears the state. PlayRecordingKey forwards to the base key command, then
 * samples and applies the horse key at the base's key index and fraction. Both use
 * CurrentRecording, which yields the horse's recording only when the command names it.
 */
#include "objects/gameplay/characters/HorseRecording.h"

#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/world/RecordingSideKeys.h"
#include "objects/scene/Camera.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/ui/sound/Sound.h"

namespace tge {
namespace {

// Bytes per horse key in the file: three 4-byte values, matching the three fields serialized
// below.
constexpr std::int64_t kHorseKeyBytes = 3 * 4;
constexpr std::uint32_t kPlayRecording = 202, kPlayRecordingKey = 205;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

bool HorseRecording::Serialize(SerializeStream& stream) {
  return ObjectRecording::Serialize(stream) &&
         SerializeSideKeys(stream, horseKeys, kHorseKeyBytes, "Horse", "horse", [&stream](HorseKey& key) {
           stream.Serialize(key.state);
           stream.Serialize(key.animationSpeed);
           stream.Serialize(key.headTurn);
         });
}

bool HorseRecording::SampleHorseKey(HorseKey& out) const {
  if (horseKeys.empty()) return false;
  const auto [key, next] = SideKeysAround(*this, horseKeys);
  out.state = key.state;
  // The state is taken from the earlier key and only the floats blend; for example, speeds 1 and 2
  // at a fraction of 0.25 give 1.25.
  out.animationSpeed = Lerp(key.animationSpeed, next.animationSpeed, keyFraction);
  out.headTurn = Lerp(key.headTurn, next.headTurn, keyFraction);
  return true;
}

HorseRecording* Horse::CurrentRecording(void* args) const {
  ObjectRecording* recording = GetRecording();
  // Null unless the pointer in the command arguments is this horse's own recording.
  if (recording == nullptr || args == nullptr || CommandArgs(args).GetPointer<ObjectRecording>() != recording) {
    return nullptr;
  }
  return static_cast<HorseRecording*>(recording);
}

bool Horse::RecordingPlays() const {
  const ObjectRecording* recording = GetRecording();
  return recording != nullptr && recording->state == RecordingState::kPlaying;
}

// Taken before the base adds the placement key, as the base does only with
// a World.
void Horse::AddRecordingKey(void* args) {
  HorseRecording* recording = CurrentRecording(args);
  if (recording != nullptr && GetWorld() != nullptr) recording->horseKeys.push_back({state_, animationSpeed_, headTurn_});
}

// While a recording plays, its keys drive the state.
int Horse::PlayRecording(void* args) {
  const int result = Object::ExecuteCommand(kPlayRecording, args);
  if (result != 0) state_ = kHorseNoState;
  return result;
}

// A state word the horse does not know is ignored.
int Horse::PlayRecordingKey(void* args) {
  const int result = Object::ExecuteCommand(kPlayRecordingKey, args);
  HorseRecording* recording = CurrentRecording(args);
  HorseKey key;
  // The base result is returned untouched when the base command returned 0, the recording is not
  // this horse's, it is not playing, or it has no horse keys.
  if (result == 0 || recording == nullptr || !RecordingPlays() || !recording->SampleHorseKey(key)) return result;
  // A state outside kHorseNoState to kHorseKick is skipped, yet the speed and head turn still
  // apply.
  if (key.state >= kHorseNoState && key.state <= kHorseKick) SetState(static_cast<HorseState>(key.state), false);
  SetAnimationSpeeds(key.animationSpeed);
  SetBoneTurns(key.headTurn);
  return result;
}

}  // namespace tge
