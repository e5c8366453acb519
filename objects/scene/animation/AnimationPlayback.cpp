// Animation's playback: starting an entry, binding and making targets, the
// per-frame advance with its end events and queue, and posing the targets.
#include <string>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectHooks.h"
#include "core/math/Random.h"
#include "objects/scene/Camera.h"
#include "objects/scene/Mesh.h"
#include "objects/scene/animation/Animation.h"
#include "services/EngineServices.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// A mesh made for a track may be named after it without its last three
// characters (a numbered copy of one mesh).
constexpr std::size_t kMeshSuffixLength = 3;
constexpr std::size_t kMinSuffixedName = 5;
// How far inside its range a time is put that must stay below the length.
constexpr double kEndMargin = 1e-9;

float Below(float length, double margin) { return static_cast<float>(static_cast<double>(length) - margin); }

bool HasMesh(const std::string& name) {
  EngineServices* services = GetEngineServices();
  return services != nullptr && services->GetResources().LookupResource(name, kMeshResource) != nullptr;
}

std::string MeshNameFor(const std::string& track) {
  if (HasMesh(track)) return track;
  if (track.size() >= kMinSuffixedName) {
    const std::string shorter = track.substr(0, track.size() - kMeshSuffixLength);
    if (HasMesh(shorter)) return shorter;
  }
  return track;
}

}  // namespace

Resource* Animation::PlayingAnimation() {
  AnimationListEntry* entry = EntryAt(playingEntry_);
  return entry != nullptr ? entry->animation.Get() : nullptr;
}

// A name that finds nothing is tried again the next time.
void Animation::AcquireAnimations() {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    AnimationListEntry& entry = entries_.Fixed(i);
    if (!entry.animation && !entry.name.empty()) {
      entry.animation = services->GetResources().AcquireResource(entry.name, kAnimationResource);
    }
  }
}

// Entries added after the targets were bound still get their animations.
void Animation::BindTargets() {
  AcquireAnimations();
  if (!run_.targets.empty()) return;
  if ((animationFlags_ & kAnimationSyncFirstChild) != 0) {
    for (int i = 0; i < GetChildCount(); ++i) run_.targets.emplace_back(GetChild(i));
    return;
  }
  Resource* first = entries_.empty() ? nullptr : entries_[0].animation.Get();
  const std::size_t tracks = GetAnimationTrackCount(first);
  run_.targets.resize(tracks);
  for (std::size_t i = 0; i < tracks; ++i) run_.targets[i].Set(FindChildByName(GetAnimationTrackName(first, i), -1));
}

// A start clears the pause: a resumed or restarted entry is no longer paused.
void Animation::PlayIndex(int row) {
  if (EntryAt(row) == nullptr) return;
  if (run_.paused && row == currentIndex_) {
    run_.playing = true;
    run_.paused = false;
    return;
  }
  BindTargets();
  backwards_ = false;
  startFactor_ = 1.0f;
  const std::vector<int>& alternatives = entries_[static_cast<std::size_t>(row)].alternatives;
  if (!alternatives.empty()) {
    const int k = Rand() % (static_cast<int>(alternatives.size()) + 1);
    if (k > 0 && EntryAt(alternatives[static_cast<std::size_t>(k - 1)]) != nullptr) {
      row = alternatives[static_cast<std::size_t>(k - 1)];
    }
  }
  AnimationListEntry& entry = entries_.Fixed(static_cast<std::size_t>(row));
  playingEntry_ = currentIndex_ = row;
  entry.reversed = entry.style == kStyleOnceBackwards || entry.style == kStyleLoopBackwards;
  run_.time = entry.reversed ? Below(GetAnimationLength(entry.animation.Get()), kEndMargin) : 0.0f;
  run_.playing = true;
  run_.paused = false;
}

int Animation::HandleEnd(AnimationListEntry& entry, float length) {
  switch (entry.style) {
    case kStyleOnce:
      run_.playing = false;
      run_.time = Below(length, kEndMargin);
      return kOnAnimationEnd;
    case kStylePingPong:
    case kStylePingPongLoop:
      entry.reversed = true;
      run_.time = Below(length, 2 * kEndMargin);
      return kOnAnimationReverse;
    case kStyleLoop:
      run_.time -= length;
      if (run_.time >= length) run_.time = 0;
      return kOnAnimationLoop;
    default:
      return 0;
  }
}

