// A World owns time: every tick it reads the clock once, turns the difference
// into a frame time (clamped to 0.1 s, then scaled by the time factor) and
// runs the deferred command calls of its objects through its scheduler. The
// engine embeds one World, scenes may add more; the frame step walks the list
// of all Worlds. While a World is not Active nothing fires and the clock is
// not read, so the first tick after a restart sees the pause clamped. A
// World reads the clock as it is made, so one a file loads mid-game counts
// its first frame from then.
//
// The World's time, which its Timers and recordings read, is the sum of its
// frame times: the same time its scheduled calls wait on, so it stands while
// the World is stopped and runs at the time factor.
//
// The clock is a plain function the engine installs (the services clock);
// tests install their own. Until one is installed time stands still; a
// clock that goes back gives frames of no time.
//
// A World also owns the physics of its objects: its properties set up the
// physics world, which it makes at Precalculate, and the frame step runs its
// physics step and its post pass (objects that moved are filed into the
// Space that now holds them; the Space graph is drawn from the camera). The
// physics and the Spaces are reached through WorldPhysicsHooks.h; the
// settings, the frame passes and the blur and bloom amounts are in
// WorldPhysics.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/world/CommandScheduler.h"
#include "core/world/File.h"
#include "core/NotCopied.h"
#include "core/object/ObjectRef.h"

namespace tge {

using WorldClock = std::function<double()>;
class Space;
struct PhysicsWorld;

// Bits of WorldPhysicsSettings::flags.
inline constexpr std::uint32_t kWorldEnablePhysics = 0x1;
inline constexpr std::uint32_t kWorldQuickStep = 0x2;

// What the World hands its physics world; saved with the World.
struct WorldPhysicsSettings {
  std::uint32_t flags = kWorldQuickStep;
  Vector3 gravity{0, -9.81f, 0};
  std::int32_t stepIterations = 20;
  float maxContactVelocity = 100.0f;
  float surfaceLayerDepth = 0.005f;
  // Stored, saved and read back; nothing applies them.
  float maxLinearVelocity = 10.0f;
  float maxAngularVelocity = 4.0f;
  float erp = 0.2f;
  // Handed to the physics world scaled by kWorldCfmScale.
  float cfm = 1.0f;
};
inline constexpr float kWorldCfmScale = 0.00001f;

class World : public File {
 public:
  enum CommandId {
    kSetWorldEnablePhysics = 14250,
    kGetWorldEnablePhysics = 14251,
    kSetWorldPhysicsGravity = 14252,
    kGetWorldPhysicsGravity = 14253,
    kSetWorldPhysicsERP = 14254,
    kGetWorldPhysicsERP = 14255,
    kSetWorldPhysicsCFM = 14256,
    kGetWorldPhysicsCFM = 14257,
    kSetWorldPhysicsEnableQuickStep = 14258,
    kGetWorldPhysicsEnableQuickStep = 14259,
    kSetWorldPhysicsStepItarations = 14260,
    kGetWorldPhysicsStepItarations = 14261,
    kSetWorldPhysicsMaxContactVelocity = 14262,
    kGetWorldPhysicsMaxContactVelocity = 14263,
    kSetWorldPhysicsSurfaceLayerDepth = 14264,
    kGetWorldPhysicsSurfaceLayerDepth = 14265,
    kSetWorldPhysicsMaxLinerarVelocity = 14266,
    kGetWorldPhysicsMaxLinerarVelocity = 14267,
    kSetWorldPhysicsMaxAngularVelocity = 14268,
    kGetWorldPhysicsMaxAngularVelocity = 14269,
    kSetWorldTimeMul = 14270,
    kGetWorldTimeMul = 14271,
    kStartWorld = 14272,
    kStopWorld = 14273,
    kSetGraphicsBlureEffect = 14274,
    kSetGraphicsBloomEffect = 14275,
    kUpdateGraphicsBlureEffect = 14276,
    kUpdateGraphicsBloomEffect = 14277,
    kAnimateGraphicsBlureEffect = 14278,
    kAnimateGraphicsBloomEffect = 14279,
  };

  // The command table, in WorldCommands.cpp beside ExecuteCommand, which
  // checks it as it compiles; its reference text is in WorldDocs.cpp.
  static const CommandEntry<World> kCommands[];

