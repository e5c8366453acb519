// The base commands that record an object's movement and play it back
// (see ObjectRecording.h). Recording adds a key every 0.1 s through the
// World's scheduler; playback moves the object every frame. The scheduled
// calls carry the recording they serve, and only that recording's calls
// run: replacing or dropping a recording cancels them.
#include "core/registry/BaseCommandIds.h"
#include "core/world/CommandScheduler.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectMistake.h"
#include "core/object/ObjectRecording.h"
#include "core/object/StorageCharge.h"
#include "core/world/World.h"
#include "core/files/SafeFileWriter.h"
#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"

namespace tge {
namespace {

constexpr float kKeyPeriod = 0.1f;

std::string RecordingFileName(const std::string& name) {
  ObjectHooks* hooks = GetObjectHooks();
  return (hooks ? hooks->GetDataPath() : std::string()) + name + ".oan";
}

// A script has no answer to read: a recording that cannot be read or
// written says why (once) and the command answers 0.
int SayRecordingFailure(const Object& object, const char* command, const std::string& name,
                        const std::string& reason) {
  return RefuseCommand(object, std::string(command) + "(" + name + ")", reason);
}

}  // namespace

std::unique_ptr<ObjectRecording> Object::MakeRecording() const { return std::make_unique<ObjectRecording>(); }

void Object::SetRecording(std::unique_ptr<ObjectRecording> recording) {
  World::CancelCommands(*this, kCommandAddObjectRecordingKey, kScheduleGeneral);
  World::CancelCommands(*this, kCommandPlayObjectRecordingKey, kScheduleGeneral);
  recording_ = std::move(recording);
}

// The recording travels in the block as a pointer; period 0 runs every frame.
void Object::StartRecordingCalls(std::uint32_t command) {
  ArgumentBlock block;
  block.PushPointer(recording_.get());
  const float period = command == kCommandAddObjectRecordingKey ? kKeyPeriod : 0.0f;
  GetWorld()->RepeatCommand(*this, static_cast<int>(command), block.Data(), period);
}

int Object::StartObjectRecordingCommand(CommandArgs args) {
  if (GetWorld() == nullptr) return 1;
  std::unique_ptr<ObjectRecording> recording = MakeRecording();
  recording->name = args.AsString();
  recording->startTime = recording->endTime = static_cast<float>(GetWorld()->GetTime());
  recording->state = RecordingState::kRecording;
  SetRecording(std::move(recording));
  StartRecordingCalls(kCommandAddObjectRecordingKey);
  // Through the type's own handler, which adds what its recording keeps
  // beside the placement.
  ArgumentBlock block;
  block.PushPointer(recording_.get());
  return ExecuteCommand(kCommandAddObjectRecordingKey, block.Data());
}

// A key past the memory budget ends the recording where it is.
int Object::AddObjectRecordingKeyCommand(CommandArgs args) {
  if (!recording_ || args.GetPointer<ObjectRecording>() != recording_.get() || GetWorld() == nullptr) return 1;
  ObjectRecording& recording = *recording_;
  const std::size_t count = recording.keys.size() + 1;
  if (!ChargeStorageGrowth(*this, recording.keyBytes, count * recording.KeyBytes(), "StartObjectRecording")) {
    return ExecuteCommand(kCommandStopObjectRecording, nullptr);
  }
  ObjectRecordingKey key;
  key.time = static_cast<float>(GetWorld()->GetTime()) - recording.startTime;
  const bool local = !HasFlag(kFlagWSOrientation) && GetBody() == nullptr;
  key.position = local ? GetPosition() : GetPositionWS();
  key.scale = local ? GetScale() : GetScaleWS();
  key.rotation = local ? GetRotation() : GetRotationWS();
  recording.keys.push_back(key);
  return 1;
}

// Stop and Pause alike: a recording ends, a playback halts where it is.
int Object::StopObjectRecordingCommand(CommandArgs) {
  if (!recording_) return 1;
  if (recording_->state == RecordingState::kRecording) {
    if (GetWorld() != nullptr) recording_->endTime = static_cast<float>(GetWorld()->GetTime());
    World::CancelCommands(*this, kCommandAddObjectRecordingKey, kScheduleGeneral);
  } else {
    World::CancelCommands(*this, kCommandPlayObjectRecordingKey, kScheduleGeneral);
  }
  recording_->state = RecordingState::kIdle;
  return 1;
}

int Object::ResumeObjectRecordingCommand(CommandArgs) {
  if (!recording_ || recording_->state != RecordingState::kIdle || GetWorld() == nullptr) return 1;
  recording_->state = RecordingState::kPlaying;
  StartRecordingCalls(kCommandPlayObjectRecordingKey);
  return 1;
}

int Object::PlayObjectRecordingCommand(CommandArgs args) {
  constexpr const char* kPlay = "PlayObjectRecording";
  if (GetWorld() == nullptr) return RefuseCommand(*this, kPlay, "the object is under no World, whose clock plays it");
  if (recording_ && recording_->state == RecordingState::kPlaying) {
    return RefuseCommand(*this, kPlay, "a recording is playing already (StopObjectRecording ends it)");
  }
  const std::string& name = args.AsString();
  if (recording_ && name.empty()) {
    World::CancelCommands(*this, kCommandAddObjectRecordingKey, kScheduleGeneral);
    recording_->playTime = 0;
    recording_->keyIndex = 0;
  } else {
    std::unique_ptr<ObjectRecording> loaded = MakeRecording();
    const std::string path = RecordingFileName(name);
    SerializeStream stream;
    if (!stream.OpenAndLoad(path)) {
      return SayRecordingFailure(*this, "PlayObjectRecording", name,
                                 "Error Opening File: " + path + ": " + WhyNotReadable(path));
    }
    if (!loaded->Serialize(stream)) {
      return SayRecordingFailure(*this, "PlayObjectRecording", name,
                                 "Error Reading File: " + path + ": not a recording, or cut short");
    }
    loaded->name = name;
    loaded->lastPosition = GetPosition();
    loaded->lastRotation = GetRotation();
    SetRecording(std::move(loaded));
  }
  recording_->state = RecordingState::kPlaying;
  StartRecordingCalls(kCommandPlayObjectRecordingKey);
  return 1;
}

// Saved under the name it was started or played with; the argument is not
// used. Written to the disk whole or not at all; a failure says why once.
int Object::SaveObjectRecordingCommand(CommandArgs) {
  if (!recording_) return 1;
  const std::string path = RecordingFileName(recording_->name);
  std::string reason;
  const auto write = [this](SerializeStream& stream) { return recording_->Serialize(stream); };
  if (WriteDiskFileSafely(path, write, &reason) == SafeWrite::kWritten) return 1;
  return SayRecordingFailure(*this, "SaveObjectRecording", recording_->name,
                             "Error Writing File: " + path + ": " + reason);
}

int Object::PlayObjectRecordingKeyCommand(CommandArgs args) {
  if (!recording_ || args.GetPointer<ObjectRecording>() != recording_.get() || GetWorld() == nullptr) return 1;
  ObjectRecording& recording = *recording_;
  recording.playTime += GetWorld()->GetFrameTime();
  if (recording.playTime > recording.endTime - recording.startTime) {
    ExecuteCommand(kCommandStopObjectRecording, nullptr);
    return 0;
  }
  Vector3 position;
  Quaternion rotation;
  if (!recording.Sample(position, rotation)) return 1;
  SetPosition(position, true);
  SetRotation(rotation, true);
  if (GetBody() != nullptr) {
    Vector3 velocity;
    Vector3Subtract(velocity, position, recording.lastPosition);
    ApplyBodyVector(BodyVector::kSetLinearVelocity, Vector3Scale(velocity, velocity, GetWorld()->GetFrameRate()));
    ApplyBodyVector(BodyVector::kSetAngularVelocity, Vector3{});
  }
  recording.lastPosition = position;
  recording.lastRotation = rotation;
  return 1;
}

}  // namespace tge
