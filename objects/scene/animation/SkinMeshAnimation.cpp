// SkinMesh's animation: starting entries on channels with their cross-fade,
// the per-frame advance and blend of the channel states, posing the root and
// the Bones, the bone matrices handed to the skinning, and the draw.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/object/ObjectHooks.h"
#include "core/math/Random.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "services/EngineServices.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/SkinMeshResource.h"

namespace tge {
namespace {

// A blend factor this close to 1 replaces the pose outright.
constexpr float kOverwriteFactor = 0.999f;
// Draw reuses the plain mesh only when the camera is farther than this from the skin.
constexpr float kFarSkinCacheDistance = 20.0f;

// The root track's position at time 0, sampled without a cursor. Restarts and loops use it as the
// base that root motion is measured from.
Vector3 RootAtStart(Resource* animation) {
  Vector3 root;
  SampleAnimationPosition(animation, 0, 0.0f, &root, nullptr);
  return root;
}

// The state set to play animation from its start, cursors cleared.
void Restart(SkinMeshChannelState& state, Resource* animation, std::int32_t entry, float length) {
  // Speed, weight, fadeRate and blendScale are left as they were, so each caller sets the weight
  // and fade it needs.
  state.animation = animation;
  state.entry = entry;
  state.time = 0;
  state.length = length;
  state.rootPosition = RootAtStart(animation);
  const std::size_t tracks = GetAnimationTrackCount(animation);
  state.rotationCursors.assign(tracks, 0);
  state.positionCursors.assign(tracks, 0);
}

}  // namespace

// Returns 0 for an unknown name, a channel outside 0..15 or an animation that can't be acquired,
// and 1 otherwise. It also returns 1 when StartEntry then changes nothing, as when there is no
// skin or that animation already plays.
int SkinMesh::SetSkinMeshAnimation(const std::string& name, int channel) {
  if (!skinName_.empty()) AcquireSkinMesh();
  const int index = FindEntry(name);
  if (index < 0 || channel < 0 || channel >= kMaxChannels) return 0;
  if (!AcquireAnimation(entries_.Fixed(static_cast<std::size_t>(index)))) return 0;
  StartEntry(index, channel);
  return 1;
}

// Channel c plays on states 2c (current) and 2c+1 (fading out). For example, channel 3 grows the
// list to 8 states. The listener hears of channel 0's starts only.
void SkinMesh::StartEntry(int index, int channel) {
  if (!skin_) return;
  const SkinMeshAnimationEntry* picked = &entries_[static_cast<std::size_t>(index)];
  if ((picked->flags & kSkinEntryUseAlternative) != 0 && !picked->alternatives.empty()) {
    // k is 0..n for n alternatives, and 0 keeps the named entry. With 2 alternatives, Rand() % 3
    // gives 1 for alternatives[0] and 2 for alternatives[1].
    const int k = Rand() % (static_cast<int>(picked->alternatives.size()) + 1);
    if (k > 0) index = picked->alternatives[static_cast<std::size_t>(k - 1)];
  }
  SkinMeshAnimationEntry& entry = entries_.Fixed(static_cast<std::size_t>(index));
  Resource* animation = AcquireAnimation(entry);
  // Set before the listener is told and before the animation is checked. It changes even when
  // nothing else does.
  currentEntry_ = index;
  // A listener that deleted this object leaves no member to touch, so the start stops here.
  if (channel == 0 && !TellListener(index)) return;
  const std::size_t first = static_cast<std::size_t>(channel) * 2;
  if (run_.states.size() < first + 2) run_.states.resize(first + 2);
  SkinMeshChannelState& current = run_.states[first];
  SkinMeshChannelState& fading = run_.states[first + 1];
  // Starting the animation that already plays on this channel neither restarts nor fades it.
  if (!animation || current.animation == animation) return;
  currentName_ = entry.name;
  const SkinMeshAnimationEntry* old = GetAnimationEntry(current.entry);
  const float oldFadeOut = old ? old->fadeOut : 0.0f;
  // The new entry's fade-out is left off its length, so it ends early by that much and keeps the
  // tail for fading. A 2.0 s animation with fadeOut 0.5 gets length 1.5.
  const float length = tge::GetAnimationLength(animation) - entry.fadeOut;
  // A hard cut when nothing plays yet, or when neither the old fade-out nor the new fade-in asks
  // for a fade.
  if (!current.animation || (oldFadeOut == 0 && entry.fadeIn == 0)) {
    Restart(current, animation, index, length);
    current.weight = 1.0f;
    current.fadeRate = 0;
    fading.Idle();
  } else {
    fading = current;
    fading.weight = 1.0f;
    // At a wrap AdvanceStates has already taken the length off the time. Adding it back resumes
    // the tail. With length 1.5 and time -0.05, the fading state goes on from 1.45 with length
    // 2.0, and its weight falls from 1 to 0 at rate 2, over 0.5 s of scaled time.
    if (oldFadeOut > 0) {
      // The old animation plays on into the tail its length left out.
      fading.time += current.length;
      fading.length += oldFadeOut;
      fading.fadeRate = 1.0f / oldFadeOut;
    } else {
      // fadeIn is nonzero here, since both fades being zero took the cut above. A fadeIn of 0.2
      // gives rate 5.
      fading.fadeRate = 1.0f / entry.fadeIn;
    }
    fading.ClearCursors();
    Restart(current, animation, index, length);
  }
  // Root motion gathered so far in this step is dropped on a switch.
  rootMotion_ = {};
}

// The end of channel 0's current entry: the stored next animation, else the
// entry's alternatives group again, else the listener is told.
void SkinMesh::OnChannelZeroWrapped(int entryIndex) {
  if (!nextName_.empty()) {
    // The name is copied and cleared before the start. The listener, told of that start, can then
    // queue a new next name that stays.
    const std::string next = nextName_;
    nextName_.clear();
    SetSkinMeshAnimation(next, 0);
    return;
  }
  const SkinMeshAnimationEntry* entry = GetAnimationEntry(entryIndex);
  if (entry && (entry->baseIndex >= 0 || !entry->alternatives.empty())) {
    // An alternative goes back to its base, and a base restarts itself, so StartEntry makes a
    // fresh random pick from the group.
    SetSkinMeshAnimation(GetAnimationName(entry->baseIndex >= 0 ? entry->baseIndex : entryIndex), 0);
  } else {
    // With nothing else to start, the state has already looped and goes on, and only the listener
    // hears of the end.
    TellListener(entryIndex);
  }
}

// The listener may delete this mesh: its memory waits until the call has
// returned.
bool SkinMesh::TellListener(std::int32_t entryIndex) {
  Object* listener = run_.listener.Get();
  // With no listener the object surely still lives.
  if (!listener) return true;
  const DeletionHold hold;
  listener->ExecuteCommand(kCommandSkinMeshAnimationStarted, &entryIndex);
  return !IsRetired();
}

// Each state about to pass its length loops; only channel 0's current state
// moves on to what comes next, a fading one just loops. A state without
// length (a fade-out as long as its animation) is not looped: it would end
// every frame.
void SkinMesh::AdvanceStates(float step) {
  for (std::size_t i = 0; i < run_.states.size(); ++i) {
    SkinMeshChannelState& s = run_.states[i];
    // The test adds the coming step before BlendStates does. With length 1.5, time 1.45 and step
    // 0.1, time becomes -0.05 here and 0.05 after the blend.
    if (!s.animation || s.length <= 0 || step * s.speed + s.time < s.length) continue;
    s.time -= s.length;
    // Without applied root motion the base goes back to the start root. The next delta then runs
    // from there, not back from the end.
    if (applyRootMotion_ == 0) s.rootPosition = RootAtStart(s.animation);
    s.ClearCursors();
    if (i == 0) OnChannelZeroWrapped(s.entry);
  }
}

void SkinMesh::SampleState(SkinMeshChannelState& s, bool first, bool rootTrack) {
  auto* animation = ResourceCast<AnimationResource>(s.animation);
  if (!animation) return;
  const std::vector<AnimationTrack>& tracks = animation->GetTracks();
  // A state whose cursors don't match its animation's tracks samples only as many tracks as it has
  // cursors.
  const std::size_t count = std::min({tracks.size(), s.rotationCursors.size(), s.positionCursors.size()});
  // The first sampled state writes the pose outright. Later ones blend toward their own pose by
  // blendScale times weight.
  const float factor = first ? 1.0f : s.blendScale * s.weight;
  for (std::size_t t = 0; t < count; ++t) {
    Vector3 position;
    Quaternion rotation;
    SampleAnimationPosition(animation, t, s.time, &position, &s.positionCursors[t]);
    SampleAnimationRotation(animation, t, s.time, &rotation, &s.rotationCursors[t]);
    // Only state 0's root track feeds the root motion, as the move since its last sample. A root
    // at z 0.1 sampled at z 0.3 adds 0.2 and keeps 0.3.
    if (rootTrack && t == 0 && applyRootMotion_ == 0) {
      Vector3 moved;
      Vector3Add(rootMotion_, rootMotion_, Vector3Subtract(moved, position, s.rootPosition));
      s.rootPosition = position;
    }
    const std::int32_t boneId = tracks[t].boneId;
    if (boneId < 0 || boneId >= static_cast<std::int32_t>(kMaxBones)) continue;
    // The map turns the track's bone id into a skeleton index, which PoseSkeleton reads the pose
    // by.
    const std::uint8_t index = boneMap_[static_cast<std::size_t>(boneId)];
    if (index == kNoBone) continue;
    if (factor >= kOverwriteFactor) {
      posePositions_[index] = position;
      poseRotations_[index] = rotation;
    } else {
      Vector3Lerp(posePositions_[index], posePositions_[index], position, factor);
      QuaternionSlerp(poseRotations_[index], poseRotations_[index], rotation, factor);
    }
  }
}

// The first playing state writes the pose; later ones blend into it.
void SkinMesh::BlendStates(float step) {
  bool first = true;
  for (std::size_t i = 0; i < run_.states.size(); ++i) {
    SkinMeshChannelState& s = run_.states[i];
    if (!s.animation) continue;
    // The time runs on even with a step of 0, so the pose is still sampled where it stands.
    s.time += step * s.speed;
    const bool fadingState = i % 2 == 1;
    // Only the odd, fading states lose weight. Below zero they go idle without being sampled, and
    // they don't count as the first state.
    if (fadingState && s.weight > 0) {
      s.weight -= step * s.fadeRate * s.speed;
      if (s.weight < 0) {
        s.Idle();
        continue;
      }
    }
    SampleState(s, first, i == 0);
    first = false;
  }
}

void SkinMesh::PoseBone(std::size_t index, Bone& bone) {
  Quaternion rotation = poseRotations_[index];
  Vector3 position = posePositions_[index];
  // Type 1 multiplies the Bone's rotation in before the animated one, type 2 after it, and any
  // other type blends toward it by its blend.
  switch (bone.GetRotationType()) {
    case 0: break;
    case 1: QuaternionMultiply(rotation, bone.GetBoneRotation(), rotation); break;
    case 2: QuaternionMultiply(rotation, rotation, bone.GetBoneRotation()); break;
    default:
      if (bone.GetRotationBlend() > 0) QuaternionSlerp(rotation, rotation, bone.GetBoneRotation(), bone.GetRotationBlend());
      break;
  }
  switch (bone.GetPositionType()) {
    case 0: break;
    case 1: Vector3Add(position, position, bone.GetBonePosition()); break;
    default:
      if (bone.GetPositionBlend() > 0) Vector3Lerp(position, position, bone.GetBonePosition(), bone.GetPositionBlend());
      break;
  }
  // A Bone with this flag keeps its own placement, and the pose never moves it.
  if (bone.HasFlag(kFlagWSOrientation)) return;
  bone.SetPosition(position, false);
  bone.SetRotation(rotation, false);
}

// The root's pose places this object (or its parent); its forward motion
// stays with the root-motion offset unless the root motion is applied.
void SkinMesh::PoseSkeleton() {
  Vector3 root = posePositions_[0];
  if (applyRootMotion_ == 0) {
    // Without applied root motion the forward (z) move is left out of the placement and kept in
    // rootMotion_.
    root.z = 0;
    if (recordRootHeight_ != 0) recordedRootHeight_ = root.y;
  }
  Object* target = (skinFlags_ & kSkinMeshPoseParent) != 0 && GetParent() ? GetParent() : this;
  target->SetPosition(root, false);
  target->SetRotation(poseRotations_[0], false);
  // Skeleton index i is posed on Bone object i-1, since index 0 is the root placed above.
  // UpdateAnimation has checked that the counts match.
  for (std::size_t i = 1; i < Skeleton().size(); ++i) {
    if (Bone* bone = run_.boneObjects[i - 1].Get()) PoseBone(i, *bone);
  }
}

// A bone without a Bone object keeps its bind pose (identity).
void SkinMesh::UpdateBoneMatrices() {
  Matrix4 inverse;
  GetInverseWorldMatrix(inverse);
  constexpr float kHuge = std::numeric_limits<float>::max();
  Vector3 low{kHuge, kHuge, kHuge}, high{-kHuge, -kHuge, -kHuge};
  const std::vector<SkinBone>& skeleton = Skeleton();
  for (std::size_t a = 0; a < skeleton.size() && a < boneMatrices_.size(); ++a) {
    Bone* bone = a == 0 ? nullptr : run_.boneObjects[a - 1].Get();
    if (a != 0 && !bone) {
      Matrix4Identity(boneMatrices_[a]);
      continue;
    }
    const Matrix4& world = a == 0 ? GetWorldMatrix() : bone->GetWorldMatrix();
    Matrix4 bound;
    // Bind times bone world times this object's inverse world puts each matrix in this object's
    // space, the space Draw queues the skin in.
    Matrix4Multiply(bound, skeleton[a].bind, world);
    Matrix4Multiply(boneMatrices_[a], bound, inverse);
    // The bounds take in only the bones with a matrix, by their world positions.
    const Vector3 at{world.m[12], world.m[13], world.m[14]};
    low = {std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z)};
    high = {std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z)};
  }
  Vector3 diagonal;
  Vector3Subtract(diagonal, high, low);
  // The bounds go from the box's corners to a sphere. For low (0,0,0) and high (0,2,0) the centre
  // is (0,1,0) and the radius 1. A single bone gives radius 0, which Draw treats as having no
  // sphere.
  Vector3Lerp(boundingSphere_.centre, low, high, 0.5f);
  boundingSphere_.radius = Vector3Length(diagonal) * 0.5f;
}

