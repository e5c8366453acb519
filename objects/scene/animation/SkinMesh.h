// SkinMesh (class 10): draws a skinned mesh resource posed by keyframe
// animations. It keeps a list of named animation entries and plays them on
// channels of two states each (the current one and the one fading out),
// cross-fading on a switch, looping, moving on to a queued next animation or
// a random alternative at the end, and extracting the root's motion. Its
// skeleton's bones map to Bone children, which can override the pose and
// carry the joints of the rag doll it switches to.
//
// The implementation is split by responsibility: SkinMesh.cpp (commands,
// entries, file record), SkinMeshAnimation.cpp (starting entries, the
// per-frame pose, the bone matrices and the draw) and SkinMeshBones.cpp
// (the bone map, exposing bones, the rest pose and the rag doll).
//
// Resources are held by counted handles, Bones and the listener by weak
// references; channel states name their entry by index.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/world/World.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/math/Shapes.h"
#include "core/math/Vector.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Bone;
struct SkinBone;

// Bits of the skin flags.
inline constexpr std::uint32_t kSkinMeshAnimate = 0x1;
inline constexpr std::uint32_t kSkinMeshRagDoll = 0x2;
inline constexpr std::uint32_t kSkinMeshShowKeyPosition = 0x4;
inline constexpr std::uint32_t kSkinMeshPoseParent = 0x8;
inline constexpr std::uint32_t kSkinMeshEnablePositionKeys = 0x10000;
inline constexpr std::uint32_t kSkinMeshFarSkinCache = 0x20000;

// Bits of an entry's flags.
inline constexpr std::uint32_t kSkinEntryBreakCurrent = 0x1;
inline constexpr std::uint32_t kSkinEntryNoAITurning = 0x2;
inline constexpr std::uint32_t kSkinEntryAttackLeftHand = 0x4;
inline constexpr std::uint32_t kSkinEntryAttackRightHand = 0x8;
inline constexpr std::uint32_t kSkinEntryAttackLeftFoot = 0x10;
inline constexpr std::uint32_t kSkinEntryAttackRightFoot = 0x20;
inline constexpr std::uint32_t kSkinEntryAttackHead = 0x40;
inline constexpr std::uint32_t kSkinEntryUseAlternative = 0x80;

// Sent to the animation listener with the int32 entry index.
inline constexpr std::uint32_t kCommandSkinMeshAnimationStarted = 2552;

struct SkinMeshAnimationEntry {
  std::string name;
  ResourceRef animation;  // acquired when first needed
  float fadeIn = 0.2f;
  float fadeOut = 0;
  std::uint32_t channel = 0;
  std::vector<std::int32_t> alternatives;
  std::int32_t baseIndex = -1;
  std::int32_t ownIndex = 0;
  std::uint32_t flags = kSkinEntryUseAlternative;
};

struct SkinMeshChannelState {
  Resource* animation = nullptr;  // null: idle; held by its entry
  std::int32_t entry = -1;
  // One cursor per track of the animation.
  std::vector<std::int32_t> rotationCursors;
  std::vector<std::int32_t> positionCursors;
  float time = 0;
  float speed = 1.0f;
  float length = 0;
  float weight = 1.0f;
  float fadeRate = 0;
  float blendScale = 1.0f;
  Vector3 rootPosition;

  void Idle() {
    animation = nullptr;
    entry = -1;
  }
  void ClearCursors();
};

