// The reference text of Bone's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/Bone.h"

namespace tge {
namespace {

// Shared by the nine per-axis joint entries below; each of those settings is a Vector3 in Bone, so
// one text covers them all and only the range column differs.
constexpr const char* kBoneJointDoc = "A rag-doll joint setting per axis (x the first, y the second), as SimJoint's.";

// Each row is keyed by the setter id alone; the getter ids and the bone-index pair have no row.
// The third text gives range and default, and the defaults here match Bone's member initialisers,
// e.g. stop ERP 0.4 per axis, CFM 0.00001 per axis, scale 1, 1, 1 and damage factor 1.
constexpr CommandDoc kBoneDocs[] = {
    {Bone::kSetBoneRotationType, "How BoneRotation combines with the animated turn (values below).", "0 to 3; default 0"},
    {Bone::kSetBoneRotation, "The bone's own turn, combined by BoneRotationType.", "quaternion; default 0, 0, 0, 1"},
    {Bone::kSetBoneRotationBlend, "With a blending type, how far the bone turns towards BoneRotation.", "0 to 1; default 0"},
    {Bone::kSetBonePositionType, "How BonePosition combines with the animated place: 0 not at all, 1 added, else blended by BonePositionBlend.", "0 to 2; default 0"},
    {Bone::kSetBonePosition, "The bone's own offset.", "metres; default 0, 0, 0"},
    {Bone::kSetBonePositionBlend, "With blending, how far the bone moves towards BonePosition.", "0 to 1; default 0"},
    {Bone::kSetBoneScaleType, "How BoneScale combines with the animated scale (as BonePositionType).", "0 to 2; default 0"},
    {Bone::kSetBoneScale, "The bone's own scale.", "default 1, 1, 1"},
    {Bone::kSetBoneScaleBlend, "With blending, how far the bone scales towards BoneScale.", "0 to 1; default 0"},
    {Bone::kSetBoneEnableJoint, "On: in a rag doll the bone gets a joint to its parent bone.", "on or off; default off"},
    {Bone::kSetBoneJointType, "The rag-doll joint's kind: 0 hinge, 1 universal, else none.", "0 or 1; default 0"},
    {Bone::kSetBoneJointAxis, "Which of the bone's axes the rag-doll joint turns about.", "0 to 5; default 0"},
    {Bone::kSetBoneJointCFM, kBoneJointDoc, "default 0.00001 each"},
    {Bone::kSetBoneJointLoStop, kBoneJointDoc, "radians; default 0, 0, 0"},
    {Bone::kSetBoneJointHiStop, kBoneJointDoc, "radians; default 0, 0, 0"},
    {Bone::kSetBoneJointStopCFM, kBoneJointDoc, "default 0.00001 each"},
    {Bone::kSetBoneJointStopERP, kBoneJointDoc, "0 to 1; default 0.4 each"},
    {Bone::kSetBoneJointStopBounce, kBoneJointDoc, "0 to 1; default 0"},
    {Bone::kSetBoneJointVelocity, kBoneJointDoc, "radians per second; default 0"},
    {Bone::kSetBoneJointMaxForce, kBoneJointDoc, "default 0"},
    {Bone::kSetBoneJointFudgeFactor, kBoneJointDoc, "default 1 each"},
    {Bone::kSetBoneDamageMul, "Multiplies the damage of a hit on this bone (a head shot).", "factor; default 1"},
    {Bone::kSetBoneEnableDamage, "On: hits are traced to this bone (its body part takes them).", "on or off; default off"},
};

// Value rows name a command id and one of its values. Only BoneRotationType gets rows. The
// position and scale types spell out their values inside their own entries above.
constexpr ValueDoc kBoneValues[] = {
    {Bone::kSetBoneRotationType, "0", "the animation alone"},
    {Bone::kSetBoneRotationType, "1", "the bone's turn, then the animated one"},
    {Bone::kSetBoneRotationType, "2", "the animated turn, then the bone's"},
    {Bone::kSetBoneRotationType, "3", "blended towards the bone's turn by BoneRotationBlend"},
};

// The commands and values fields point at the two arrays above, so a row added to either reaches
// the registry with no other change. The class ids place Bone under Object in the reference.
constexpr TypeDoc kBoneType = {
    .classId = kClassBone,
    .baseClassId = kClassObject,
    .about = "One skeleton bone of a SkinMesh, made as its child when the mesh exposes its bones (ExposeBones): "
             "objects placed under it follow the bone (a sword in a hand), and scripts can turn, move or scale it "
             "over the animation. It also carries the bone's rag-doll joint and damage settings.",
    .initialize = "Nothing.",
    .events = "None.",
    .commands = kBoneDocs,
    .values = kBoneValues,
};

}  // namespace

// Only kBoneType is passed; the command and value rows reach the registry through its fields.
void DescribeBone() { BuildCommandRegistry().Describe(kBoneType); }

}  // namespace tge