void SkinMesh::UpdateAnimation(float dt) {
  const std::size_t bones = Skeleton().size();
  // Nothing runs without a skeleton whose Bones and matrices all exist, with channel 0 playing,
  // and only for the first call in a step.
  if (bones == 0 || run_.boneObjects.size() + 1 != bones || boneMatrices_.size() != bones ||
      !run_.states[0].animation || !animated_.Take(GetWorld())) {
    return;
  }
  if (applyRootMotion_ == 0) rootMotion_ = {};
  const bool animate = (skinFlags_ & kSkinMeshAnimate) != 0;
  // With animation off the step is 0, so nothing wraps or fades and the pose holds.
  const float step = animate ? speedMul_ * animationSpeed_ * dt : 0.0f;
  if (animate) AdvanceStates(step);
  BlendStates(step);
  PoseSkeleton();
  // The rest pose is applied after the animated pose, before the matrices are taken from it.
  if ((skinFlags_ & kSkinMeshShowKeyPosition) != 0) SetRestPose();
  UpdateBoneMatrices();
}

// A started skin animates in every tick of its World, whether a view draws
// it or not.
void SkinMesh::Update() {
  if (!GetActive() || !HasFlag(kFlagActionStarted)) return;
  if (!run_.boneMapBuilt) BuildBoneMap();
  UpdateAnimation(GetFrameTime());
}