class SkinMesh : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetSkinMesh = 2500,
    kGetSkinMesh = 2501,
    kSetSkinMeshMaterial = 2502,
    kSetExposeBones = 2503,
    kGetExposeBones = 2504,
    kSetSkinMeshEnablePositionKeys = 2505,
    kGetSkinMeshEnablePositionKeys = 2506,
    kSetSkinMeshAnimationSpeed = 2507,
    kGetSkinMeshAnimationSpeed = 2508,
    kAddSkinMeshAnimation = 2509,
    kSetSkinMeshAnimationList = 2510,
    kGetSkinMeshAnimationList = 2511,
    kDeleteSkinMeshAnimation = 2512,
    kSetSkinMeshAnimationFadeIn = 2513,
    kGetSkinMeshAnimationFadeIn = 2514,
    kSetSkinMeshAnimationFadeOut = 2515,
    kGetSkinMeshAnimationFadeOut = 2516,
    kSetSkinMeshAnimationChannel = 2517,
    kGetSkinMeshAnimationChannel = 2518,
    kSetSkinMeshAnimationBreakCurrent = 2519,
    kGetSkinMeshAnimationBreakCurrent = 2520,
    kSetSkinMeshAnimationUseAlternative = 2521,
    kGetSkinMeshAnimationUseAlternative = 2522,
    kSetSkinMeshAnimationNoAITurning = 2523,
    kGetSkinMeshAnimationNoAITurning = 2524,
    kSetSkinMeshAnimationAttackLeftHand = 2525,
    kGetSkinMeshAnimationAttackLeftHand = 2526,
    kSetSkinMeshAnimationAttackRightHand = 2527,
    kGetSkinMeshAnimationAttackRightHand = 2528,
    kSetSkinMeshAnimationAttackLeftFoot = 2529,
    kGetSkinMeshAnimationAttackLeftFoot = 2530,
    kSetSkinMeshAnimationAttackRightFoot = 2531,
    kGetSkinMeshAnimationAttackRightFoot = 2532,
    kSetSkinMeshAnimationAttackHead = 2533,
    kGetSkinMeshAnimationAttackHead = 2534,
    kSetApplyRootMotion = 2535,
    kGetApplyRootMotion = 2536,
    kSetHasNamePrefix = 2537,
    kGetHasNamePrefix = 2538,
    kSetSkinMeshShowKeyPosition = 2539,
    kGetSkinMeshShowKeyPosition = 2540,
    // Not registered: skin flag 8, posing the parent.
    kSetSkinMeshPoseParent = 2541,
    kGetSkinMeshPoseParent = 2542,
    kSetSkinMeshAnimation = 2543,
    kSetSkinMeshNextAnimation = 2544,
    kSetSkinMeshAnimate = 2545,
    kGetSkinMeshAnimate = 2546,
    kSetSkinMeshSubsetActive = 2547,
    kStartSkinMeshRagDoll = 2549,
    kStopSkinMeshRagDoll = 2550,
    kSetDefaultRagDollValues = 2551,
  };

  static constexpr std::size_t kMaxBones = 256;
  static constexpr std::uint8_t kNoBone = 255;
  // Starting a channel beyond this many is refused.
  static constexpr int kMaxChannels = 16;
  // The idle states a skin starts with.
  static constexpr std::size_t kStartStates = 2;
  static constexpr int kMaxAlternatives = 20;

  static std::span<const CommandEntry<SkinMesh>> Commands();
  static const CommandEntry<SkinMesh> kCommands[];

  // Every load pass acquires every entry's animation: a SkinMesh holds at
  // most this many.
  static constexpr std::size_t kMaxEntries = 4096;

  SkinMesh();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  // The copy acquires its skin and animations.
  void CopyFrom(const Object& source) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Update() override;
  void Precalculate() override;

  // Animation operations the character types call.
  int SetSkinMeshAnimation(const std::string& name, int channel);
  // Stores the animation that starts when channel 0's reaches its end.
  int SetSkinMeshNextAnimation(const std::string& name);
  // As SetSkinMeshNextAnimation, but a skin playing nothing on channel 0
  // has no end to reach: it starts the animation at once instead. The
  // characters queue their own moves so (one made while its walk key is
  // held walks at once); scripts' queues keep to the stored meaning.
  void QueueOrStartAnimation(const std::string& name);
  int HasAnimation(const std::string& name) const;
  // The new entry's index; -1 when an entry has exactly that name. For the
  // engine's own code: charged, never refused.
  int AddAnimation(const std::string& name);
  const SkinMeshAnimationEntry* GetAnimationEntry(int index) const;
  int GetAnimationCount() const { return static_cast<int>(entries_.size()); }
  std::string GetAnimationName(int index) const;
  std::string GetAlternativeAnimationName(int index) const;
  float GetAnimationLength(int index) const;
  void SetAnimationSpeed(float speed) { animationSpeed_ = speed; }
  void SetAnimationSpeedMul(float mul) { speedMul_ = mul; }
  float GetAnimationSpeedMul() const { return speedMul_; }
  void SetAnimate(bool on) { SetSkinFlag(kSkinMeshAnimate, on); }
  void SetFarSkinCache(bool on) { SetSkinFlag(kSkinMeshFarSkinCache, on); }
  void SetApplyRootMotion(bool on) { applyRootMotion_ = on ? 1 : 0; }
  void SetAnimationListener(Object* listener) { run_.listener.Set(listener); }
  const Vector3& GetRootMotion() const { return rootMotion_; }
  Resource* GetResourceMesh() const { return innerMesh_; }
  Resource* GetSkinMeshResource() const { return skin_.Get(); }
  // Advances the animation by dt once a frame step of its World, drawn or
  // not: the first call in a step (the character reading the root motion,
  // the tick, a draw) poses the skin and takes the step's root motion;
  // later calls in that step keep them.
  void UpdateAnimation(float dt);

  // Bones and rag doll (SkinMeshBones.cpp).
  Bone* GetBoneObject(int boneId);
  Bone* FindNearestBone(const Vector3& position, bool bodiesOnly, bool damageOnly);
  void StartRagDoll(float time);
  void StopRagDoll();
  void SetDefaultRagDollValues();
  void ApplyExplosionForce(const Vector3& centre, float radius, const Vector3& force);
  bool IsRagDollActive() const { return run_.ragDoll; }
  float GetRagDollTime() const { return run_.ragDollTime; }

  std::uint32_t GetSkinFlags() const { return skinFlags_; }
  int GetCurrentEntryIndex() const { return currentEntry_; }
  const std::string& GetCurrentAnimationName() const { return currentName_; }
  const std::string& GetNextAnimationName() const { return nextName_; }
  const SkinMeshChannelState& GetChannelState(std::size_t index) const { return run_.states[index]; }
  std::size_t GetChannelStateCount() const { return run_.states.size(); }
  std::span<const Matrix4> GetBoneMatrices() const { return boneMatrices_; }
  const Sphere& GetBoundingSphere() const { return boundingSphere_; }
  float GetRecordedRootHeight() const { return recordedRootHeight_; }

 protected:
  friend class ObjectFactory;
  SkinMesh(const SkinMesh&) = default;

 private:
  // Commands (SkinMesh.cpp).
  int SetSkinMeshCommand(CommandArgs args);
  int GetSkinMeshCommand(CommandArgs args);
  int SetMaterialCommand(CommandArgs args);
  int SetExposeBonesCommand(CommandArgs args);
  int GetExposeBonesCommand(CommandArgs args);
  template <std::uint32_t Bit>
  int SetSkinFlagCommand(CommandArgs args);
  int SetAnimationSpeedCommand(CommandArgs args);
  int GetAnimationSpeedCommand(CommandArgs args);
  int AddAnimationCommand(CommandArgs args);
  int SetAnimationListCommand(CommandArgs args);
  int GetAnimationListCommand(CommandArgs args);
  int DeleteAnimationCommand(CommandArgs args);
  template <auto Field>
  int SetEntryFieldCommand(CommandArgs args);
  template <auto Field>
  int GetEntryFieldCommand(CommandArgs args);
  template <std::uint32_t Bit>
  int SetEntryFlagCommand(CommandArgs args);
  template <std::uint32_t Bit>
  int GetEntryFlagCommand(CommandArgs args);
  int SetApplyRootMotionCommand(CommandArgs args);
  int GetApplyRootMotionCommand(CommandArgs args);
  int SetHasNamePrefixCommand(CommandArgs args);
  int GetHasNamePrefixCommand(CommandArgs args);
  int SetAnimationCommand(CommandArgs args);
  int SetNextAnimationCommand(CommandArgs args);
  int SetSubsetActiveCommand(CommandArgs args);
  int StartRagDollCommand(CommandArgs args);
  int StopRagDollCommand(CommandArgs args);
  int SetDefaultRagDollValuesCommand(CommandArgs args);

  void SetSkinFlag(std::uint32_t bit, bool on) { skinFlags_ = on ? (skinFlags_ | bit) : (skinFlags_ & ~bit); }
  SkinMeshAnimationEntry* SelectedEntry();
  int AddEntry(const std::string& name, const char* operation);
  // The entry named name with the prefix skipped (any case); -1 for none.
  int FindEntry(const std::string& name) const;
  std::size_t PrefixSkip(const std::string& name) const;
  void RebuildAlternatives();
  void AcquireSkinMesh();
  // The entry's animation, acquired and loaded when missing.
  Resource* AcquireAnimation(SkinMeshAnimationEntry& entry);
  void CollectResources(void* set);
  // Back to kStartStates idle states.
  void ResetStates();

  // Animation (SkinMeshAnimation.cpp).
  void StartEntry(int index, int channel);
  void AdvanceStates(float step);
  void BlendStates(float step);
  void SampleState(SkinMeshChannelState& state, bool first, bool rootTrack);
  void PoseSkeleton();
  void PoseBone(std::size_t index, Bone& bone);
  void UpdateBoneMatrices();
  // The channel's first state's entry has ended: what comes next.
  void OnChannelZeroWrapped(int entryIndex);
  // False when the listener's answer deleted this object.
  bool TellListener(std::int32_t entryIndex);

  // Bones (SkinMeshBones.cpp).
  const std::vector<SkinBone>& Skeleton() const;
  void BuildBoneMap();
  void SetRestPose();
  void ExposeBones(bool on);

  ChargedList<SkinMeshAnimationEntry> entries_;
  std::string currentName_;
  std::string nextName_;
  ResourceRef skin_;
  std::string skinName_;
  Resource* innerMesh_ = nullptr;  // the skin's mesh; held through the skin
  ResourceRef material_;
  std::int32_t exposeBones_ = 0;
  std::array<std::uint8_t, kMaxBones> boneMap_{};
  std::vector<Matrix4> boneMatrices_;
  std::array<Vector3, kMaxBones> posePositions_{};
  std::array<Quaternion, kMaxBones> poseRotations_{};
  std::int32_t selected_ = -1;
  std::int32_t applyRootMotion_ = 0;
  Vector3 rootMotion_;
  std::int32_t recordRootHeight_ = 1;
  float recordedRootHeight_ = 0;
  std::string neutralName_ = "N_Neural";
  std::int32_t currentEntry_ = -1;
  float animationSpeed_ = 1.0f;
  float speedMul_ = 1.0f;
  OncePerStep animated_;
  bool skinReusable_ = false;
  std::int32_t hasNamePrefix_ = 1;
  Sphere boundingSphere_;
  std::size_t prefixLength_ = 0;
  std::uint32_t skinFlags_ = 0;
  float cameraDistance_ = 0;

  // What the skin holds while it runs: its listener, the bones it made and the
  // map to them, each channel's playing state, and the rag doll. A copy starts
  // with none of it, two channels idle.
  struct Runtime {
    // Set while the skin hangs as a rag doll; never saved.
    bool ragDoll = false;
    // Set once the map is built; the skeleton itself is always read from the
    // skin, so an unloaded skin leaves nothing dangling.
    bool boneMapBuilt = false;
    std::vector<SkinMeshChannelState> states = std::vector<SkinMeshChannelState>(kStartStates);
    std::vector<ObjectRef<Bone>> boneObjects;
    float ragDollTime = 0;
    ObjectRef<Object> listener;
  };
  NotCopied<Runtime> run_;
};

// An entry holds its name and room for the alternatives found for it.
inline std::size_t StorageBytes(const SkinMeshAnimationEntry& entry) {
  return entry.name.capacity() + SkinMesh::kMaxAlternatives * sizeof(std::int32_t);
}

// Hands the type's reference text (SkinMeshDocs.cpp) to the registry.
void DescribeSkinMesh();

}  // namespace tge
