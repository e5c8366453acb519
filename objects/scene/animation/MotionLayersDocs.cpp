// The reference text of MotionLayers's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/scene/animation/MotionLayers.h"

namespace tge {
namespace {

// Every per-layer getter in the table below uses this text, so each getter's entry points back to
// the setter listed just before it.
constexpr const char* kLayerGet = "The value its Set command above sets, for the selected layer.";

// The table holds each of the 28 CommandId values exactly once, in enum order, with each setter
// placed before its getter. The velocity getters have their own text because a lookup by name
// reaches the setter.
constexpr CommandDoc kMotionLayersDocs[] = {
    {MotionLayers::kSetRotSinOffs, "Selected layer: the phase of its turning waves, per axis."},
    {MotionLayers::kGetRotSinOffs, kLayerGet},
    {MotionLayers::kSetRotSinMul, "Selected layer: how far its waves turn the object, per axis (radians)."},
    {MotionLayers::kGetRotSinMul, kLayerGet},
    {MotionLayers::kSetRotSinFreq, "Selected layer: how fast its turning waves go, per axis."},
    {MotionLayers::kGetRotSinFreq, kLayerGet},
    {MotionLayers::kSetRotRndMul, "Selected layer: how far its noise turns the object, per axis (radians)."},
    {MotionLayers::kGetRotRndMul, kLayerGet},
    {MotionLayers::kSetRotRndFreq, "Selected layer: how fast its turning noise changes, per axis."},
    {MotionLayers::kGetRotRndFreq, kLayerGet},
    {MotionLayers::kSetPosSinOffs, "Selected layer: the phase of its moving waves, per axis."},
    {MotionLayers::kGetPosSinOffs, kLayerGet},
    {MotionLayers::kSetPosSinMul, "Selected layer: how far its waves move the object, per axis (metres)."},
    {MotionLayers::kGetPosSinMul, kLayerGet},
    {MotionLayers::kSetPosSinFreq, "Selected layer: how fast its moving waves go, per axis."},
    {MotionLayers::kGetPosSinFreq, kLayerGet},
    {MotionLayers::kSetPosRndMul, "Selected layer: how far its noise moves the object, per axis (metres)."},
    {MotionLayers::kGetPosRndMul, kLayerGet},
    {MotionLayers::kSetPosRndFreq, "Selected layer: how fast its moving noise changes, per axis."},
    {MotionLayers::kGetPosRndFreq, kLayerGet},
    {MotionLayers::kAddLayer, "Adds a layer of waves and noise."},
    {MotionLayers::kDeleteLayer, "Removes the selected layer."},
    {MotionLayers::kGetLayerList, "Lists the layers (code only)."},
    {MotionLayers::kSetLayerList, "Selects layer number n (from 0)."},
    {MotionLayers::kSetPosVelocity, "A steady movement added each second (metres per second per axis)."},
    {MotionLayers::kGetPosVelocity, "The steady movement (by id only: the name finds the setter)."},
    {MotionLayers::kSetRotVelocity, "A steady spin (radians per second about each axis)."},
    {MotionLayers::kGetRotVelocity, "The steady spin (by id only: the name finds the setter)."},
};

// This record gives the registry the class id, the base class and the prose. Its commands field
// points at the table above, so the registry reads the per-command texts from that array.
constexpr TypeDoc kMotionLayersType = {
    .classId = kClassMotionLayers,
    .baseClassId = kClassObject,
    .about = "Moves its own transform by itself, and so its children: a steady movement and spin plus layers of "
             "sine waves and smooth noise on the position and the turn (a bobbing buoy, a swaying lamp). Its time "
             "runs with its action value; starting it begins again.",
    .initialize = "Gives it its own transform.",
    .events = "None.",
    .commands = kMotionLayersDocs,
};

}  // namespace

// Only the registry that BuildCommandRegistry returns receives the description. Nothing else in
// this file uses kMotionLayersType.
void DescribeMotionLayers() { BuildCommandRegistry().Describe(kMotionLayersType); }

}  // namespace tge
