/*
 * Moves a recording's keys between memory and a stream in the .oan layout with one routine for
 * both directions, and gives the pose at the play time. Sample keeps keyIndex between calls and
 * only moves it forward, so each frame resumes the search where the last one stopped.
 */
#include "core/object/ObjectRecording.h"

#include <algorithm>

#include "core/files/SerializeStream.h"

namespace tge {
namespace {

constexpr std::int64_t kKeyBytes = 11 * 4;

}  // namespace

bool ObjectRecording::Serialize(SerializeStream& stream) {
  std::int32_t count = static_cast<std::int32_t>(keys.size());
  stream.Serialize(header);
  stream.Serialize(startTime);
  stream.Serialize(endTime);
  stream.Serialize(count);
  if (stream.Failed() || count < 0) return false;
  if (!stream.IsWriting()) {
    // A read trusts count only if that many 44-byte keys fit in what is left: 1000 keys need 44000
    // bytes, checked before anything is allocated.
    if (count * kKeyBytes > stream.GetSize() - stream.Tell()) return false;
    keys.assign(static_cast<std::size_t>(count), ObjectRecordingKey{});
    keyBytes.Set(keys.size() * KeyBytes());
  }
  for (ObjectRecordingKey& key : keys) {
    stream.Serialize(key.time);
    stream.Serialize(key.position);
    stream.Serialize(key.scale);
    stream.Serialize(key.rotation);
  }
  return !stream.Failed();
}

bool ObjectRecording::Sample(Vector3& position, Quaternion& rotation) {
  if (keys.empty()) return false;
  const std::int32_t last = static_cast<std::int32_t>(keys.size()) - 1;
  keyIndex = std::clamp(keyIndex, 0, last);
  while (keyIndex < last && keys[static_cast<std::size_t>(keyIndex) + 1].time <= playTime) ++keyIndex;
  const ObjectRecordingKey& key = keys[static_cast<std::size_t>(keyIndex)];
  const ObjectRecordingKey& next = keys[static_cast<std::size_t>(std::min(keyIndex + 1, last))];
  const float span = next.time - key.time;
  // With keys at 1.0 and 1.2 s and playTime 1.1 the fraction is 0.5; the last key pairs with
  // itself, so the span is 0 and the fraction is 0.
  keyFraction = span > 0 ? std::clamp((playTime - key.time) / span, 0.0f, 1.0f) : 0.0f;
  Vector3Lerp(position, key.position, next.position, keyFraction);
  QuaternionSlerp(rotation, key.rotation, next.rotation, keyFraction);
  return true;
}

}  // namespace tge
