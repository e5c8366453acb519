// The reference text of SkinMesh's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/SkinMesh.h"

namespace tge {
namespace {

// One description shared by the five attack entries (left and right hand, left and right foot,
// head). Only the command id tells them apart.
constexpr const char* kSkinAttackDoc =
    "A mark on the selected animation that AI players read: the animation strikes with this limb.";
// Range text for on/off properties whose default is off. UseAlternative and HasNamePrefix default
// to on, so they write their own range text instead.
constexpr const char* kSkinOffRange = "on or off; default off";

// Each entry pairs a SkinMesh command id with its reference text and, optionally, a range line.
// Entries given only two fields, such as the animation list commands and the rag-doll commands,
// leave the range out. The table holds getters as well as setters, for example
// kGetSkinMeshAnimationList.
constexpr CommandDoc kSkinMeshDocs[] = {
    {SkinMesh::kSetSkinMesh, "The skinned mesh resource drawn (a mesh with its skeleton).", "resource name; default empty"},
    {SkinMesh::kSetSkinMeshMaterial, "Draws the mesh with this material in place of its own."},
    {SkinMesh::kSetExposeBones, "On: the skeleton's bones become Bone children (for attaching objects to a hand, or a rag doll); off deletes them.", kSkinOffRange},
    {SkinMesh::kSetSkinMeshEnablePositionKeys, "On: the animations' position keys move the bones too (not only their turns).", kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationSpeed, "The speed of every animation played.", "factor; default 1"},
    {SkinMesh::kAddSkinMeshAnimation, "Adds an animation resource of that name to the list (a name given twice is kept once)."},
    {SkinMesh::kSetSkinMeshAnimationList, "Selects animation number n (from 0) and plays it, looping."},
    {SkinMesh::kGetSkinMeshAnimationList, "Lists the animations' names (code only)."},
    {SkinMesh::kDeleteSkinMeshAnimation, "Removes the selected animation."},
    {SkinMesh::kSetSkinMeshAnimationFadeIn, "How long the selected animation takes to blend in.", "seconds; default 0.2"},
    {SkinMesh::kSetSkinMeshAnimationFadeOut, "How long it takes to blend out at its end.", "seconds; default 0"},
    {SkinMesh::kSetSkinMeshAnimationChannel, "Kept and saved; the channel is chosen by whoever plays it.", "channel; default 0"},
    {SkinMesh::kSetSkinMeshAnimationBreakCurrent, "On: the selected animation cuts in at once, not after the current one.", kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationUseAlternative, "On: the selected animation may play one of its variants NAME_01 ... instead.", "on or off; default on"},
    {SkinMesh::kSetSkinMeshAnimationNoAITurning, "A mark that AI players read: they do not turn while it plays.", kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationAttackLeftHand, kSkinAttackDoc, kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationAttackRightHand, kSkinAttackDoc, kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationAttackLeftFoot, kSkinAttackDoc, kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationAttackRightFoot, kSkinAttackDoc, kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimationAttackHead, kSkinAttackDoc, kSkinOffRange},
    {SkinMesh::kSetApplyRootMotion, "Off: the root's forward motion is taken out of the animation for the owner to use (a PlayerTP walks by it); on: the animation moves the mesh itself.", kSkinOffRange},
    {SkinMesh::kSetHasNamePrefix, "On: animation names are matched without the part up to the first _ (Man_Walk answers to Walk).", "on or off; default on"},
    {SkinMesh::kSetSkinMeshShowKeyPosition, "On: the skeleton is shown in its rest pose.", kSkinOffRange},
    {SkinMesh::kSetSkinMeshAnimation, "Plays the animation of that name now, blending from the current one."},
    {SkinMesh::kSetSkinMeshNextAnimation,
     "Queues the animation of that name to start when the one playing reaches its end (it then loops until "
     "another is queued). On a skin playing nothing it waits for one: queue it, then play the first with "
     "SetSkinMeshAnimation."},
    {SkinMesh::kSetSkinMeshAnimate, "On: the animations advance; off (the default) holds the pose: turn it on for a SkinMesh a script plays.", kSkinOffRange},
    {SkinMesh::kSetSkinMeshSubsetActive, "Shows or hides a named part (subset) of the mesh."},
    {SkinMesh::kStartSkinMeshRagDoll, "Hands the bones to physics for five seconds: the body falls as a rag doll (needs ExposeBones)."},
    {SkinMesh::kStopSkinMeshRagDoll, "Takes the bones back from physics."},
    {SkinMesh::kSetDefaultRagDollValues, "Gives the bones the default rag-doll settings."},
};

// Designated initializers must follow the order in which TypeDoc declares its fields. Fields left
// unnamed take their default member initializers or are value-initialized. The commands field
// points at the table above, so both reach the registry together.
constexpr TypeDoc kSkinMeshType = {
    .classId = kClassSkinMesh,
    .baseClassId = kClassObject,
    .about = "A skinned mesh posed by keyframe animations: it holds a list of named animations, plays them with "
             "blending, loops them and moves on to a queued next animation or a random variant. Characters (PlayerTP, "
             "AI players, the horse) drive theirs by name; a script plays one with SetSkinMeshAnimation.",
    .initialize = "Nothing.",
    .events = "None; an owner that listens (a PlayerTP) is told as each animation starts.",
    .commands = kSkinMeshDocs,
};

}  // namespace

// All the text sits in this file's unnamed namespace, so this function is the only way it reaches
// the registry. It passes the type record, and the command table through it, to Describe.
void DescribeSkinMesh() { BuildCommandRegistry().Describe(kSkinMeshType); }

}  // namespace tge
