// The reference text of the base block (ids 0 to 249), which every object
// answers: one table per group, in the order of the command tables of this
// folder. tools/tge_command_doc writes docs/COMMANDS.md from it.
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/commands/BaseCommandTable.h"

namespace tge {
namespace {

// A CommandDoc's third field is the range and default of a setting the object keeps. Commands that
// act once, read a value or name an event are written with two fields. kFlagOff and kFlagOn are
// that field for the on/off settings, so the same wording appears in the identity, action and
// physics tables.
constexpr const char* kFlagOff = "on or off; default off";
// Exactly three rows take it: Active and InheritOrientation here, and GeometryMassByDensity in the
// physics table. Every other on/off row in these tables uses kFlagOff.
constexpr const char* kFlagOn = "on or off; default on";

// The commands and events outside the Lerp, Action, physics and recording groups: naming,
// activity, transform, stored scripts, tree edits, spawning and the game-wide notices. Event ids
// (kEventOn...) share the table with the commands, so StartGame's row and OnStartGame's row sit in
// one group, and an event's text names what raises it. This is the only table kObjectType passes
// as its commands; the other groups reach the registry through their own Describe calls in
// DescribeBaseCommands. Rows with a default (Name, Position, Scale, Rotation) carry a range field,
// while Get, Add and one-off rows do not.
constexpr CommandDoc kIdentityDocs[] = {
    {kCommandSetName, "The object's name, by which scripts and paths find it; an object with global script access is found under its new name. A script's name that a sibling already has is given, and said: a path finds only the first of them.", "text; default empty"},
    {kCommandSetNameSZ, "Renames the object (a name of up to 127 characters)."},
    {kCommandSetActive, "Whether the object takes part: an inactive object and its subtree are not drawn, updated, started or sent events. An object inactive when its tree starts (written inactive in a level) stays unstarted: making it active later raises no OnPrecalculate, links up nothing below it (a Trigger there never raises OnTriggerCollision) and builds no physics, which is said once. Keep such an object inactive as a template and place copies of it with Copy or SpawnObjectInPlace (each copy is started and its physics built), or write it active. Widgets are the exception: a Window, Button or other widget but a Text or Sprite starts the tree above it when first drawn or given the focus.", kFlagOn},
    {kCommandSetSaveGameEnable, "Whether a saved game keeps this object (with its subtree) when it collects what to save.", kFlagOff},
    {kCommandSetNetworkEnable, "Marks the object for network play; this engine has no network play, so it is only kept and saved.", kFlagOff},
    {kCommandGetClassID, "The object's class id (see the type table)."},
    {kCommandSetInheritOrientation, "On: the object moves with its parent (its position, scale and rotation are relative to the parent's). Off: it keeps a transform of its own; rigid bodies, triggers and players turn it off.", kFlagOn},
    {kCommandSetWSOrientation, "On: the object's position, scale and rotation are in world space, whatever its parent does.", kFlagOff},
    {kCommandSetPosition, "Where the object is, relative to its parent (in world space with WSOrientation); setting it moves its rigid body too. On a window, sprite or text: x and y in pixels from the top left, z the screen depth.", "metres (pixels on screen); default 0, 0, 0"},
    {kCommandSetScale, "The object's size on x, y and z (1, 1, 1 is its own size).", "factor per axis; default 1, 1, 1"},
    {kCommandSetRotation, "How the object is turned, relative to its parent.", "quaternion; default 0, 0, 0, 1 (unturned)"},
    {kCommandAddPosition, "Moves the object by an offset."},
    {kCommandAddScale, "Adds to the object's scale."},
    {kCommandLookAt, "Turns the object so its +z axis faces a point in world space."},
    {kCommandLookAtObject, "Turns the object so its +z axis faces another object; nothing when there is none."},
    {kCommandSetOrientationByObject, "Gives the object the world position, scale and rotation of another object."},
    {kCommandSetScaleX, "Sets the scale on x only."},
    {kCommandSetScaleY, "Sets the scale on y only."},
    {kCommandSetScaleZ, "Sets the scale on z only."},
    {kCommandSetPositionX, "Sets the position's x only."},
    {kCommandSetPositionY, "Sets the position's y only."},
    {kCommandSetPositionZ, "Sets the position's z only."},
    {kCommandSetRotationX, "Sets the turn about x (pitch, radians), keeping the turns about y and z."},
    {kCommandSetRotationY, "Sets the turn about y (yaw, radians), keeping the turns about x and z."},
    {kCommandSetRotationZ, "Sets the turn about z (roll, radians), keeping the turns about x and y."},
    {kCommandAlignChildTransformX, "Lines up the started children along x, step apart: the first at 0, the next at step, and so on (a row of menu entries)."},
    {kCommandAlignChildTransformY, "Lines up the started children along y, step apart."},
    {kCommandAlignChildTransformZ, "Lines up the started children along z, step apart."},
    {kCommandGetPositionWS, "The object's position in world space."},
    {kCommandGetScaleWS, "The object's scale in world space."},
    {kCommandGetRotationWS, "The object's rotation in world space."},
    {kCommandSetUseScript, "On: the object keeps stored scripts and runs them on its events. Off frees its scripts.", kFlagOff},
    {kCommandRunScript, "Runs the object's stored script of that name now."},
    {kCommandRunScriptEx, "Runs the object's stored script of that name with another object as the sender."},
    {kCommandDeleteScript, "Disables the first stored script of that name (it stays in the file but no longer runs)."},
    {kCommandSetGlobalScriptAccess, "On: scripts anywhere reach this object by its name alone (`Lamp.Start();`).", kFlagOff},
    {kCommandDelete, "Deletes the object and its subtree."},
    {kCommandCopy, "Copies the object with its subtree under another object, started and with physics running."},
    {kCommandMove, "Moves the object with its subtree under another object."},
    {kCommandInitializeNewObject, "Readies an object a game has just made the way the editor would (geometry, children, script records); it does nothing for a plain Object. Each type's page says what it does there."},
    {kCommandTimerCommand, "Sends the object a command of that name, without arguments, after a number of seconds of World time."},
    {kCommandSendRecursiveCommand, "Sends a command of that name, without arguments, to the object and its whole subtree."},
    {kCommandCreateObject, "Makes a child of a script class name and gives it a name; the class names are the FX_CLSID_SA names below. A second child of a name already there is made, and said: a path finds only the first."},
    {kCommandFindObject, "1 when the subtree holds an object of that name, else 0."},
    {kCommandPlayerTriggerNotify, "A notice a trigger sends the player it holds; a plain object does nothing with it."},
    {kCommandStartGame, "Raises OnStartGame on the object and passes the command to its children (active objects only)."},
    {kCommandStartSavedGame, "Raises OnStartSavedGame on the object and passes the command to its children."},
    {kCommandPauseGame, "Raises OnPauseGame on the object and passes the command to its children."},
    {kCommandResumeGame, "Raises OnResumeGame on the object and passes the command to its children."},
    {kCommandSpawnObjectInPlace, "Copies the object at a path to this object's place (into its Space when the second argument is 1 or the source is not locked in space); the copy raises OnSpawn and this object OnSpawnObject."},
    {kEventOnStartGame, "Raised by StartGame."},
    {kEventOnStartSavedGame, "Raised by StartSavedGame."},
    {kEventOnPauseGame, "Raised by PauseGame."},
    {kEventOnResumeGame, "Raised by ResumeGame."},
    {kEventOnEngineStarted, "Raised once on every object when the game has loaded its scene and starts."},
    {kEventOnPrecalculate, "Raised when the object is linked up for play (the first time it is precalculated)."},
    {kEventOnInputOver, "Raised on a widget when the pointer comes over it."},
    {kEventOnInputOut, "Raised on a widget when the pointer leaves it."},
    {kEventOnInputDown, "Raised on a widget when it is pressed."},
    {kEventOnInputUp, "Raised on a widget when a press on it is released (a click), and on an Input's events."},
    {kEventOnInputExitToMenu, "Raised on every active World when the exit-to-menu action (Escape) is released."},
    {kEventOnFirstTimeDrawn, "Raised in a Space's subtree the first time the Space is drawn."},
    {kEventOnStartDraw, "Raised in a Space's subtree when the Space starts being drawn."},
    {kEventOnStopDraw, "Raised in a Space's subtree when the Space stops being drawn."},
    {kEventOnStartWorld, "Raised in a World's subtree when the World starts."},
    {kEventOnStopWorld, "Raised in a World's subtree when the World stops."},
    {kEventOnSpawn, "Raised on a copy made by SpawnObjectInPlace, with the spawning object as sender."},
    {kEventOnSpawnObject, "Raised on an object that spawned a copy, with the copy as sender."},
};

// The timed moves. The LerpTo rows start a move, and a new one replaces a running one. The four
// rows without To are, by their own text, single steps that take a fraction from 0 to 1, for
// example LerpPosition at 0.5 gives the point halfway between its two positions. None of these
// rows keeps a setting, so none has a range field.
constexpr CommandDoc kLerpDocs[] = {
    {kCommandLerpToRelativePosition, "Moves the object smoothly by an offset over a number of seconds; a new Lerp replaces a running one."},
    {kCommandLerpToPosition, "Moves the object smoothly to a position over a number of seconds."},
    {kCommandLerpToRotation, "Turns the object smoothly to a rotation over a number of seconds."},
    {kCommandLerpToScale, "Scales the object smoothly to a scale over a number of seconds."},
    {kCommandLerpToPositionByObject, "Moves the object smoothly to another object's world position over a number of seconds, following it as it moves."},
    {kCommandLerpToRotationByObject, "Turns the object smoothly to another object's world rotation over a number of seconds."},
    {kCommandLerpToScaleByObject, "Scales the object smoothly to another object's world scale over a number of seconds."},
    {kCommandLerpToOrientationByObject, "Moves, turns and scales the object smoothly to another object's world transform over a number of seconds."},
    {kCommandLerpPosition, "One step of a position Lerp: the position at a fraction from 0 to 1 between two positions."},
    {kCommandLerpRotation, "One step of a rotation Lerp: the rotation at a fraction from 0 to 1 between two rotations."},
    {kCommandLerpScale, "One step of a scale Lerp: the scale at a fraction from 0 to 1 between two scales."},
    {kCommandLerpOrientationByObject, "One step of a Lerp towards an object (the engine's own)."},
};

// These timings drive Object's Action steps. For example, a start with delay 1 and time 2 posts
// ActionStartStep after 1 second. That step fades the value to 1 over 2 seconds and posts
// ActionStartPost 2.05 seconds later, the extra 0.05 being kPostMargin. With both OnPost flags on,
// ActionStopPost begins the next cycle. ForceDeleteOnKillPost matches ActionKillPost's test: the
// object is deleted when it has no children or when that flag is set. Only the six timings carry a
// numeric range; the Pre, Step and Post rows are the ids each step raises as an event.
constexpr CommandDoc kActionDocs[] = {
    {kCommandSetUseAction, "On: the object keeps action timings (the delays and fade times below) and an action value a type can fade by. Off: start, stop and kill act at once.", kFlagOff},
    {kCommandSetActionStartDelay, "How long a start waits before the object starts.", "seconds; 0 and up, kept within; default 0"},
    {kCommandSetActionStartTime, "How long the start fades the action value from 0 to 1.", "seconds; 0 and up, kept within; default 0"},
    {kCommandSetActionStopDelay, "How long a stop waits before the object stops.", "seconds; 0 and up, kept within; default 0"},
    {kCommandSetActionStopTime, "How long the stop fades the action value down to 0.", "seconds; 0 and up, kept within; default 0"},
    {kCommandSetActionKillDelay, "How long a kill waits before the object is killed.", "seconds; 0 and up, kept within; default 0"},
    {kCommandSetActionKillTime, "How long the kill fades the action value down to 0 before the object is deleted.", "seconds; 0 and up, kept within; default 0"},
    {kCommandActionStartValue, "Sets the action value (0 to 1) while starting."},
    {kCommandActionStopValue, "Sets the action value (0 to 1) while stopping."},
    {kCommandActionKillValue, "Sets the action value (0 to 1) while being killed."},
    {kCommandActionStartPre, "Raised when a start begins, before the start delay."},
    {kCommandActionStopPre, "Raised when a stop begins, before the stop delay."},
    {kCommandActionKillPre, "Raised when a kill begins, before the kill delay."},
    {kCommandActionStartStep, "Raised when the object starts (after the start delay); the start passes to the children."},
    {kCommandActionStopStep, "Raised when the object stops (after the stop delay); the stop passes to the children."},
    {kCommandActionKillStep, "Raised when the object is killed (after the kill delay); the kill passes to the children."},
    {kCommandActionStartPost, "Raised when a start has finished its fade."},
    {kCommandActionStopPost, "Raised when a stop has finished its fade."},
    {kCommandActionKillPost, "Raised when a kill has finished; the object then deletes itself once it has no children."},
    {kCommandActionStart, "Starts the object and, unless blocked, its subtree: delay, fade in, events ActionStartPre, ActionStart, ActionStartPost."},
    {kCommandActionStop, "Stops the object and, unless blocked, its subtree: delay, fade out, events ActionStopPre, ActionStop, ActionStopPost."},
    {kCommandActionKill, "Kills the object and its subtree: delay, fade out, then deletion."},
    {kCommandSetActionBlockStartFromParent, "On: a parent's start does not start this object.", kFlagOff},
    {kCommandSetActionBlockStopFromParent, "On: a parent's stop does not stop this object.", kFlagOff},
    {kCommandSetActionBlockKillFromParent, "On: a parent's kill does not kill this object.", kFlagOff},
    {kCommandSetActionBlockStartToChildren, "On: this object's start does not pass to its children.", kFlagOff},
    {kCommandSetActionBlockStopToChildren, "On: this object's stop does not pass to its children.", kFlagOff},
    {kCommandSetActionBlockKillToChildren, "On: this object's kill does not pass to its children.", kFlagOff},
    {kCommandSetActionStopPreOnStartPost, "On: the object stops as soon as its start has finished (a one-shot).", kFlagOff},
    {kCommandSetActionStartPreOnStopPost, "On: the object starts again as soon as its stop has finished (with the flag above, a loop).", kFlagOff},
    {kCommandSetActionForceDeleteOnKillPost, "On: a finished kill deletes the object even when it still has children.", kFlagOff},
    {kCommandGetActionStarted, "1 while the object is started (objects begin started)."},
};

// The physics record's settings. The Geometry rows act on the current geometry, the one
// GeometryList picks or the last one AddGeometry made, so a script adds a geometry before it sets
// that geometry's properties. Setting GeometryType resets the dimension, so the dimension is set
// after the type. For example, a capsule of radius 0.5 and length 2 is type 2, then dimension 0.5,
// 2, 0. Of the velocity, force and torque rows, only the two Set rows carry a range field; the Add
// rows change the body once.
constexpr CommandDoc kPhysicsDocs[] = {
    {kCommandSetUsePhysics, "On: the object has a physics record (collision geometry, maybe a body). Off frees it.", kFlagOff},
    {kCommandSetBlockStartPhysics, "On: starting physics from above skips this object and its subtree.", kFlagOff},
    {kCommandScriptStartPhysics, "Builds the object's collision geometry and body, and its subtree's, in its World; nothing on an inactive object or below an inactive child. It builds the physics only: on an object that was inactive when its tree started it does not do the rest of the start (see Active). A copy from an ObjectPool has no physics until its start script calls this."},
    {kCommandScriptStopPhysics, "Releases the object's physics, its subtree's too, keeping where the body had moved it."},
    {kCommandSetEnableRigidBody, "On: the object gets a rigid body that falls, collides and is pushed; it then keeps its own transform. Off: its geometry stays still where the object is.", kFlagOff},
    {kCommandSetRigidBodyUseGeomOrien, "On: the body's orientation is taken from the current geometry's offset, so the object is drawn without that offset.", kFlagOff},
    {kCommandSetEnableLocalSpace, "On: the object's geometries go into a collision space of their own, and its descendants are told to share it.", kFlagOff},
    {kCommandSetInheritLocalSpace, "On: the object's geometries go into its parent's own collision space.", kFlagOff},
    {kCommandSetNotLockedInSpace, "On: copies the object spawns land in the Space, not under the spawner (players, vehicles and rounds have it).", kFlagOff},
    {kCommandAddGeometry, "Adds a collision geometry (a sphere of radius 1) and makes it the current one; the Geometry properties then set it."},
    {kCommandDeleteGeometry, "Removes the current geometry."},
    {kCommandSetGeometryList, "Which geometry (from 0) the Geometry properties set and read.", "index; default the last one added"},
    {kCommandSetGeometryType, "The current geometry's shape (values below); also resets its dimension to the shape's default.", "0 to 3; default 0 (sphere)"},
    {kCommandSetGeometryPosition, "Where the current geometry sits, relative to the object (used with GeometryUseTransform).", "metres; default 0, 0, 0"},
    {kCommandSetGeometryRotation, "How the current geometry is turned, relative to the object (used with GeometryUseTransform).", "default 0, 0, 0, 1 (unturned)"},
    {kCommandSetGeometryDimension, "The current geometry's size: a sphere's radius in x; a box's lengths in x, y, z; a capsule's radius in x and length in y. Negative parts count as 0.", "metres; 0 and up, kept within; default 1, 0, 0"},
    {kCommandSetGeometryCollisionBits, "Which categories the current geometry collides with: two geometries meet when one's collision bits share a bit with the other's category bits.", "32 bits; default 0 (meets nothing)"},
    {kCommandSetGeometryCategoryBits, "The categories the current geometry belongs to (see GeometryCollisionBits and the values below).", "32 bits; default 0"},
    {kCommandSetGeometryHitEffect, "Which hit effects (sparks, dust) a shot or a footstep on this geometry makes: a mask matched against the effect groups.", "32 bits; default 0"},
    {kCommandSetGeometryMaterial, "A material number of the current geometry, kept and saved for a game's own use (wheels set 1).", "0 to 65535; default 0"},
    {kCommandSetGeometryMassByDensity, "On: the geometry's mass is read as a density, so the body's mass grows with its size.", kFlagOn},
    {kCommandSetGeometryMass, "The current geometry's mass (or density, see GeometryMassByDensity).", "kilograms; above 0, kept within; default 1"},
    {kCommandSetGeometryCallback, "On: the object's type is told of every contact of this geometry (triggers, players and rounds need it).", kFlagOff},
    {kCommandSetGeometryEventOnly, "On: the geometry only reports contacts and never blocks or pushes (a trigger's sphere).", kFlagOff},
    {kCommandSetGeometryUseTransform, "On: the geometry sits at GeometryPosition and GeometryRotation on the body; works only on a rigid body.", kFlagOff},
    {kCommandSetLinearVelocity, "The body's speed and direction in world space.", "metres per second; default 0, 0, 0"},
    {kCommandSetAngularVelocity, "The body's spin in world space.", "radians per second about each axis; default 0, 0, 0"},
    {kCommandAddLinearVelocity, "Adds to the body's velocity."},
    {kCommandAddAngularVelocity, "Adds to the body's spin."},
    {kCommandAddForce, "Pushes the body with a force in world space for the next step."},
    {kCommandAddTorque, "Twists the body with a torque in world space for the next step."},
    {kCommandAddRelativeForce, "Pushes the body with a force in the body's own axes."},
    {kCommandAddRelativeTorque, "Twists the body with a torque in the body's own axes."},
};

// At ten keys a second, the cap of 1,048,576 keys is 104,857.6 seconds, about 29.1 hours, which
// the first row rounds to 29. Pause is written as the same as Stop, and Resume plays on from where
// playing stopped. The two Key rows are per-key commands that their text marks as the engine's
// own, for code only, so they are listed but not offered to scripts. Recordings are read from and
// written to NAME.oan in the data folder.
constexpr CommandDoc kRecordingDocs[] = {
    {kCommandStartObjectRecording, "Starts recording the object's movement under a name, ten keys a second. A recording ends by itself at 1,048,576 keys (29 hours) or when the memory budget has no room for the next key, said once."},
    {kCommandStopObjectRecording, "Ends a recording or stops playing one."},
    {kCommandPauseObjectRecording, "The same as StopObjectRecording."},
    {kCommandResumeObjectRecording, "Plays a paused recording on from where it stopped."},
    {kCommandPlayObjectRecording, "Plays a recording: the one in memory for an empty name, else the file NAME.oan in the data folder."},
    {kCommandSaveObjectRecording, "Writes the recording to NAME.oan in the data folder, under the name it was started or played with."},
    {kCommandAddObjectRecordingKey, "Adds one key to the recording (the engine's own, code only)."},
    {kCommandPlayObjectRecordingKey, "Plays one frame of the recording (the engine's own, code only)."},
};

// Each ValueDoc names a command, one value it takes and what that value means, with several rows
// to a command. The rows explain settings from other tables: the geometry rows cover GeometryType,
// CollisionBits and CategoryBits from kPhysicsDocs, and the FX_CLSID_SA rows list the names
// CreateObject in kIdentityDocs accepts. By the meeting rule in kPhysicsDocs, collision bits 0x2
// meet category 0x7 because 0x2 & 0x7 is 0x2, which is why the 0x2 row says it meets the
// characters' capsules.
constexpr ValueDoc kBaseValues[] = {
    {kCommandSetGeometryType, "0", "sphere: radius = dimension x"},
    {kCommandSetGeometryType, "1", "box: lengths = dimension x, y, z"},
    {kCommandSetGeometryType, "2", "capsule (capped cylinder along its z axis): radius = dimension x, length = dimension y"},
    {kCommandSetGeometryType, "3", "plane: an endless flat ground; dimension x, y, z is its normal"},
    {kCommandSetGeometryCollisionBits, "any", "any bit meets the scene's static collision, whose meshes and shapes belong to every category"},
    {kCommandSetGeometryCollisionBits, "0x1", "also blocks camera and line-of-sight rays, which look for this bit"},
    {kCommandSetGeometryCollisionBits, "0x2", "meets the characters' capsules (category 7) and the scene: what players, triggers and wheels use"},
    {kCommandSetGeometryCollisionBits, "0x80000", "a SimObject's default: SimObjects (category 0x80001) meet one another and the scene by it"},
    {kCommandSetGeometryCategoryBits, "0x1", "met by everything whose collision bits hold 1 (props resting on it, most bodies)"},
    {kCommandSetGeometryCategoryBits, "0x7", "the characters' capsules (players and AI players): met by collision bits 1, 2 or 4"},
    {kCommandCreateObject, "FX_CLSID_SA_BASE", "a plain Object (class 0)"},
    {kCommandCreateObject, "FX_CLSID_SA_MESH", "a Mesh (2)"},
    {kCommandCreateObject, "FX_CLSID_SA_LIGHT", "a Light (3)"},
    {kCommandCreateObject, "FX_CLSID_SA_SPACE", "a Space (8)"},
    {kCommandCreateObject, "FX_CLSID_SA_FILE", "a File (9)"},
    {kCommandCreateObject, "FX_CLSID_SA_SKIN_MESH", "a SkinMesh (10)"},
    {kCommandCreateObject, "FX_CLSID_SA_SPAWN_POINT", "a SpawnPoint (15)"},
    {kCommandCreateObject, "FX_CLSID_SA_WEAPON", "a Weapon (23)"},
    {kCommandCreateObject, "FX_CLSID_SA_DOOR", "a Door (37)"},
    {kCommandCreateObject, "FX_CLSID_SA_PATH", "a VisionGraph (49)"},
};

// The Object type's page. Its commands field takes only kIdentityDocs, while its values field
// takes all of kBaseValues, including the rows for physics commands. baseClassId is -1 for the
// type that the about text calls the base of every type. The designated initializers name each
// field, so a reordering of TypeDoc's fields cannot silently shift these strings into the wrong
// field.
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

// Hands the registry the Object type first, with the identity table as its commands, then the
// Lerp, Action, physics and recording tables one call each. Every argument is a constexpr table or
// TypeDoc defined at namespace scope above, so it lives for the whole program.
void DescribeBaseCommands(CommandRegistry& registry) {
  // Describe takes a TypeDoc here and an array of CommandDoc in the four calls below.
  registry.Describe(kObjectType);
  registry.Describe(kLerpDocs);
  registry.Describe(kActionDocs);
  registry.Describe(kPhysicsDocs);
  registry.Describe(kRecordingDocs);
}

}  // namespace tge
