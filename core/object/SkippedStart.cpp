/*
 * Reports, for an object made active after its tree's start passed it, what that start skipped.
 * Walk gathers two things from the object and its active descendants: whether any of them starts
 * when shown, and whether any holds geometries with no live handles where physics was not blocked.
 * SaySkippedStart then says the start message only when no object starts when shown and there was
 * something to start: an active child or an OnPrecalculate script. Otherwise it says the physics
 * message when physics alone was skipped, and nothing when neither applies.
 */
#include "core/object/SkippedStart.h"

#include <string>

#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/registry/BaseCommandIds.h"

namespace tge {
namespace {

// What the start would have given the subtree, walked as the start walks it:
// inactive objects are left out, and physics below an object that blocks it.
struct Skipped {
  bool start = false;
  bool physics = false;
  bool startsWhenShown = false;
};

// Geometries are declared but no body or geometry was made for them.
bool HasUnbuiltPhysics(const Object& object) {
  const ObjectPhysics* physics = object.GetPhysics();
  return physics != nullptr && !physics->geometries.empty() && !physics->HasLiveHandles();
}

// The object passed in is always counted, even if inactive; only children are filtered by
// GetActive. Once physics is blocked, it stays blocked for the whole subtree below.
void Walk(const Object& object, bool physicsBlocked, Skipped& skipped) {
  skipped.startsWhenShown = skipped.startsWhenShown || object.StartsWhenShown();
  skipped.physics = skipped.physics || (!physicsBlocked && HasUnbuiltPhysics(object));
  for (int i = 0; i < object.GetChildCount(); ++i) {
    const Object& child = *object.GetChild(i);
    if (child.GetActive()) Walk(child, physicsBlocked || child.HasFlag(kFlagBlockStartPhysics), skipped);
  }
}

bool HasActiveChild(const Object& object) {
  for (int i = 0; i < object.GetChildCount(); ++i) {
    if (object.GetChild(i)->GetActive()) return true;
  }
  return false;
}

}  // namespace

void SaySkippedStart(const Object& object) {
  Skipped skipped;
  Walk(object, object.HasFlag(kFlagBlockStartPhysics), skipped);
  // Example: a childless object with no OnPrecalculate script sets start false; if it also has no
  // unbuilt physics, nothing is said.
  skipped.start = !skipped.startsWhenShown &&
                  (HasActiveChild(object) || object.HasScriptFor(static_cast<int>(kEventOnPrecalculate)));
  constexpr const char* kWas = "made active, but it was inactive when its tree was started, so ";
  if (skipped.start) {
    SayObjectMistake(object, "Active",
                     std::string(kWas) +
                         "it was never started: no OnPrecalculate, nothing below it linked up (a Trigger there "
                         "never raises OnTriggerCollision)" +
                         (skipped.physics ? ", no physics built" : "") +
                         ", and becoming active starts nothing. Keep it inactive as a template and place copies of "
                         "it with Copy or SpawnObjectInPlace (each copy is started and its physics built), or write "
                         "it active");
  } else if (skipped.physics) {
    SayObjectMistake(object, "Active",
                     std::string(kWas) + "its physics was not built; call StartPhysics() on it once it is active");
  }
}

}  // namespace tge
