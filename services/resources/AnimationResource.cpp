/*
 * Reads animation files of versions 0 to 4 into tracks of position, scale and rotation keys,
 * rejects bad parent links, writes version 4 files without compression, and samples keys by time.
 * LoadData reads the file and passes its bytes to Parse, which reads the header and then each
 * track through ReadTrack and ReadKeys before LinksAreSound checks the links. A failure is stored
 * through KeepFileFailure and tracks_ is left as it was. The free functions look up a track
 * through GetTrack, which calls Load first. Sampling accepts an optional key cursor that speeds up
 * forward playback.
 */
#include "services/resources/AnimationResource.h"

#include <algorithm>
#include <type_traits>

#include "core/files/ByteAppend.h"
#include "core/files/SerializeStream.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector.h"
#include "services/ErrorMessage.h"

namespace tge {
namespace {

// A compressed time word w becomes w / 511: 511 gives 1.0 and 1022 gives 2.0.
constexpr float kCompressedTimeScale = 1.0f / 511.0f;
constexpr float kCompressedVectorScale = 1.0f / 127.0f;
constexpr float kCompressedRotationScale = 1.0f / 32767.0f;
// The least a stored track takes: name length, value, bone id, three key
// counts and the closing word.
constexpr std::uint64_t kMinTrackBytes = 28;
constexpr std::uint32_t kWrittenVersion = 4;
constexpr std::uint32_t kCompressedKeys = kCompressedPositionKeys | kCompressedScaleKeys | kCompressedRotationKeys;

// Reads the word as signed: 0xFF81 is -127, which the vector scale turns into -1.0.
float Component(std::uint16_t stored, float scale) { return static_cast<float>(static_cast<std::int16_t>(stored)) * scale; }

void ReadKey(SerializeStream& stream, bool compressed, VectorKey& key) {
  if (!compressed) {
    stream.Serialize(key);
    return;
  }
  std::uint16_t words[4] = {};
  stream.SerializeWords(words, 4);
  // The time word is used unsigned, so compressed times are never negative.
  key.time = words[0] * kCompressedTimeScale;
  key.value = {Component(words[1], kCompressedVectorScale), Component(words[2], kCompressedVectorScale),
               Component(words[3], kCompressedVectorScale)};
}

void ReadKey(SerializeStream& stream, bool compressed, RotationKey& key) {
  if (!compressed) {
    stream.Serialize(key);
    return;
  }
  // Twelve bytes per compressed rotation key, the size ReadTrack passes to the count check.
  std::uint16_t words[6] = {};  // time, x, y, z, w, padding
  stream.SerializeWords(words, 6);
  key.time = words[0] * kCompressedTimeScale;
  key.value = {Component(words[1], kCompressedRotationScale), Component(words[2], kCompressedRotationScale),
               Component(words[3], kCompressedRotationScale), Component(words[4], kCompressedRotationScale)};
}

template <class Key>
bool ReadKeys(SerializeStream& stream, bool compressed, std::uint64_t storedBytes, std::vector<Key>& keys) {
  std::uint32_t count = 0;
  stream.SerializeDword(&count);
  // The count must fit the bytes left in the stream at storedBytes each before the vector is
  // resized.
  if (stream.Failed() || !CountFitsStream(stream, count, storedBytes)) return false;
  keys.resize(count);
  for (Key& key : keys) ReadKey(stream, compressed, key);
  return !stream.Failed();
}

bool ReadTrack(SerializeStream& stream, int version, AnimationTrack& track) {
  stream.SerializeString(track.name);
  // Earlier versions store no parent, so the track keeps the parent it was built with.
  if (version >= 4) stream.SerializeDword(&track.parent);
  stream.SerializeDword(&track.value);
  stream.SerializeDword(&track.boneId);
  if (version >= 2) stream.SerializeDword(&track.flags);
  // Compressed keys came with version 2; older flags words are not trusted.
  const std::uint32_t flags = version >= 2 ? track.flags : 0;
  std::uint32_t dropped = 0;
  // The per-key sizes given to the count check: 8 for compressed vector keys, 12 for compressed
  // rotations, otherwise 16 and 20; reading stops at the first list that fails.
  const bool ok = ReadKeys(stream, flags & kCompressedPositionKeys, (flags & kCompressedPositionKeys) ? 8 : 16,
                           track.positionKeys) &&
                  ReadKeys(stream, flags & kCompressedScaleKeys, (flags & kCompressedScaleKeys) ? 8 : 16,
                           track.scaleKeys) &&
                  ReadKeys(stream, flags & kCompressedRotationKeys, (flags & kCompressedRotationKeys) ? 12 : 20,
                           track.rotationKeys);
  // The closing word is read and discarded; EncodeAnimationFile writes it as 0.
  stream.SerializeDword(&dropped);
  return ok && !stream.Failed();
}

// Parents must name another track and lead to a root; bone ids are -1 or an
// index.
bool LinksAreSound(const std::vector<AnimationTrack>& tracks, std::string& error) {
  const auto count = static_cast<std::int64_t>(tracks.size());
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].boneId < -1) {
      error = "bad bone id";
      return false;
    }
    // Walks from each track up through its parents; steps are capped at the track count, so with
    // three tracks a loop A to B to A fails once the walk reaches three steps.
    std::int64_t at = static_cast<std::int64_t>(i);
    for (std::int64_t steps = 0; at != -1; ++steps) {
      const std::int64_t parent = tracks[static_cast<std::size_t>(at)].parent;
      if (parent < -1 || parent >= count || steps >= count) {
        error = parent < -1 || parent >= count ? "parent track out of range" : "parent tracks form a cycle";
        return false;
      }
      at = parent;
    }
  }
  return true;
}

}  // namespace

