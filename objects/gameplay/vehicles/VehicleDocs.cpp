// The reference text of Vehicle's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/vehicles/Vehicle.h"

namespace tge {
namespace {

// One entry per property or command, keyed by its setter's id; the getter ids of
// Vehicle::CommandId have no entry, and the last two entries give no third field of range or unit.
// The numbers in these texts restate the constants and formulas of VehicleDriving.cpp (200, 400,
// 10), so changing one there leaves its text stale. Traced through DriveWheels: brake 1 with
// BrakeForceMul 1 and WheelBrakeMul 1 gives a brake term of 1, so the wheel's target speed is (1 -
// 1) × drive = 0, held with a force of 1. SteeringTarget aims 0.05 inside each stop, so stops of
// -0.5 and 0.5 let a steering of 1 reach only 0.45.
constexpr CommandDoc kVehicleDocs[] = {
    {Vehicle::kSetVehicleType, "Builds the vehicle's tree (values below): a chassis box of ChassiDimesion with the mesh ChassiMesh, and its wheels with the mesh CreateWheelMesh; set those first, and set it once.", "1 to 3; default 0 (none)"},
    {Vehicle::kSetVehicleInputDevice, "Which keys drive it (values below): player 0's keys as its actions read them. 256 and 257 drive it with or without a rider and set the steering and throttle every frame, so SetVehicleMovement and SetVehicleSteering last only a frame under them (SetVehicleBreak stays); 0 reads the keys only while a PlayerTP rides it (under PlayerPosition, with a Camera there), and without one leaves the steering, throttle and brake as scripts set them. A value above 257 clears the steering and the throttle at every frame, so no key drives it, and is said.", "0 to 257 (any value below 256 reads as 0, then 256 or 257); default 0"},
    {Vehicle::kSetModifyWheels, "Edits the wheels: 0 adds one (at the selected one), 1 removes the selected one; reads back VehicleType.", "0 or 1"},
    {Vehicle::kSetSteeringVelocityMul, "How fast the steered wheels turn to the steering's angle: their turning speed is the angle still to go times this.", "per second; default 1"},
    {Vehicle::kSetSteeringForceMul, "The steering motor's strength: its largest torque is 200 times this.", "factor of 200 newton metres; default 0.1"},
    {Vehicle::kSetEngineVelocityMul, "The wheels' turning speed at full throttle: throttle times this times the wheel's WheelEngineMul, in radians a second; the car's speed is that times the wheel radius (3 with wheels of radius 0.3 makes 0.9 metres a second).", "radians per second; default 1"},
    {Vehicle::kSetEngineForceMul, "The engine's strength: while the throttle is open each driven wheel's motor gives up to 400 times this; with the throttle closed and no brake the wheels roll against 10.", "factor of 400 newton metres; default 0.1"},
    {Vehicle::kSetBrakeForceMul, "The brake's strength: a wheel's motor holds with brake times this times WheelBrakeMul, and the driving falls by that much (a brake of 1 stops it).", "newton metres per unit of brake; default 1"},
    {Vehicle::kSetHandbrakeForceMul, "The hand brake's strength, as BrakeForceMul; it holds only wheels whose WheelHandbrakeMul is set (the built layouts set none).", "newton metres per unit of hand brake; default 1"},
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
    {Vehicle::kSetCreateWheelMesh, "The wheels' mesh given when the tree is built. The top of its box (its largest y) is the wheels' radius; without the mesh, or with a box of no height, they are 0.3.", "resource name; default empty"},
    {Vehicle::kSetChassiDimesion, "The chassis box's width, height and length when the tree is built.", "metres; default 1.5, 0.7, 2.5"},
    {Vehicle::kSetVehicleMovement, "Sets the throttle (from -1 back to 1 forward) for scripts or an AI; kept until set again under input device 0 with no rider. A value outside -1 to 1 is kept as it is (7 turns the wheels seven times as fast as full) and said.", "-1 to 1"},
    {Vehicle::kSetVehicleSteering, "Sets the steering (from -1 left to 1 right): the steered wheels turn towards that many radians, within their stops (0.5 either way as built). A value outside -1 to 1 is kept as it is (the wheels stop at their WheelLoStop and WheelHiStop) and said.", "-1 to 1"},
    {Vehicle::kSetVehicleBreak, "Sets the brake: 0 none, 1 holds the wheels with BrakeForceMul (the keys' brake under device 0 is 1000)."},
    {Vehicle::kSetVehicleHandbreak, "Sets the hand brake (see HandbrakeForceMul)."},
};

// Extra rows that name single values of a command, keyed by the same setter ids as kVehicleDocs,
// with the value written as text; a command may have several rows, kept together and in ascending
// order. ReadInput tests the device only as inputDevice_ >= kFirstDigitalScheme, so the scheme for
// each value at or above that threshold is chosen inside ApplyDigitalScheme; below it, input is
// read only while FindRiderCamera finds a camera.
constexpr ValueDoc kVehicleValues[] = {
    {Vehicle::kSetVehicleType, "1", "four wheels"},
    {Vehicle::kSetVehicleType, "2", "six wheels"},
    {Vehicle::kSetVehicleType, "3", "no wheels (a chassis to fit by hand)"},
    {Vehicle::kSetVehicleInputDevice, "0", "with a rider only: W and S drive (the throttle is 20 times the frame's seconds, a third at 60 frames a second), A and D steer (to full lock in 1/4 s, back to straight when let go), Space brakes hard"},
    {Vehicle::kSetVehicleInputDevice, "256", "with or without a rider: W full throttle, S half throttle back, A and D full lock; no brake"},
    {Vehicle::kSetVehicleInputDevice, "257", "with or without a rider: Up full throttle, Down half throttle back, Left and Right full lock; no brake"},
};

constexpr TypeDoc kVehicleType = {
    .classId = kClassVehicle,
    .baseClassId = kClassObject,
    .about = "A wheeled physics vehicle: a rigid chassis with a hinge-2 joint and a Wheel body per wheel, driven by "
             "the joints' motors, so its World's physics must run. A PlayerTP rides it through its child "
             "PlayerPosition (PlayerTPEnterTransport); while ridden it steers the rider's camera with the mouse. "
             "Player 0's left mouse button fires its first Weapon child under any input device, ridden or not. A "
             "follow Camera child named VehicleCamera is a chase camera it steers the same way. Collision: the chassis "
             "(two boxes, the body and a cabin on it) has category bits 1 and collision bits 0; each wheel is a sphere "
             "of category bits 3 and collision bits 2, so ground and walls of collision bits 1 hold both, and a "
             "Trigger's sensor (collision bits 2) sees the wheels and not the chassis. Its child Sound VehicleSpeaker "
             "plays entries by their exact names: EngineLoop loops from the first open throttle (EngineStart plays "
             "once then), its pitch 1 + 0.04 x speed + 0.5 x |throttle| while the car moves faster than 0.2 metres a "
             "second (speed over the ground in metres a second), else 1; Tires loops while it moves and is heard above "
             "1 metre a second, its pitch 1 + 0.1 x speed; Crash plays when the chassis sinks more than 0.02 into "
             "what it hits, louder the deeper, and Crash2 past 0.08. Its ParticleSystems PS and PS2 are the "
             "exhaust, their rate times the engine's pitch.",
    .initialize = "Nothing: VehicleType builds the tree.",
    .events = "None.",
    .commands = kVehicleDocs,
    .values = kVehicleValues,
};

}  // namespace

// The tables sit in an unnamed namespace, so this function is the only way they leave this file;
// it hands the whole TypeDoc to the registry that BuildCommandRegistry returns.
void DescribeVehicle() { BuildCommandRegistry().Describe(kVehicleType); }

}  // namespace tge