  World();
  ~World() override;
  // A retired World leaves the list of Worlds the engine runs.
  void Retire() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  void CopyFrom(const Object& source) override;
  bool Serialize(SerializeStream& stream) override;
  // Gives the subtree this World, makes the physics world when physics is
  // enabled, starts the objects, then joins the connection Spaces.
  void Precalculate() override;

  // Posting and cancelling; the target is one of this World's objects.
  int DelayCommand(Object& target, int commandId, void* args, float delay, int group, float initialElapsed = 0);
  int RepeatCommand(Object& target, int commandId, void* args, float period, int ignored = 0,
                    float initialElapsed = 0);
  int InterpolateCommand(Object& target, int commandId, void* args, float duration, float from, float to,
                         int group, float initialElapsed = 0);
  static int CancelCommands(Object& target, int commandId, int groupMask);
  void AddUpdateObject(Object& object);
  static void RemoveUpdateObject(Object& object);

  // The frame passes, run for every World in turn: all physics steps, then
  // all ticks, then all post passes. None does anything while the World is
  // not Active.
  void PhysicsStep();
  void WorldTick();
  void PostPass();
  // The draw walk of one view: advances the frame stamps, then draws the
  // global Space and the Space holding the camera (the camera's own Space
  // when none does). The post pass runs it for every active camera.
  void DrawSpaces(Space* cameraSpace, const Vector3& cameraPosition);
  // The Space holding position: the hint, its parent for an inheriting
  // hint, one of its inner Spaces, else the first non-portal Space of the
  // World; null when none does.
  Space* FindSpaceAt(Space* hint, const Vector3& position) const;

  float GetFrameTime() const { return frameTime_; }
  float GetFrameRate() const { return frameRate_; }
  float GetTimeMul() const { return timeMul_; }
  void SetTimeMul(float timeMul) { timeMul_ = timeMul; }
  // The sum of the frame times of its ticks so far.
  double GetTime() const { return time_; }
  // The mark of this World's last tick, one no other tick of any World has
  // had (0 before the first): work meant to happen once a frame step,
  // whoever asks for it first (the tick or a draw), keeps the mark it last
  // ran at.
  std::uint64_t GetStepMark() const { return run_.stepMark; }

  void SetFocusWindow(Object* window);
  Object* GetFocusWindow() const { return run_.focusWindow.Get(); }
  Object* GetPreviousFocusWindow() const { return run_.previousFocusWindow.Get(); }
  void AddWindow(Object& window);
  void RemoveWindow(Object& window);

  // The physics the World's objects build their bodies and geometries in:
  // the physics wrapper's world record and the World's top-level collision
  // space. Made at Precalculate when physics is enabled and freed with the
  // World, both through the physics hooks; null until then.
  PhysicsWorld* GetPhysicsWorld() const { return run_.physicsWorld; }
  PhysicsSpace* GetCollisionSpace() const { return run_.collisionSpace; }
  void SetPhysics(PhysicsWorld* physicsWorld, PhysicsSpace* collisionSpace);
  const WorldPhysicsSettings& GetPhysicsSettings() const { return settings_; }
  Vector3& GetPhysicsGravity(Vector3& out) const { return out = settings_.gravity; }
  float GetBlurAmount() const { return blurAmount_; }
  float GetBloomAmount() const { return bloomAmount_; }
  // Every Space of the World, each once; a global one is also the global
  // Space. A Space leaves when it goes.
  void AddSpace(Space& space, bool global);
  void RemoveSpace(Space& space);
  const std::vector<Space*>& GetSpaces() const { return run_.spaces; }
  Space* GetGlobalSpace() const { return run_.globalSpace; }
  // The draw stamps the Space draw walk reads: a Space drawn in this frame
  // carries frameStamp.
  std::int32_t GetFrameStamp() const { return run_.frameStamp; }
  std::int32_t GetPreviousFrameStamp() const { return run_.previousFrameStamp; }
  // Objects whose physics is built, each once; objects gone read null.
  void AddPhysicsObject(Object& object);
  void RemovePhysicsObject(Object& object);
  const std::vector<ObjectRef<Object>>& GetPhysicsObjects() const { return run_.physicsObjects; }