bool AnimationResource::Parse(const std::uint8_t* data, std::size_t size, std::vector<AnimationTrack>& tracks,
                              std::uint32_t (&values)[3], std::string& error) {
  // The stream reads from this copy, which lives until the parse ends.
  std::vector<std::uint8_t> copy(data, data + size);
  SerializeStream stream;
  if (!stream.OpenMemoryBuffer(copy.size(), "rb", copy.data())) {
    error = "cannot read";
    return false;
  }
  std::uint32_t version = 0, dropped[2] = {0, 0}, trackCount = 0;
  stream.SerializeDword(&version);
  // A version 0 file has only the version word, so it parses as zero tracks; values are read only
  // from version 3.
  if (version >= 1) stream.SerializeDwords(dropped, 2);
  if (version >= 3) stream.SerializeDwords(values, 3);
  if (version >= 1) stream.SerializeDword(&trackCount);
  if (stream.Failed() || !CountFitsStream(stream, trackCount, kMinTrackBytes)) {
    error = "truncated header or track count beyond the file";
    return false;
  }
  tracks.resize(trackCount);
  // Clamped so a huge version stays a positive int and is read as version 4 or later.
  const int fileVersion = static_cast<int>(std::min<std::uint32_t>(version, 0x7fffffff));
  for (AnimationTrack& track : tracks) {
    if (!ReadTrack(stream, fileVersion, track)) {
      error = "truncated track or key count beyond the file";
      return false;
    }
  }
  return LinksAreSound(tracks, error);
}

namespace {

template <class Key>
void AppendKeys(std::vector<std::uint8_t>& out, const std::vector<Key>& keys) {
  AppendValue(out, static_cast<std::uint32_t>(keys.size()));
  for (const Key& key : keys) AppendValue(out, key);
}

}  // namespace

std::vector<std::uint8_t> EncodeAnimationFile(std::span<const AnimationTrack> tracks) {
  std::vector<std::uint8_t> out;
  // Version, two unused words, three values written as zero, then the track count: the layout
  // Parse reads for version 3 and later.
  const std::uint32_t header[7] = {kWrittenVersion, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(tracks.size())};
  AppendValue(out, header);
  for (const AnimationTrack& track : tracks) {
    AppendValue(out, static_cast<std::int32_t>(track.name.size()));
    out.insert(out.end(), track.name.begin(), track.name.end());
    const std::uint32_t fields[4] = {static_cast<std::uint32_t>(track.parent), track.value,
                                     static_cast<std::uint32_t>(track.boneId), track.flags & ~kCompressedKeys};
    AppendValue(out, fields);
    AppendKeys(out, track.positionKeys);
    AppendKeys(out, track.scaleKeys);
    AppendKeys(out, track.rotationKeys);
    // The closing word that ReadTrack reads and discards.
    AppendValue(out, std::uint32_t{0});
  }
  return out;
}

int AnimationResource::LoadData() {
  // A loaded resource returns without reading the file again.
  if (loaded_) return 1;
  const std::string path = GetDataPath();
  SerializeStream stream;
  if (!OpenDataFile(stream, path)) return KeepFileFailure(FormatErrorMessage("Error Opening File: %s", path.c_str()));
  std::vector<AnimationTrack> tracks;
  std::uint32_t header[3] = {0, 0, 0};
  std::string error;
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(stream.GetSize(), 0));
  if (!Parse(stream.GetBuffer(), size, tracks, header, error)) {
    return KeepFileFailure(FormatErrorMessage("Bad animation file %s: %s", path.c_str(), error.c_str()));
  }
  // Tracks and values change only after the whole parse succeeded.
  tracks_ = std::move(tracks);
  std::copy(header, header + 3, values);
  loaded_ = true;
  return 1;
}

