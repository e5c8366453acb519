// The reference text of Vehicle's commands (docs/COMMANDS.md).
#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/CommandRegistry.h"
#include "objects/gameplay/vehicles/Vehicle.h"

namespace tge {
namespace {

constexpr CommandDoc kVehicleDocs[] = {
    {Vehicle::kSetVehicleType, "Builds the vehicle's tree (values below): a chassis box of ChassiDimesion with the mesh ChassiMesh, and its wheels with the mesh CreateWheelMesh; set those first, and set it once.", "1 to 3; default 0 (none)"},
    {Vehicle::kSetVehicleInputDevice, "Which keys drive it (values below); a value above 257 clears the steering and the throttle at every frame, so no key drives it, and is said.", "0 (any value below 256 reads as 0), 256 or 257; default 0"},
    {Vehicle::kSetModifyWheels, "Edits the wheels: 0 adds one (at the selected one), 1 removes the selected one; reads back VehicleType.", "0 or 1"},
    {Vehicle::kSetSteeringVelocityMul, "How fast the steering follows the input.", "factor; default 1"},
    {Vehicle::kSetSteeringForceMul, "How hard the steering turns the wheels.", "factor; default 0.1"},
    {Vehicle::kSetEngineVelocityMul, "The wheels' speed per unit of throttle.", "factor; default 1"},
    {Vehicle::kSetEngineForceMul, "How hard the engine drives the wheels.", "factor; default 0.1"},
    {Vehicle::kSetBrakeForceMul, "How hard the brake holds.", "factor; default 1"},
    {Vehicle::kSetHandbrakeForceMul, "How hard the hand brake holds.", "factor; default 1"},
    {Vehicle::kSetWheelList, "The wheel the Wheel properties set and read; reading it lists the wheels (code only).", "index from 0; default -1 (none)"},
    {Vehicle::kSetWheelName, "The selected wheel's name (the name of its JointHinge2 child).", "text; default Wheel_N"},
    {Vehicle::kSetWheelPosition, "Where the selected wheel sits on the chassis (when the tree is built).", "metres; default 0, 0, 0"},
    {Vehicle::kSetWheelSteeringMul, "How much the selected wheel steers; 0 it does not.", "factor; default 1"},
    {Vehicle::kSetWheelEngineMul, "How much the engine drives the selected wheel; the sign gives its turning sense.", "factor; default 1"},
    {Vehicle::kSetWheelBrakeMul, "How much the brake holds the selected wheel.", "factor; default 1"},
    {Vehicle::kSetWheelHandbrakeMul, "How much the hand brake holds the selected wheel.", "factor; default 0"},
    {Vehicle::kSetWheelLoStop, "The selected wheel's lowest steering angle.", "radians; default from the layout"},
    {Vehicle::kSetWheelHiStop, "The selected wheel's highest steering angle.", "radians; default from the layout"},
    {Vehicle::kSetChassiMesh, "The chassis mesh given when the tree is built.", "resource name; default empty"},
    {Vehicle::kSetCreateWheelMesh, "The wheels' mesh given when the tree is built.", "resource name; default empty"},
    {Vehicle::kSetChassiDimesion, "The chassis box's width, height and length when the tree is built.", "metres; default 1.5, 0.7, 2.5"},
    {Vehicle::kSetVehicleMovement, "Sets the throttle (from -1 back to 1 forward) for scripts or an AI. A value outside -1 to 1 is kept as it is (7 turns the wheels seven times as fast as full) and said."},
    {Vehicle::kSetVehicleSteering, "Sets the steering (from -1 left to 1 right). A value outside -1 to 1 is kept as it is (the wheels stop at their WheelLoStop and WheelHiStop) and said."},
    {Vehicle::kSetVehicleBreak, "Sets the brake."},
    {Vehicle::kSetVehicleHandbreak, "Sets the hand brake."},
};

constexpr ValueDoc kVehicleValues[] = {
    {Vehicle::kSetVehicleType, "1", "four wheels"},
    {Vehicle::kSetVehicleType, "2", "six wheels"},
    {Vehicle::kSetVehicleType, "3", "no wheels (a chassis to fit by hand)"},
    {Vehicle::kSetVehicleInputDevice, "0", "W and S drive, A and D steer smoothly, Space brakes, the left button fires its Weapon"},
    {Vehicle::kSetVehicleInputDevice, "256", "W, A, S, D at full strength"},
    {Vehicle::kSetVehicleInputDevice, "257", "the arrows at full strength"},
};

constexpr TypeDoc kVehicleType = {
    .classId = kClassVehicle,
    .baseClassId = kClassObject,
    .about = "A wheeled physics vehicle: a rigid chassis with a hinge-2 joint and a Wheel body per wheel, driven by "
             "the joints' motors, so the World's physics must run. A PlayerTP rides it through its child "
             "PlayerPosition (PlayerTPEnterTransport); while ridden it reads the keys and steers the rider's camera. "
             "Its child Sound VehicleSpeaker plays EngineLoop, EngineStart, Crash, Crash2 and Tires; its "
             "ParticleSystems PS and PS2 are the exhaust.",
    .initialize = "Nothing: VehicleType builds the tree.",
    .events = "None.",
    .commands = kVehicleDocs,
    .values = kVehicleValues,
};

}  // namespace

void DescribeVehicle() { BuildCommandRegistry().Describe(kVehicleType); }

}  // namespace tge
