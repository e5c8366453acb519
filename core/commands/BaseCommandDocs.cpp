// The reference text of the base block (ids 0 to 249), which every object
// answers: one table per group, in the order of the command tables of this
// folder. tools/tge_command_doc writes docs/COMMANDS.md from it.
#include "core/ClassIds.h"
#include "core/CommandDoc.h"
#include "core/CommandRegistry.h"
#include "core/commands/BaseCommandTable.h"

namespace tge {
namespace {

constexpr const char* kFlagOff = "on or off; default off";
constexpr const char* kFlagOn = "on or off; default on";

constexpr CommandDoc kIdentityDocs[] = {
    {1, "The object's name, by which scripts and paths find it; an object with global script access is found under its new name.", "text; default empty"},
    {3, "Renames the object (a name of up to 127 characters)."},
    {4, "Whether the object takes part: an inactive object and its subtree are not drawn, updated, started or sent events.", kFlagOn},
    {6, "Whether a saved game keeps this object (with its subtree) when it collects what to save.", kFlagOff},
    {8, "Marks the object for network play; this engine has no network play, so it is only kept and saved.", kFlagOff},
    {10, "The object's class id (see the type table)."},
    {13, "On: the object moves with its parent (its position, scale and rotation are relative to the parent's). Off: it keeps a transform of its own; rigid bodies, triggers and players turn it off.", kFlagOn},
    {15, "On: the object's position, scale and rotation are in world space, whatever its parent does.", kFlagOff},
    {17, "Where the object is, relative to its parent (in world space with WSOrientation); setting it moves its rigid body too. On a window, sprite or text: x and y in pixels from the top left, z the screen depth.", "metres (pixels on screen); default 0, 0, 0"},
    {19, "The object's size on x, y and z (1, 1, 1 is its own size).", "factor per axis; default 1, 1, 1"},
    {21, "How the object is turned, relative to its parent.", "quaternion; default 0, 0, 0, 1 (unturned)"},
    {23, "Moves the object by an offset."},
    {24, "Adds to the object's scale."},
    {25, "Turns the object so its +z axis faces a point in world space."},
    {26, "Turns the object so its +z axis faces another object; nothing when there is none."},
    {27, "Gives the object the world position, scale and rotation of another object."},
    {28, "Sets the scale on x only."},
    {29, "Sets the scale on y only."},
    {30, "Sets the scale on z only."},
    {31, "Sets the position's x only."},
    {32, "Sets the position's y only."},
    {33, "Sets the position's z only."},
    {34, "Sets the turn about x (pitch, radians), keeping the turns about y and z."},
    {35, "Sets the turn about y (yaw, radians), keeping the turns about x and z."},
    {36, "Sets the turn about z (roll, radians), keeping the turns about x and y."},
    {37, "Lines up the started children along x, step apart: the first at 0, the next at step, and so on (a row of menu entries)."},
    {38, "Lines up the started children along y, step apart."},
    {39, "Lines up the started children along z, step apart."},
    {40, "The object's position in world space."},
    {41, "The object's scale in world space."},
    {42, "The object's rotation in world space."},
    {165, "On: the object keeps stored scripts and runs them on its events. Off frees its scripts.", kFlagOff},
    {167, "Runs the object's stored script of that name now."},
    {168, "Runs the object's stored script of that name with another object as the sender."},
    {169, "Disables the first stored script of that name (it stays in the file but no longer runs)."},
    {170, "On: scripts anywhere reach this object by its name alone (`Lamp.Start();`).", kFlagOff},
    {172, "Deletes the object and its subtree."},
    {173, "Copies the object with its subtree under another object, started and with physics running."},
    {174, "Moves the object with its subtree under another object."},
    {177, "Readies an object a game has just made the way the editor would (geometry, children, script records); it does nothing for a plain Object. Each type's page says what it does there."},
    {181, "Sends the object a command of that name, without arguments, after a number of seconds of World time."},
    {182, "Sends a command of that name, without arguments, to the object and its whole subtree."},
    {183, "Makes a child of a script class name and gives it a name; the class names are the FX_CLSID_SA names below."},
    {184, "1 when the subtree holds an object of that name, else 0."},
    {189, "A notice a trigger sends the player it holds; a plain object does nothing with it."},
    {190, "Raises OnStartGame on the object and passes the command to its children (active objects only)."},
    {191, "Raises OnStartSavedGame on the object and passes the command to its children."},
    {192, "Raises OnPauseGame on the object and passes the command to its children."},
    {193, "Raises OnResumeGame on the object and passes the command to its children."},
    {195, "Copies the object at a path to this object's place (into its Space when the second argument is 1 or the source is not locked in space); the copy raises OnSpawn and this object OnSpawnObject."},
    {206, "Raised by StartGame."},
    {207, "Raised by StartSavedGame."},
    {208, "Raised by PauseGame."},
    {209, "Raised by ResumeGame."},
    {210, "Raised once on every object when the game has loaded its scene and starts."},
    {211, "Raised when the object is linked up for play (the first time it is precalculated)."},
    {212, "Raised on a widget when the pointer comes over it."},
    {213, "Raised on a widget when the pointer leaves it."},
    {214, "Raised on a widget when it is pressed."},
    {215, "Raised on a widget when a press on it is released (a click), and on an Input's events."},
    {216, "Raised on every active World when the exit-to-menu action (Escape) is released."},
    {217, "Raised in a Space's subtree the first time the Space is drawn."},
    {218, "Raised in a Space's subtree when the Space starts being drawn."},
    {219, "Raised in a Space's subtree when the Space stops being drawn."},
    {220, "Raised in a World's subtree when the World starts."},
    {221, "Raised in a World's subtree when the World stops."},
    {222, "Raised on a copy made by SpawnObjectInPlace, with the spawning object as sender."},
    {223, "Raised on an object that spawned a copy, with the copy as sender."},
};

constexpr CommandDoc kLerpDocs[] = {
    {43, "Moves the object smoothly by an offset over a number of seconds; a new Lerp replaces a running one."},
    {44, "Moves the object smoothly to a position over a number of seconds."},
    {45, "Turns the object smoothly to a rotation over a number of seconds."},
    {46, "Scales the object smoothly to a scale over a number of seconds."},
    {47, "Moves the object smoothly to another object's world position over a number of seconds, following it as it moves."},
    {48, "Turns the object smoothly to another object's world rotation over a number of seconds."},
    {49, "Scales the object smoothly to another object's world scale over a number of seconds."},
    {50, "Moves, turns and scales the object smoothly to another object's world transform over a number of seconds."},
    {51, "One step of a position Lerp: the position at a fraction from 0 to 1 between two positions."},
    {52, "One step of a rotation Lerp: the rotation at a fraction from 0 to 1 between two rotations."},
    {53, "One step of a scale Lerp: the scale at a fraction from 0 to 1 between two scales."},
    {54, "One step of a Lerp towards an object (the engine's own)."},
};

constexpr CommandDoc kActionDocs[] = {
    {55, "On: the object keeps action timings (the delays and fade times below) and an action value a type can fade by. Off: start, stop and kill act at once.", kFlagOff},
    {57, "How long a start waits before the object starts.", "seconds; 0 and up, kept within; default 0"},
    {59, "How long the start fades the action value from 0 to 1.", "seconds; 0 and up, kept within; default 0"},
    {61, "How long a stop waits before the object stops.", "seconds; 0 and up, kept within; default 0"},
    {63, "How long the stop fades the action value down to 0.", "seconds; 0 and up, kept within; default 0"},
    {65, "How long a kill waits before the object is killed.", "seconds; 0 and up, kept within; default 0"},
    {67, "How long the kill fades the action value down to 0 before the object is deleted.", "seconds; 0 and up, kept within; default 0"},
    {69, "Sets the action value (0 to 1) while starting."},
    {70, "Sets the action value (0 to 1) while stopping."},
    {71, "Sets the action value (0 to 1) while being killed."},
    {72, "Raised when a start begins, before the start delay."},
    {73, "Raised when a stop begins, before the stop delay."},
    {74, "Raised when a kill begins, before the kill delay."},
    {75, "Raised when the object starts (after the start delay); the start passes to the children."},
    {76, "Raised when the object stops (after the stop delay); the stop passes to the children."},
    {77, "Raised when the object is killed (after the kill delay); the kill passes to the children."},
    {78, "Raised when a start has finished its fade."},
    {79, "Raised when a stop has finished its fade."},
    {80, "Raised when a kill has finished; the object then deletes itself once it has no children."},
    {81, "Starts the object and, unless blocked, its subtree: delay, fade in, events ActionStartPre, ActionStart, ActionStartPost."},
    {82, "Stops the object and, unless blocked, its subtree: delay, fade out, events ActionStopPre, ActionStop, ActionStopPost."},
    {83, "Kills the object and its subtree: delay, fade out, then deletion."},
    {84, "On: a parent's start does not start this object.", kFlagOff},
    {86, "On: a parent's stop does not stop this object.", kFlagOff},
    {88, "On: a parent's kill does not kill this object.", kFlagOff},
    {90, "On: this object's start does not pass to its children.", kFlagOff},
    {92, "On: this object's stop does not pass to its children.", kFlagOff},
    {94, "On: this object's kill does not pass to its children.", kFlagOff},
    {96, "On: the object stops as soon as its start has finished (a one-shot).", kFlagOff},
    {98, "On: the object starts again as soon as its stop has finished (with the flag above, a loop).", kFlagOff},
    {102, "On: a finished kill deletes the object even when it still has children.", kFlagOff},
    {104, "1 while the object is started (objects begin started)."},
};

constexpr CommandDoc kPhysicsDocs[] = {
    {105, "On: the object has a physics record (collision geometry, maybe a body). Off frees it.", kFlagOff},
    {107, "On: starting physics from above skips this object and its subtree.", kFlagOff},
    {109, "Builds the object's collision geometry and body, and its subtree's, in its World."},
    {110, "Releases the object's physics, its subtree's too, keeping where the body had moved it."},
    {111, "On: the object gets a rigid body that falls, collides and is pushed; it then keeps its own transform. Off: its geometry stays still where the object is.", kFlagOff},
    {113, "On: the body's orientation is taken from the current geometry's offset, so the object is drawn without that offset.", kFlagOff},
    {115, "On: the object's geometries go into a collision space of their own, and its descendants are told to share it.", kFlagOff},
    {117, "On: the object's geometries go into its parent's own collision space.", kFlagOff},
    {119, "On: copies the object spawns land in the Space, not under the spawner (players, vehicles and rounds have it).", kFlagOff},
    {121, "Adds a collision geometry (a sphere of radius 1) and makes it the current one; the Geometry properties then set it."},
    {122, "Removes the current geometry."},
    {123, "Which geometry (from 0) the Geometry properties set and read.", "index; default the last one added"},
    {125, "The current geometry's shape (values below); also resets its dimension to the shape's default.", "0 to 3; default 0 (sphere)"},
    {127, "Where the current geometry sits, relative to the object (used with GeometryUseTransform).", "metres; default 0, 0, 0"},
    {129, "How the current geometry is turned, relative to the object (used with GeometryUseTransform).", "default 0, 0, 0, 1 (unturned)"},
    {131, "The current geometry's size: a sphere's radius in x; a box's lengths in x, y, z; a capsule's radius in x and length in y. Negative parts count as 0.", "metres; 0 and up, kept within; default 1, 0, 0"},
    {133, "Which categories the current geometry collides with: two geometries meet when one's collision bits share a bit with the other's category bits.", "32 bits; default 0 (meets nothing)"},
    {135, "The categories the current geometry belongs to (see GeometryCollisionBits and the values below).", "32 bits; default 0"},
    {137, "Which hit effects (sparks, dust) a shot or a footstep on this geometry makes: a mask matched against the effect groups.", "32 bits; default 0"},
    {139, "A material number of the current geometry, kept and saved for a game's own use (wheels set 1).", "0 to 65535; default 0"},
    {141, "On: the geometry's mass is read as a density, so the body's mass grows with its size.", kFlagOn},
    {143, "The current geometry's mass (or density, see GeometryMassByDensity).", "kilograms; above 0, kept within; default 1"},
    {145, "On: the object's type is told of every contact of this geometry (triggers, players and rounds need it).", kFlagOff},
    {147, "On: the geometry only reports contacts and never blocks or pushes (a trigger's sphere).", kFlagOff},
    {149, "On: the geometry sits at GeometryPosition and GeometryRotation on the body; works only on a rigid body.", kFlagOff},
    {151, "The body's speed and direction in world space.", "metres per second; default 0, 0, 0"},
    {153, "The body's spin in world space.", "radians per second about each axis; default 0, 0, 0"},
    {155, "Adds to the body's velocity."},
    {156, "Adds to the body's spin."},
    {157, "Pushes the body with a force in world space for the next step."},
    {158, "Twists the body with a torque in world space for the next step."},
    {159, "Pushes the body with a force in the body's own axes."},
    {160, "Twists the body with a torque in the body's own axes."},
};

constexpr CommandDoc kRecordingDocs[] = {
    {198, "Starts recording the object's movement under a name, ten keys a second."},
    {199, "Ends a recording or stops playing one."},
    {200, "The same as StopObjectRecording."},
    {201, "Plays a paused recording on from where it stopped."},
    {202, "Plays a recording: the one in memory for an empty name, else the file NAME.oan in the data folder."},
    {203, "Writes the recording to NAME.oan in the data folder, under the name it was started or played with."},
    {204, "Adds one key to the recording (the engine's own, code only)."},
    {205, "Plays one frame of the recording (the engine's own, code only)."},
};

constexpr ValueDoc kBaseValues[] = {
    {125, "0", "sphere: radius = dimension x"},
    {125, "1", "box: lengths = dimension x, y, z"},
    {125, "2", "capsule (capped cylinder along its z axis): radius = dimension x, length = dimension y"},
    {125, "3", "plane: an endless flat ground; dimension x, y, z is its normal"},
    {133, "any", "any bit meets the scene's static collision, whose meshes and shapes belong to every category"},
    {133, "0x1", "also blocks camera and line-of-sight rays, which look for this bit"},
    {133, "0x2", "meets the characters' capsules (category 7) and the scene: what players, triggers and wheels use"},
    {133, "0x80000", "a SimObject's default: SimObjects (category 0x80001) meet one another and the scene by it"},
    {135, "0x1", "met by everything whose collision bits hold 1 (props resting on it, most bodies)"},
    {135, "0x7", "the characters' capsules (players and AI players): met by collision bits 1, 2 or 4"},
    {183, "FX_CLSID_SA_BASE", "a plain Object (class 0)"},
    {183, "FX_CLSID_SA_MESH", "a Mesh (2)"},
    {183, "FX_CLSID_SA_LIGHT", "a Light (3)"},
    {183, "FX_CLSID_SA_SPACE", "a Space (8)"},
    {183, "FX_CLSID_SA_FILE", "a File (9)"},
    {183, "FX_CLSID_SA_SKIN_MESH", "a SkinMesh (10)"},
    {183, "FX_CLSID_SA_SPAWN_POINT", "a SpawnPoint (15)"},
    {183, "FX_CLSID_SA_WEAPON", "a Weapon (23)"},
    {183, "FX_CLSID_SA_DOOR", "a Door (37)"},
    {183, "FX_CLSID_SA_PATH", "a VisionGraph (49)"},
};

constexpr TypeDoc kObjectType = {
    .classId = kClassObject,
    .baseClassId = -1,
    .about = "The base of every type: name, flags, transform, stored scripts, the start-stop-kill life (the Action "
             "commands), smooth moves (the Lerp commands), collision geometry and rigid bodies, and movement "
             "recording. A plain Object is also a group: it holds children and moves them with it.",
    .initialize = "Nothing for a plain Object.",
    .events = "None: events are raised on it by the engine (OnEngineStarted), its World, its Space and the widgets; "
              "a stored script runs when an event of its name is raised.",
    .commands = kIdentityDocs,
    .values = kBaseValues,
};

}  // namespace

void DescribeBaseCommands(CommandRegistry& registry) {
  registry.Describe(kObjectType);
  registry.Describe(kLerpDocs);
  registry.Describe(kActionDocs);
  registry.Describe(kPhysicsDocs);
  registry.Describe(kRecordingDocs);
}

}  // namespace tge