int AnimationResource::UnloadData() {
  tracks_.clear();
  loaded_ = false;
  return 1;
}

const AnimationTrack* AnimationResource::GetTrack(std::size_t index) {
  // Loads on demand; if loading fails the track list stays empty and every index yields null.
  Load();
  return index < tracks_.size() ? &tracks_[index] : nullptr;
}

bool AnimationResource::SerializeFields(SerializeStream& stream, const ResourceDatabase&) {
  // Only the length comes from the library record; tracks come from the file at load.
  stream.SerializeDword(&length);
  return true;
}

namespace {

const AnimationTrack* TrackOf(Resource* animation, std::size_t track) {
  auto* a = ResourceCast<AnimationResource>(animation);
  return a ? a->GetTrack(track) : nullptr;
}

template <class Key, class Value>
Value SampleKeys(const std::vector<Key>& keys, float time, std::int32_t* cursor, const Value& fallback) {
  const auto n = static_cast<std::int64_t>(keys.size());
  if (n == 0) return fallback;
  // A cursor is reused only when it lies before the last key, then moves forward while the next
  // key's time is at or below time; keys at 0, 1, 2, 3 and time 1.5 give b = 1.
  std::int64_t b = cursor && *cursor >= 0 && *cursor < n - 1 ? *cursor : 0;
  while (b < n - 1 && keys[static_cast<std::size_t>(b + 1)].time <= time) ++b;
  // The cursor is stored only when b is below n - 2; otherwise it goes back to 0 for the next
  // search.
  if (cursor) *cursor = b < n - 2 ? static_cast<std::int32_t>(b) : 0;
  const Key& from = keys[static_cast<std::size_t>(b)];
  // At or past the last key, that key's value holds.
  if (b == n - 1) return from.value;
  const Key& to = keys[static_cast<std::size_t>(b + 1)];
  // Keys sharing a time would divide by zero: the earlier key stands.
  const float span = to.time - from.time;
  // Time 1.5 between keys at 1 and 2 gives f = 0.5.
  const float f = span != 0.0f ? (time - from.time) / span : 0.0f;
  if constexpr (std::is_same_v<Value, Quaternion>)
    return Slerp(from.value, to.value, f);
  else
    return Lerp(from.value, to.value, f);
}

}  // namespace

float GetAnimationLength(Resource* animation) {
  auto* a = ResourceCast<AnimationResource>(animation);
  // Reads the library's length without loading the file.
  return a ? a->length : 0.0f;
}

std::size_t GetAnimationTrackCount(Resource* animation) {
  auto* a = ResourceCast<AnimationResource>(animation);
  if (!a) return 0;
  a->Load();
  return a->GetTracks().size();
}

std::string GetAnimationTrackName(Resource* animation, std::size_t track) {
  const AnimationTrack* t = TrackOf(animation, track);
  return t ? t->name : std::string();
}

std::int32_t GetAnimationTrackBoneId(Resource* animation, std::size_t track) {
  const AnimationTrack* t = TrackOf(animation, track);
  return t ? t->boneId : -1;
}

std::int32_t GetAnimationTrackParent(Resource* animation, std::size_t track) {
  const AnimationTrack* t = TrackOf(animation, track);
  return t ? t->parent : -1;
}

Vector3* SampleAnimationPosition(Resource* animation, std::size_t track, float time, Vector3* out,
                                 std::int32_t* keyCursor) {
  const AnimationTrack* t = TrackOf(animation, track);
  *out = t ? SampleKeys(t->positionKeys, time, keyCursor, Vector3{}) : Vector3{};
  return out;
}

Vector3* SampleAnimationScale(Resource* animation, std::size_t track, float time, Vector3* out,
                              std::int32_t* keyCursor) {
  const AnimationTrack* t = TrackOf(animation, track);
  const Vector3 unit{1, 1, 1};
  *out = t ? SampleKeys(t->scaleKeys, time, keyCursor, unit) : unit;
  return out;
}

Quaternion* SampleAnimationRotation(Resource* animation, std::size_t track, float time, Quaternion* out,
                                    std::int32_t* keyCursor) {
  const AnimationTrack* t = TrackOf(animation, track);
  *out = t ? SampleKeys(t->rotationKeys, time, keyCursor, Quaternion{}) : Quaternion{};
  return out;
}

}  // namespace tge