void SkinMesh::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  if (HasFlag(kFlagActionStarted) && services != nullptr) {
    if (!run_.boneMapBuilt) BuildBoneMap();
    Vector3 away;
    // The camera distance is taken before the animation update and is used only for the far-cache
    // test below.
    cameraDistance_ = Vector3Length(Vector3Subtract(away, services->GetView().GetCameraPosition(), GetPositionWS()));
    UpdateAnimation(GetFrameTime());
    const SkinMeshAnimationEntry* playing = GetAnimationEntry(run_.states[0].entry);
    const bool farCache = (skinFlags_ & kSkinMeshFarSkinCache) != 0 && (skinFlags_ & kSkinMeshAnimate) != 0 &&
                          playing && (playing->flags & kSkinEntryNoAITurning) != 0 &&
                          cameraDistance_ > kFarSkinCacheDistance;
    RenderQueue& queue = services->GetRenderQueue();
    // The first frame that meets the far-cache test still draws the skin and marks it reusable.
    // Later such frames queue the plain mesh until a frame fails the test and draws the skin
    // again.
    if (farCache && skinReusable_) {
      queue.QueueMesh(innerMesh_, GetWorldMatrix(), {.materialOverride = material_.Get()});
    } else if (skin_) {
      const Sphere* sphere = boundingSphere_.radius > 0 ? &boundingSphere_ : nullptr;
      queue.QueueSkinMesh(skin_.Get(), GetWorldMatrix(),
                          {.matrices = boneMatrices_.data(),
                           .matrixCount = static_cast<std::uint32_t>(boneMatrices_.size()),
                           .sphere = sphere,
                           .materialOverride = material_.Get()});
      skinReusable_ = farCache;
    }
  }
  // Runs for every active object, drawn skin or not.
  Object::Draw();
}

}  // namespace tge
