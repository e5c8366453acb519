// ParticleSystem (class 13): the general particle emitter. It spawns
// camera-facing textured quads at its own position, moves them with speed,
// gravity and per-second changes of colour, alpha, size, spin and speed, and
// queues them as one triangle list in view space.
//
// All per-frame work runs inside Draw: a system that is not drawn does not
// age, move or emit. Stopping or killing it while particles live holds the
// end of the action back until the last one dies; a frame in which it is not
// drawn at all completes the held end (Update watches for that while one is
// pending).
//
// Every particle of the pool may leave particles of its own, made with the
// parameters of the first particle system below this one (the trail
// system). Parameter sources are compared, never followed, unless they are
// this system or one of the trail chain it still holds; particles of a
// source let go of are freed at the next update.
//
// The implementation is split: ParticleSystem.cpp (commands, file record,
// life cycle), ParticleSpawn.cpp (one particle's birth), ParticleStep.cpp
// (the update: steps, deaths, emission) and ParticleDrawing.cpp (the
// quads, the node walk). The pool's storage is in ParticleRecords.h.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/NotCopied.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Color.h"
#include "core/math/Vector.h"
#include "objects/scene/ColourVertex.h"
#include "objects/scene/NamedMaterial.h"
#include "objects/scene/effects/ParticlePool.h"
#include "objects/scene/effects/ParticleRecords.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class ParticleSystem;

// The flag bits of a system.
inline constexpr std::uint32_t kParticleUseTable = 0x1;
inline constexpr std::uint32_t kParticleStopPending = 0x2;
inline constexpr std::uint32_t kParticleKillPending = 0x4;
inline constexpr std::uint32_t kParticleUseSpawnTrail = 0x8;
inline constexpr std::uint32_t kParticleAnimatedTexture = 0x10;
inline constexpr std::uint32_t kParticleNodeAnimated = 0x20;
inline constexpr std::uint32_t kParticleNodeDescending = 0x40;
inline constexpr std::uint32_t kParticleLocalSpace = 0x80;
inline constexpr std::uint32_t kParticleDistanceFade = 0x100;
inline constexpr std::uint32_t kParticleBoxEmission = 0x200;
inline constexpr std::uint32_t kParticleSphereCull = 0x400;
// The bits a running system sets (held posts, the node walk's direction):
// kept apart from the settings, never saved, and a copy starts without them.
inline constexpr std::uint32_t kParticleRunningFlags =
    kParticleStopPending | kParticleKillPending | kParticleNodeDescending;

// A curve of nine knots read by a 16.16 index (0 to 8, kParticleCurveEnd).
// The curve helpers are inline: every particle runs them every frame.
using ParticleCurve = std::array<float, 9>;

// The value at a 16.16 index; an index at or past 8.0 reads just below knot 8.
inline float ReadParticleCurve(const ParticleCurve& curve, std::uint32_t index) {
  const std::uint32_t j = std::min(index, kParticleCurveEnd - 1);
  const std::uint32_t k = j >> 16;
  const float f = static_cast<float>(j & 0xFFFF) / 65536.0f;
  return curve[k] + (curve[k + 1] - curve[k]) * f;
}

// index + step x dtFixed (16.16), stopping at 8.0.
inline std::uint32_t AdvanceCurveIndex(std::uint32_t index, std::uint32_t step, std::uint32_t dtFixed) {
  const std::uint64_t next = index + ((static_cast<std::uint64_t>(step) * dtFixed) >> 16);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(next, kParticleCurveEnd));
}

// Gravity is kept in these units per second squared.
inline constexpr float kParticleGravityScale = 9.8f;
// Texture coordinate of column or row (0 to 3) of the 4 x 4 texture atlas.
inline float ParticleAtlasCoordinate(std::uint32_t cell) { return static_cast<float>(cell) * 0.25f + 0.0078125f; }

