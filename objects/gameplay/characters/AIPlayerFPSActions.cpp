// AIPlayerFPS's hits, rag-doll fall and path following.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/registry/ClassIds.h"
#include "core/object/ObjectHooks.h"
#include "core/math/Angles.h"
#include "objects/gameplay/characters/AIPlayerFPS.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/weapons/CombatSupport.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/Space.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"

namespace tge {
namespace {

// Turn rates in this file are dt times kPi: SteerAlongPath passes dt * kPi to TurnAngleTowards as
// the step for each frame.
constexpr float kPi = std::numbers::pi_v<float>;
// The time handed to SkinMesh::StartRagDoll when the body falls in FallToRagDoll.
constexpr float kRagDollTime = 2.0f;
// Path start, goal and waypoint checks all use a point 0.5 above the feet. SteerAlongPath measures
// the distance from the character's position plus the same lift, so waypoints and the character
// must be lifted alike or none would be reached.
constexpr Vector3 kEyeLift{0, 0.5f, 0};
// The radius of the waypoint appended behind a connection. SteerAlongPath's reach is max(0.5 *
// 1.5, 1) = 1, so that waypoint counts as reached within 1 unit.
constexpr float kGoalRadius = 1.5f;
constexpr float kFollowFight = 4.3f;
// Within 2 units the follower drops its waypoints and stands.
constexpr float kFollowStop = 2.0f;
// While following, the path is rebuilt after 2 seconds, or at once when its waypoints run out.
constexpr float kRepathTime = 2.0f;
// The threat check runs once per second. scareCount_ counts checks in a row that found a threat,
// and it is reset by a check that finds none. The character turns Scared once the count exceeds 6,
// which is on the seventh threat check in a row, about 7 seconds.
constexpr float kScareCheck = 1.0f;
constexpr int kScareChecks = 6;
// A height change above 0.4 between the reached waypoint and the next ones marks the path uneven.
// Repath then picks the N_Forward gait instead of R_Forward.
constexpr float kUnevenStep = 0.4f;

// The get-hit animation of the body part a bone index belongs to.
const char* BodyPartAnimation(std::int32_t boneIndex) {
  // Each part is matched by exactly two bone indices, not by a range. Bone 44, for example,
  // matches neither 42 nor 47 and gets no part animation.
  struct Part {
    std::int32_t first, second;
    const char* animation;
  };
  static constexpr Part kParts[] = {{1, 2, "N_Gethit_LeftFoot"}, {19, 20, "N_Gethit_RightFoot"},
                                    {38, 39, "N_Gethit_Body"},     {42, 47, "N_Gethit_Head"},
                                    {49, 50, "N_Gethit_LeftArm"},  {68, 69, "N_Gethit_RightArm"}};
  // Any bone not in the table gives nullptr, and Hit then keeps its default animation.
  for (const Part& part : kParts) {
    if (boneIndex == part.first || boneIndex == part.second) return part.animation;
  }
  return nullptr;
}

// Two Spaces that neither nest nor share a parent need a connection.
bool NeedConnection(const Space* mine, const Space* theirs) {
  // A missing space on either side, or one shared space, never needs a connection.
  if (mine == nullptr || theirs == nullptr || mine == theirs) return false;
  const Space* myParent = mine->GetParentSpace();
  const Space* theirParent = theirs->GetParentSpace();
  // One space being the parent of the other counts as nesting.
  if (myParent == theirs || theirParent == mine) return false;
  // A space without a parent always needs a connection to a different space, even when the other
  // space has no parent either. Two spaces under the same parent do not need one.
  return myParent == nullptr || myParent != theirParent;
}

}  // namespace

void AIPlayerFPS::Hit(Object* sender, std::uint32_t group, float damage, const Vector3* position,
                      const Vector3* direction, std::uint32_t kind) {
  SkinMesh* skin = GetSkinMesh();
  // Hits on a character with no health, one already dead, or one without a SkinMesh are ignored.
  if (health_ <= 0 || state_ == kDead || skin == nullptr) return;
  const DeletionHold hold;
  // The sender is held through an ObjectRef and read back from it after the scripts and events
  // below have run.
  const ObjectRef<> from(sender);
  getHitName_ = "N_Gethit0";
  // Group 0 damage is not scaled and only picks the body animation if the skin has it. Groups
  // above kGroupCount skip both scalings and still take their damage below.
  if (group == 0) {
    if (skin->HasAnimation("N_Gethit_Body") != 0) getHitName_ = "N_Gethit_Body";
  } else if (group <= kGroupCount) {
    // Groups 1 to kGroupCount are scaled by their slot, then by the nearest bone. For example,
    // damage 20 with a group factor of 0.5 and a bone factor of 2 stays 20.
    damage *= groupDamageMul_[group - 1];
    Bone* bone = position != nullptr ? skin->FindNearestBone(*position, false, true) : nullptr;
    if (bone != nullptr) {
      damage *= bone->GetDamageMul();
      const char* part = BodyPartAnimation(bone->GetBoneIndex());
      if (part != nullptr && skin->HasAnimation(part) != 0) getHitName_ = part;
    }
    // Only scaled groups can end here: zero or negative damage changes neither health nor state
    // and runs no bone script.
    if (damage <= 0) return;
    if (bone != nullptr) RunScript("OnGetHit_" + bone->GetName(), bone);
  }
  health_ -= damage;
  // Position and direction are stored only when both are given. GetHitStep uses them for the push
  // of the rag-doll fall.
  if (position != nullptr && direction != nullptr) {
    hitPosition_ = *position;
    hitDirection_ = *direction;
  }
  health_ = std::max(health_, 0.0f);
  // When FireEventStillHere returns false, the hit stops here, before any state change.
  if (!FireEventStillHere(kOnAIPlayerFPSChangeHealth, nullptr)) return;
  if (health_ > 0) {
    SetState(kGetHit);
  } else if (kind == kRagDollKind) {
    // A rag-doll hit falls at once and clears kUseDieAnimation, so EnterState and DeadStep take
    // their rag-doll branches.
    FallToRagDoll();
    flags_ &= ~kUseDieAnimation;
    SetState(kDead);
  } else {
    // A fatal hit without the die animation enters GetHit with zero health. GetHitStep then makes
    // the fall and the push after 0.1 seconds.
    SetState((flags_ & kUseDieAnimation) != 0 ? kDead : kGetHit);
  }
  Object* attacker = from.Get();
  // A hit from a Weapon makes the weapon's holder the new target.
  if (attacker != nullptr && attacker->GetClassId() == kClassWeapon) {
    if (Object* holder = static_cast<Weapon*>(attacker)->GetHolder()) SetTarget(holder);
  }
}

// The body stops colliding and the skeleton takes over.
void AIPlayerFPS::FallToRagDoll() {
  DisableGeometries();
  if (ObjectPhysics* physics = GetPhysics()) physics->flags &= ~kPhysicsEnableRigidBody;
  if (SkinMesh* skin = GetSkinMesh()) skin->StartRagDoll(kRagDollTime);
}

void AIPlayerFPS::FollowStep(float dt) {
  // Following ends in Idle when the target is gone.
  if (!run_.target) return SetState(kIdle);
  if (fightGroup_ != 0 && distanceToTarget_ < kFollowFight) return SetState(kFight);
  // Only a character with no fight group counts threats and can become Scared.
  if (fightGroup_ == 0) {
    scareTimer_ += dt;
    if (scareTimer_ > kScareCheck) {
      scareTimer_ = 0;
      scareCount_ = FindThreat() != nullptr ? scareCount_ + 1 : 0;
      if (scareCount_ > kScareChecks) {
        scareCount_ = 0;
        return SetState(kScared);
      }
    }
  }
  repathTimer_ += dt;
  PathRecord* path = path_.Get();
  if (distanceToTarget_ <= kFollowStop) {
    // The path is cleared so that, once the target is farther than 2 units again, the empty path
    // forces an immediate Repath.
    if (path != nullptr) path->waypoints.clear();
    // Play switches the animation at once, while Queue goes through QueueOrStartAnimation.
    if (noTurning_ == 0 && timeSinceNoTurningChange_ >= 0.5f) {
      Play("N_Neutral");
    } else {
      Queue("N_Neutral");
    }
    return;
  }
  // A repath needs both a vision graph and a path record.
  if (GetVisionGraph() != nullptr && path != nullptr && (path->waypoints.empty() || repathTimer_ > kRepathTime)) {
    Repath();
  }
  SteerAlongPath(dt);
}

// A target in another cell is reached through the connection between the
// two cells, then straight on.
void AIPlayerFPS::Repath() {
  repathTimer_ = 0;
  // This dereferences path_ without a check and relies on FollowStep calling it only with a path
  // record present.
  PathRecord& path = *path_.Get();
  Object* target = run_.target.Get();
  const Vector3 start = GetPositionWS() + kEyeLift;
  Vector3 goal = targetPosition_ + kEyeLift;
  Space* connection = nullptr;
  // For a target in another cell, the graph path leads to the connection, and the target's own
  // point is appended as a last waypoint of radius kGoalRadius.
  if (target != nullptr && NeedConnection(GetSpace(), target->GetSpace())) {
    connection = GetSpace()->FindConnection(target->GetSpace());
  }
  if (connection != nullptr) goal = connection->GetPositionWS() + kEyeLift;
  GetVisionGraph()->FindPath(start, goal, path);
  if (connection != nullptr) path.waypoints.push_back({targetPosition_ + kEyeLift, kGoalRadius});
  // The gait comes from pathUneven_ as the last SteerAlongPath call left it.
  const char* gait = pathUneven_ ? "N_Forward" : "R_Forward";
  // When noTurning_ is set, the gait starts at once; otherwise it is queued.
  if (noTurning_ != 0) {
    Play(gait);
  } else {
    Queue(gait);
  }
}

void AIPlayerFPS::SteerAlongPath(float dt) {
  PathRecord* path = path_.Get();
  if (path == nullptr || path->waypoints.empty()) return;
  const PathWaypoint& next = path->waypoints.front();
  // A waypoint counts as reached within half its radius, but never less than 1. A radius of 3
  // gives 1.5, and a radius of 1 gives 1.
  const float reach = std::max(0.5f * next.radius, 1.0f);
  const Vector3 eye = GetPositionWS() + kEyeLift;
  TurnAngleTowards(yaw_, Vector3YawFlat(next.position - eye), dt * kPi, nullptr);
  ApplyYaw();
  // pathUneven_ is set to "more than one waypoint left" on every step and is only refined once a
  // waypoint is reached.
  pathUneven_ = path->waypoints.size() > 1;
  if (Vector3Length(eye - next.position) >= reach) return;
  // The height is copied before pop_front, which invalidates the reference to the front waypoint.
  const float removedY = next.position.y;
  path->waypoints.pop_front();
  if (path->waypoints.empty()) return;
  float h = path->waypoints[0].position.y;
  // The next height is the mean of the next two waypoints. For example, a reached y of 0 with next
  // heights of 0.2 and 1.0 gives 0.6, which is more than 0.4, so the path is uneven.
  if (path->waypoints.size() > 1) h = 0.5f * (h + path->waypoints[1].position.y);
  pathUneven_ = std::fabs(h - removedY) > kUnevenStep;
}

}  // namespace tge