int Animation::HandleStart(AnimationListEntry& entry, float length) {
  switch (entry.style) {
    case kStylePingPong:
      entry.reversed = false;
      run_.playing = false;
      run_.time = 0;
      return kOnAnimationEnd;
    case kStyleLoop:
    case kStyleLoopBackwards:
      run_.time = Below(length, kEndMargin);
      return kOnAnimationLoop;
    case kStylePingPongLoop:
      entry.reversed = false;
      run_.time = static_cast<float>(kEndMargin);
      return kOnAnimationLoop;
    case kStyleOnce:
    case kStyleOnceBackwards:
      run_.time = 0;
      run_.playing = false;
      return kOnAnimationEnd;
    default:
      return 0;
  }
}

// One end is handled per frame, so an animation of length 0 ends once. The
// far end counts only while the time runs forward: a ping-pong entry turned
// there sits at the length itself (the margin is lost in float) and would
// turn again every frame it stands still. The event's script may delete
// entries or the object: entries are looked up again afterwards, and an
// animation whose level went poses nothing more.
bool Animation::UpdateAnimation() {
  AnimationListEntry* entry = EntryAt(playingEntry_);
  if (entry == nullptr || !entry->animation || !run_.playing || !HasFlag(kFlagActionStarted) ||
      !advanced_.Take(GetWorld())) {
    return true;
  }
  float advance = GetActionValue() * GetFrameTime() * entry->speed * startFactor_ * speed_;
  if (backwards_) advance = -advance;
  run_.time += entry->reversed ? -advance : advance;
  const float length = GetAnimationLength(entry->animation.Get());
  const bool atEnd = run_.time >= length && !entry->reversed;
  const int event = atEnd ? HandleEnd(*entry, length) : run_.time < 0 ? HandleStart(*entry, length) : 0;
  if (event != 0) {
    if (!FireEventStillHere(event, nullptr)) return false;
    if (!run_.playing && !queue_.empty() && !PlayQueued()) return false;
  }
  ApplyPose();
  return true;
}

void Animation::ApplyPose() {
  Resource* animation = PlayingAnimation();
  const std::size_t tracks = GetAnimationTrackCount(animation);
  if (animation == nullptr || run_.targets.size() < tracks) return;
  for (std::size_t i = 0; i < tracks; ++i) {
    Object* target = run_.targets[i].Get();
    if (target == nullptr) continue;
    Vector3 position, scale;
    Quaternion rotation;
    target->SetPosition(*SampleAnimationPosition(animation, i, run_.time, &position, nullptr), false);
    target->SetScale(*SampleAnimationScale(animation, i, run_.time, &scale, nullptr), false);
    target->SetRotation(*SampleAnimationRotation(animation, i, run_.time, &rotation, nullptr), false);
    target->InvalidateTransform();
  }
  InvalidateTransform();
}

void Animation::Update() {
  if (GetActive()) UpdateAnimation();
}

void Animation::Draw() {
  if (!GetActive() || !UpdateAnimation()) return;
  Object::Draw();
}

// Each track without a child of its name gets one: a Camera when the name
// says so, else a Mesh of the track's mesh, under the object of its parent
// track (or this one).
void Animation::CreateTargets() {
  if (entries_.empty()) return;
  AcquireAnimations();
  Resource* first = entries_[0].animation.Get();
  if (first == nullptr) return;
  BindTargets();
  const std::size_t tracks = GetAnimationTrackCount(first);
  run_.targets.resize(tracks);
  for (std::size_t i = 0; i < tracks; ++i) {
    const std::string name = GetAnimationTrackName(first, i);
    Object* target = FindChildByName(name, -1);
    if (target == nullptr) {
      const std::int32_t parentTrack = GetAnimationTrackParent(first, i);
      Object* parent = parentTrack < 0 ? nullptr
                                       : FindChildByName(GetAnimationTrackName(first, static_cast<std::size_t>(parentTrack)), -1);
      if (parent == nullptr) parent = this;
      const bool camera = name.find("Camera") != std::string::npos || name.find("camera") != std::string::npos;
      target = CreateObject(camera ? kClassCamera : kClassMesh, nullptr, *parent, name.c_str());
      if (target == nullptr) continue;
      if (camera) {
        std::uint32_t fixed = 0;
        target->ExecuteCommand(Camera::kSetCameraType, &fixed);
      } else {
        static_cast<Mesh*>(target)->AddMesh(MeshNameFor(name));
      }
      target->SetInheritOrientation(false);
    }
    run_.targets[i].Set(target);
  }
}

}  // namespace tge