class ParticleSystem : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetPreset = 3250,
    kGetPreset = 3251,
    kSetSavePreset = 3252,
    kGetSavePreset = 3253,
    kSetEmissionResidue = 3254,
    kGetEmissionResidue = 3255,
    kSetParticlesPerSec = 3256,
    kGetParticlesPerSec = 3257,
    kSetUseSpawntrail = 3258,
    kGetUseSpawntrail = 3259,
    kSetEmitOnActionStart = 3260,
    kGetEmitOnActionStart = 3261,
    kSetSpawnTrailDelayStart = 3262,
    kGetSpawnTrailDelayStart = 3263,
    kSetSpawnTrailDelayEnd = 3264,
    kGetSpawnTrailDelayEnd = 3265,
    kSetSpawnTrailInheritSpeed = 3266,
    kGetSpawnTrailInheritSpeed = 3267,
    kSetSpawnTrailInheritSize = 3268,
    kGetSpawnTrailInheritSize = 3269,
    kSetSpawnTrailInheritLife = 3270,
    kGetSpawnTrailInheritLife = 3271,
    kSetSpawnTrailInheritSpin = 3272,
    kGetSpawnTrailInheritSpin = 3273,
    kSetSpawnTrailInheritColor = 3274,
    kGetSpawnTrailInheritColor = 3275,
    kSetSpawnTrailInheritMap = 3276,
    kGetSpawnTrailInheritMap = 3277,
    kSetParticleTBLSpeed = 3278,
    kGetParticleTBLSpeed = 3279,
    kSetParticleTBLSize = 3280,
    kGetParticleTBLSize = 3281,
    kSetParticleTBLFade = 3282,
    kGetParticleTBLFade = 3283,
    kSetUseParticleTBL = 3284,
    kGetUseParticleTBL = 3285,
    kSetParticleTBLCommand = 3286,
    kGetParticleTBLCommand = 3287,
    kSetParticleTBLReg1 = 3288,
    kGetParticleTBLReg1 = 3289,
    kSetParticleTBLReg2 = 3290,
    kGetParticleTBLReg2 = 3291,
    kSetParticleTBLReg3 = 3292,
    kGetParticleTBLReg3 = 3293,
    kSetParticleTBLReg4 = 3294,
    kGetParticleTBLReg4 = 3295,
    kSetParticleTBLReg5 = 3296,
    kGetParticleTBLReg5 = 3297,
    kSetParticleTBLReg6 = 3298,
    kGetParticleTBLReg6 = 3299,
    kSetParticleTBLReg7 = 3300,
    kGetParticleTBLReg7 = 3301,
    kSetParticleTBLReg8 = 3302,
    kGetParticleTBLReg8 = 3303,
    kSetParticleTBLReg9 = 3304,
    kGetParticleTBLReg9 = 3305,
    kSetParticleTBLSpeedOffest = 3306,
    kGetParticleTBLSpeedOffest = 3307,
    kSetParticleTBLSpeedMul = 3308,
    kGetParticleTBLSpeedMul = 3309,
    kSetParticleTBLSizeOffest = 3310,
    kGetParticleTBLSizeOffest = 3311,
    kSetParticleTBLSizeMul = 3312,
    kGetParticleTBLSizeMul = 3313,
    kSetGravityStart = 3314,
    kGetGravityStart = 3315,
    kSetGravityVar = 3316,
    kGetGravityVar = 3317,
    kSetGravityEnd = 3318,
    kGetGravityEnd = 3319,
    kSetSizeStart = 3320,
    kGetSizeStart = 3321,
    kSetSizeVar = 3322,
    kGetSizeVar = 3323,
    kSetSizeEnd = 3324,
    kGetSizeEnd = 3325,
    kSetAlphaStart = 3326,
    kGetAlphaStart = 3327,
    kSetAlphaVar = 3328,
    kGetAlphaVar = 3329,
    kSetAlphaEnd = 3330,
    kGetAlphaEnd = 3331,
    kSetMaxParticles = 3332,
    kGetMaxParticles = 3333,
    kSetMapStyle = 3334,
    kGetMapStyle = 3335,
    kSetMapOffset = 3336,
    kGetMapOffset = 3337,
    kSetMapCount = 3338,
    kGetMapCount = 3339,
    kSetSpeedMulStart = 3340,
    kGetSpeedMulStart = 3341,
    kSetSpeedMulVar = 3342,
    kGetSpeedMulVar = 3343,
    kSetSpeedMulEnd = 3344,
    kGetSpeedMulEnd = 3345,
    kSetPositionVar = 3346,
    kGetPositionVar = 3347,
    kSetDirectionVar = 3348,
    kGetDirectionVar = 3349,
    kSetRotStart = 3350,
    kGetRotStart = 3351,
    kSetRotVar = 3352,
    kGetRotVar = 3353,
    kSetSpinStart = 3354,
    kGetSpinStart = 3355,
    kSetSpinVar = 3356,
    kGetSpinVar = 3357,
    kSetSpinEnd = 3358,
    kGetSpinEnd = 3359,
    kSetColorStart = 3360,
    kGetColorStart = 3361,
    kSetColorADDVar = 3362,
    kGetColorADDVar = 3363,
    kSetColorVar = 3364,
    kGetColorVar = 3365,
    kSetColorEnd = 3366,
    kGetColorEnd = 3367,
    kSetSpeed = 3368,
    kGetSpeed = 3369,
    kSetSpeedVar = 3370,
    kGetSpeedVar = 3371,
    kSetLife = 3372,
    kGetLife = 3373,
    kSetLifeVar = 3374,
    kGetLifeVar = 3375,
    kSetTheta = 3376,
    kGetTheta = 3377,
    kAnimatedTexture = 3378,
    kGetAnimatedTexture = 3379,
    kNodeAnimated = 3380,
    kGetNodeAnimated = 3381,
    kSetLocalSpace = 3382,
    kGetLocalSpace = 3383,
    kSetDistanceFade = 3384,
    kGetDistanceFade = 3385,
    kSetSphereCull = 3386,
    kGetSphereCull = 3387,
    kSetBoxEmission = 3388,
    kGetBoxEmission = 3389,
    kSetBoxSize = 3390,
    kGetBoxSize = 3391,
    kSetMaterial = 3392,
    kGetMaterial = 3393,
  };

  // Bigger pools from a script or a file are cut to this, with a warning.
  static constexpr std::uint32_t kMaxPoolSize = kMaxParticlePool;
  // Particles per queued batch: 12,000 vertices is the most one draw takes.
  static constexpr std::uint32_t kBatchParticles = 2000;
  // With the distance fade, a system this far from the camera starts to
  // fade and emit less; from the end on it is neither drawn nor updated.
  static constexpr float kFadeStart = 36.0f, kFadeEnd = 40.0f;

  static std::span<const CommandEntry<ParticleSystem>> Commands();
  static const CommandEntry<ParticleSystem> kCommands[];
  static std::span<const CommandEntry<ParticleSystem>> CurveCommands();
  static const CommandEntry<ParticleSystem> kCurveCommands[];
  static std::span<const CommandEntry<ParticleSystem>> HiddenCommands();
  static const CommandEntry<ParticleSystem> kHiddenCommands[];

  ParticleSystem();
  ~ParticleSystem() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Draw() override;
  void Precalculate() override;

  // The new pool size, dropping every particle and the pool: the pool's
  // storage grows with the particles alive, up to the size, and a size set
  // by a script or read from a file costs nothing until particles are born.
  void SetPoolSize(std::uint32_t count);
  // False when the post sent for the last death ran a script that deleted
  // this system: it neither emits nor draws then.
  bool UpdateParticles(float dt, const Vector3& position, const Vector3& direction);
  // One particle into this pool with source's parameters; nothing when the
  // pool is full or empty.
  void Spawn(const ParticleSystem& source, const Vector3& now, const Vector3& before, const Vector3& direction,
             const ParticleRecord* parent);
  void MoveAlongNodes();

  std::uint32_t GetLiveCount() const { return run_.pool.liveCount; }
  std::uint32_t GetMaxParticles() const { return maxParticles_; }
  std::uint32_t GetParticleFlags() const { return particleFlags_ | run_.flags; }
  std::size_t GetPoolSize() const { return run_.pool.records.size(); }
  // The particle of record index, put together from its record and its
  // lane: for a look at one particle, not for a walk of the pool.
  Particle GetParticle(std::size_t index) const;
  ParticleSystem* GetTrailSystem() const { return run_.trailSystem.Get(); }
  const Vector3& GetBoundsCentre() const { return run_.boundsCentre; }
  float GetBoundsRadius() const { return run_.boundsRadius; }
  const ParticleCurve& GetSizeCurve() const { return sizeTable_; }
  const ParticleCurve& GetFadeCurve() const { return fadeTable_; }
  const ParticleCurve& GetSpeedCurve() const { return speedTable_; }

 protected:
  friend class ObjectFactory;
  ParticleSystem(const ParticleSystem& source);

 private:
  template <int Shift>
  int SetInheritCommand(CommandArgs args);
  template <int Shift>
  int GetInheritCommand(CommandArgs args);
  template <ParticleCurve ParticleSystem::*Table>
  int SetCurveCommand(CommandArgs args);
  template <ParticleCurve ParticleSystem::*Table>
  int GetCurveCommand(CommandArgs args);
  template <int Register>
  int SetRegisterCommand(CommandArgs args);
  template <int Register>
  int GetRegisterCommand(CommandArgs args);
  template <float ParticleSystem::*Field, int Max100>
  int SetClampedCommand(CommandArgs args);
  int NothingCommand(CommandArgs args);
  int GetPresetCommand(CommandArgs args);
  int GetSavePresetCommand(CommandArgs args);
  int SetUseSpawnTrailCommand(CommandArgs args);
  int SetTableCommand(CommandArgs args);
  int SetMaxParticlesCommand(CommandArgs args);
  int SetColorVarCommand(CommandArgs args);
  int GetColorVarCommand(CommandArgs args);
  int SetMaterialCommand(CommandArgs args);
  int GetMaterialCommand(CommandArgs args);

  // ActionStart: the emitter's place and the particles emitted at once.
  void StartEmitting();
  // Precalculate of a node-animated system: the walk starts at the parent.
  void StartNodeWalk();
  void SerializeTables(SerializeStream& stream);
  // Result 1 and nothing more when the post is held back (particles live).
  bool HoldActionPost(std::uint32_t pendingBit);
  // Command 219: ends a pending post at once, or drops the pool.
  void EndDrawing();
  void FreeStorage();
  void FindTrailSystem();
  std::uint32_t ClampPoolSize(std::uint32_t count) const;
  // The last death's post, sent after the walk of the pool; false when its
  // script deleted this system.
  bool SendLastDeathPost();
  Vector3 EmitterPosition();
  Vector3 EmitterDirection();
  // The sources whose particles stay: this system and its trail chain.
  std::span<const ParticleSystem* const> HeldSources();
  bool Holds(const ParticleSystem* source) const;
  // Whether a held source leaves particles of a held trail system.
  bool HasTrails() const;
  // Steps every particle a block of four records at a time; only while no
  // trails are held.
  TGE_LANE_LOOP void StepBlocks(float dt, std::uint32_t dtFixed, ParticleBounds& bounds);
  // Steps every particle record by record; each may leave one trail
  // particle in this pool.
  void StepRecords(float dt, std::uint32_t dtFixed, ParticleBounds& bounds);
  // After the block walk: frees the records whose particles died or were
  // let go of, and moves the cells of animated ones.
  void SettleRecords(float dt);
  // The parts of a step of dt the pool's particles need (StepParts).
  unsigned StepPartsFor(float dt) const;
  // What the pool knew of its particles goes with the last of them.
  void ForgetParticles() {
    run_.pool.stepParts = 0;
    run_.pool.strangers = false;
  }
  // Frees the record of a particle that died or whose source was let go of.
  void Bury(std::size_t index);
  void Emit(float dt, const Vector3& direction);
  float EmissionFactor() const;
  // The lowest free record, taken, growing the pool when every record is
  // taken; run_.pool.records.size() when none is free at the pool's size.
  std::size_t TakeFreeRecord();
  void FreeRecord(std::size_t index);
  // The frame state of a particle of this pool.
  ParticleLane ParentState(const ParticleRecord& parent) const;
  // visit(first, count, taken) for each block of the pool holding a live
  // particle: its count records from first, taken (bit k for record
  // first + k) the live ones. What the walk reads of the pool is read
  // before it, so that the visits' stores need not reload it. The blocks
  // below run_.pool.firstFree are whole and need no look at the free bits.
  template <class Visit>
  void ForEachLiveBlock(Visit&& visit) const {
    const std::size_t records = run_.pool.records.size();
    const std::size_t whole = std::min(run_.pool.firstFree, records) / kParticleLanes * kParticleLanes;
    std::size_t first = 0;
    for (; first < whole; first += kParticleLanes) visit(first, kParticleLanes, kAllLanes);
    const std::uint64_t* freeBits = run_.pool.freeRecords.data();
    for (; first < records; first += kParticleLanes) {
      const std::size_t count = std::min(kParticleLanes, records - first);
      const auto free = static_cast<unsigned>(freeBits[first / kRecordsPerWord] >> (first % kRecordsPerWord));
      const unsigned taken = ~free & ((1u << count) - 1);
      if (taken != 0) visit(first, count, taken);
    }
  }
  // More records, all free; false at the pool's size.
  bool GrowPool();
  // The records ForEachLiveBlock visits.
  std::size_t TakenRecordCount() const;
  TGE_LANE_LOOP void QueueParticles(float alphaScale);

  static constexpr std::size_t kRecordsPerWord = 64;

  // The particles: their records, four to a block of frame state, and
  // what the pool knows of them. FreeStorage gives it all back at once.
  struct Pool {
    std::vector<ParticleRecord> records;
    // One bit per record, set while it is free; every record below
    // firstFree is taken. Spawning takes the lowest free record, the one a
    // search from the pool's start would find, without the search.
    std::vector<std::uint64_t> freeRecords;
    std::size_t firstFree = 0;
    std::vector<ParticleBlock> blocks;
    std::vector<ParticleExtras> extras;
    std::uint32_t liveCount = 0;
    // The step parts (StepParts) some particle born since the pool was
    // last empty needs.
    unsigned stepParts = 0;
    // Set once a particle of another source (a trail system) is born here.
    bool strangers = false;
  };
  // What the system holds while it runs. A copy starts with none of it: no
  // pool, no particles, no trail system, no node walk, no post pending.
  struct Runtime {
    // The running bits of kParticleRunningFlags.
    std::uint32_t flags = 0;
    ObjectRef<ParticleSystem> trailSystem;
    Pool pool;
    RotationCache rotation;
    Vector3 previousPosition, currentPosition;
    float cameraDistance = 0;
    ObjectRef<> nodeRoot, previousNode, targetNode;
    float nodeProgress = 0;
    Vector3 boundsCentre;
    float boundsRadius = 20.0f;
    // Set by each update; Update completes a pending post when a whole
    // frame went by without one.
    bool updatedSinceTick = false;
    // The post the last death asked for, sent once the pool walk is over.
    std::uint32_t deathPost = 0;
    std::array<const ParticleSystem*, 8> heldSources{};
    std::size_t heldSourceCount = 0;
  };

  NamedMaterial material_;
  std::uint32_t maxParticles_ = 100;
  // Scripts may set it (by number): a copy keeps it.
  float emissionResidue_ = 0;
  std::uint32_t emitOnActionStart_ = 0;
  float particlesPerSec_ = 20.0f;
  float spawnTrailDelayStart_ = 0, spawnTrailDelayEnd_ = 0;
  float gravityStart_ = 0, gravityVar_ = 0, gravityEnd_ = 0;
  float sizeStart_ = 0.2f, sizeVar_ = 0, sizeEnd_ = 0.5f;
  float speedMulStart_ = 1.0f, speedMulVar_ = 1.0f, speedMulEnd_ = 1.0f;
  float positionVar_ = 0;
  Vector3 boxSize_{1, 1, 1};
  float directionVar_ = 0;
  float alphaStart_ = 1.0f, alphaVar_ = 0, alphaEnd_ = 0;
  float rotStart_ = 0, rotVar_ = 0;
  float spinStart_ = 0, spinVar_ = 0, spinEnd_ = 0;
  Color colorStart_{1, 1, 1, 1}, colorAddVar_{1, 1, 1, 1}, colorEnd_{1, 1, 1, 1};
  float speed_ = 1.0f, speedVar_ = 0;
  float colorVar_ = 0;
  float life_ = 1.0f, lifeVar_ = 0;
  float theta_ = 0;
  std::uint32_t mapStyle_ = 1, mapOffset_ = 0, mapCount_ = 16;
  std::uint32_t reserved_ = 0;
  std::array<float, 9> registers_{};
  ParticleCurve sizeTable_{1, 1, 1, 1, 1, 1, 1, 1, 1};
  ParticleCurve fadeTable_{0, 1, 1, 1, 1, 1, 1, 0, 0};
  ParticleCurve speedTable_;
  float tableSpeedOffset_ = 0, tableSpeedMul_ = 0, tableSizeOffset_ = 0, tableSizeMul_ = 0;
  std::uint32_t inheritModes_ = 0;
  std::uint32_t particleFlags_ = kParticleDistanceFade;
  NotCopied<Runtime> run_;
};

void RegisterParticleSystemCommands();
// Hands the type's reference text (ParticleSystemDocs.cpp) to the registry.
void DescribeParticleSystem();

}  // namespace tge