  // Installs the clock; every World takes its reading as the time of its
  // last tick.
  static void SetClock(WorldClock clock);
  static const std::vector<World*>& GetWorldList();
  // The cells drawn by every World's draw walks in this frame: the frame
  // step resets the count once, between all ticks and all post passes.
  static int GetDrawnCellCount();
  static void CountDrawnCell();
  static void ResetDrawnCellCount();
  // Whether world is a World that is not being destroyed.
  static bool IsLive(const World* world);
  // The widget that receives keyboard input, or null.
  static Object* GetGlobalFocus();

 protected:
  friend class ObjectFactory;
  // A copy has the source's settings and clock, and a Runtime of its own:
  // no windows, focus, Spaces or physics world. CopyFrom enters it in the
  // list of Worlds.
  World(const World& source);

 private:
  int StartWorld(CommandArgs args);
  int StopWorld(CommandArgs args);
  int SetTimeMulCommand(CommandArgs args);
  int GetTimeMulCommand(CommandArgs args);
  int SetEnablePhysicsCommand(CommandArgs args);
  int GetEnablePhysicsCommand(CommandArgs args);
  int SetGravityCommand(CommandArgs args);
  int GetGravityCommand(CommandArgs args);
  int SetQuickStepCommand(CommandArgs args);
  int GetQuickStepCommand(CommandArgs args);
  int SetStepIterationsCommand(CommandArgs args);
  int GetStepIterationsCommand(CommandArgs args);
  template <float WorldPhysicsSettings::*Field>
  int SetSettingCommand(CommandArgs args);
  template <float WorldPhysicsSettings::*Field>
  int GetSettingCommand(CommandArgs args);
  template <float World::*Amount, std::uint32_t Update>
  int SetEffectCommand(CommandArgs args);
  template <float World::*Amount>
  int UpdateEffectCommand(CommandArgs args);
  template <std::uint32_t Update>
  int AnimateEffectCommand(CommandArgs args);
  void ApplyPhysicsSettings();
  // After the Spaces: the listed windows shown full screen or as main
  // window, while their action runs.
  void DrawWindows();
  void RaiseInSubtree(int eventId);
  void ReadClock();

  // What the World holds while it runs: its windows, its physics world
  // (which ~World destroys), its Spaces and its step marks. A copy starts
  // with none of it, so no two Worlds ever free the same physics world.
  struct Runtime {
    std::uint64_t stepMark = 0;
    bool ticking = false;
    ObjectRef<Object> focusWindow;
    ObjectRef<Object> previousFocusWindow;
    std::vector<ObjectRef<Object>> windows;
    PhysicsWorld* physicsWorld = nullptr;
    PhysicsSpace* collisionSpace = nullptr;
    std::vector<ObjectRef<Object>> physicsObjects;
    std::vector<Space*> spaces;
    Space* globalSpace = nullptr;
    std::int32_t frameStamp = 0;
    std::int32_t previousFrameStamp = 0;
  };

  NotCopied<CommandScheduler> scheduler_;
  // The clock: a copy goes on from its source's time.
  float frameTime_ = 1.0f / 60.0f;
  float frameRate_ = 59.999996f;
  float timeMul_ = 1.0f;
  double currentTime_ = 0;
  double previousTime_ = 0;
  double time_ = 0;
  WorldPhysicsSettings settings_;
  float blurAmount_ = 0;
  float bloomAmount_ = 0;
  NotCopied<Runtime> run_;

  // What every World shares: the live Worlds, the clock, the keyboard focus,
  // the count of ticks that gives each its step mark and the cells drawn in
  // this frame.
  static inline std::vector<World*> liveWorlds_;
  static inline WorldClock clock_;
  static inline ObjectRef<Object> globalFocus_;
  static inline std::uint64_t tickCount_ = 0;
  static inline int drawnCells_ = 0;
};

// Work done once a frame step of a World, by whichever of its callers (the
// tick, a draw, a character reading the result) comes first in that step.
class OncePerStep {
 public:
  // True at the first call in a tick of world; at every call without one.
  bool Take(const World* world) {
    if (world == nullptr) return true;
    if (mark_ == world->GetStepMark()) return false;
    mark_ = world->GetStepMark();
    return true;
  }

 private:
  std::uint64_t mark_ = ~std::uint64_t{0};
};

void RegisterWorldCommands();
// Hands the World's reference text (WorldDocs.cpp) to the registry.
void DescribeWorld();

}  // namespace tge
