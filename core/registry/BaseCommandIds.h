// The base block, which every object answers, runs from 0 to 249 and holds
// ids 1 to 223: the name of each id the base command tables (core/commands)
// register or dispatch and of each internal id the engine and objects send
// one another. A name is
// kCommand or kEvent and the name scripts use; a property's getter (setter
// id + 1) is kCommandGet... beside its kCommandSet.... Internal ids are never
// registered, so scripts cannot name them.
#pragma once
#include <cstdint>

namespace tge {

// Identity and flags.
inline constexpr std::uint32_t kCommandSetName = 1;
inline constexpr std::uint32_t kCommandGetName = 2;
inline constexpr std::uint32_t kCommandSetNameSZ = 3;
inline constexpr std::uint32_t kCommandSetActive = 4;
inline constexpr std::uint32_t kCommandGetActive = 5;
inline constexpr std::uint32_t kCommandSetSaveGameEnable = 6;
inline constexpr std::uint32_t kCommandGetSaveGameEnable = 7;
inline constexpr std::uint32_t kCommandSetNetworkEnable = 8;
inline constexpr std::uint32_t kCommandGetNetworkEnable = 9;
inline constexpr std::uint32_t kCommandGetClassID = 10;

// Internal: the block pointer is a ResourceSet each object adds its resources to.
inline constexpr std::uint32_t kCommandCollectResources = 11;

// Internal: the block pointer is a std::vector<Object*> that collects the
// objects a saved game keeps.
inline constexpr std::uint32_t kCommandCollectSaveGameObjects = 12;

// Transform.
inline constexpr std::uint32_t kCommandSetInheritOrientation = 13;
inline constexpr std::uint32_t kCommandGetInheritOrientation = 14;
inline constexpr std::uint32_t kCommandSetWSOrientation = 15;
inline constexpr std::uint32_t kCommandGetWSOrientation = 16;
inline constexpr std::uint32_t kCommandSetPosition = 17;
inline constexpr std::uint32_t kCommandGetPosition = 18;
inline constexpr std::uint32_t kCommandSetScale = 19;
inline constexpr std::uint32_t kCommandGetScale = 20;
inline constexpr std::uint32_t kCommandSetRotation = 21;
inline constexpr std::uint32_t kCommandGetRotation = 22;
inline constexpr std::uint32_t kCommandAddPosition = 23;
inline constexpr std::uint32_t kCommandAddScale = 24;
inline constexpr std::uint32_t kCommandLookAt = 25;
inline constexpr std::uint32_t kCommandLookAtObject = 26;
inline constexpr std::uint32_t kCommandSetOrientationByObject = 27;
inline constexpr std::uint32_t kCommandSetScaleX = 28;
inline constexpr std::uint32_t kCommandSetScaleY = 29;
inline constexpr std::uint32_t kCommandSetScaleZ = 30;
inline constexpr std::uint32_t kCommandSetPositionX = 31;
inline constexpr std::uint32_t kCommandSetPositionY = 32;
inline constexpr std::uint32_t kCommandSetPositionZ = 33;
inline constexpr std::uint32_t kCommandSetRotationX = 34;
inline constexpr std::uint32_t kCommandSetRotationY = 35;
inline constexpr std::uint32_t kCommandSetRotationZ = 36;
inline constexpr std::uint32_t kCommandAlignChildTransformX = 37;
inline constexpr std::uint32_t kCommandAlignChildTransformY = 38;
inline constexpr std::uint32_t kCommandAlignChildTransformZ = 39;
inline constexpr std::uint32_t kCommandGetPositionWS = 40;
inline constexpr std::uint32_t kCommandGetScaleWS = 41;
inline constexpr std::uint32_t kCommandGetRotationWS = 42;

// Lerps.
inline constexpr std::uint32_t kCommandLerpToRelativePosition = 43;
inline constexpr std::uint32_t kCommandLerpToPosition = 44;
inline constexpr std::uint32_t kCommandLerpToRotation = 45;
inline constexpr std::uint32_t kCommandLerpToScale = 46;
inline constexpr std::uint32_t kCommandLerpToPositionByObject = 47;
inline constexpr std::uint32_t kCommandLerpToRotationByObject = 48;
inline constexpr std::uint32_t kCommandLerpToScaleByObject = 49;
inline constexpr std::uint32_t kCommandLerpToOrientationByObject = 50;
inline constexpr std::uint32_t kCommandLerpPosition = 51;
inline constexpr std::uint32_t kCommandLerpRotation = 52;
inline constexpr std::uint32_t kCommandLerpScale = 53;
inline constexpr std::uint32_t kCommandLerpOrientationByObject = 54;

// The Action machine. Its steps (pre, the phase itself, post) are commands
// that raise the event of their own id; the phase steps are the events
// scripts know as ActionStart, ActionStop and ActionKill, and the script
// commands Start, Stop and Kill (kCommandActionStart ...) begin a phase.
inline constexpr std::uint32_t kCommandSetUseAction = 55;
inline constexpr std::uint32_t kCommandGetUseAction = 56;
inline constexpr std::uint32_t kCommandSetActionStartDelay = 57;
inline constexpr std::uint32_t kCommandGetActionStartDelay = 58;
inline constexpr std::uint32_t kCommandSetActionStartTime = 59;
inline constexpr std::uint32_t kCommandGetActionStartTime = 60;
inline constexpr std::uint32_t kCommandSetActionStopDelay = 61;
inline constexpr std::uint32_t kCommandGetActionStopDelay = 62;
inline constexpr std::uint32_t kCommandSetActionStopTime = 63;
inline constexpr std::uint32_t kCommandGetActionStopTime = 64;
inline constexpr std::uint32_t kCommandSetActionKillDelay = 65;
inline constexpr std::uint32_t kCommandGetActionKillDelay = 66;
inline constexpr std::uint32_t kCommandSetActionKillTime = 67;
inline constexpr std::uint32_t kCommandGetActionKillTime = 68;
inline constexpr std::uint32_t kCommandActionStartValue = 69;
inline constexpr std::uint32_t kCommandActionStopValue = 70;
inline constexpr std::uint32_t kCommandActionKillValue = 71;
inline constexpr std::uint32_t kCommandActionStartPre = 72;
inline constexpr std::uint32_t kCommandActionStopPre = 73;
inline constexpr std::uint32_t kCommandActionKillPre = 74;
inline constexpr std::uint32_t kCommandActionStartStep = 75;
inline constexpr std::uint32_t kCommandActionStopStep = 76;
inline constexpr std::uint32_t kCommandActionKillStep = 77;
inline constexpr std::uint32_t kCommandActionStartPost = 78;
inline constexpr std::uint32_t kCommandActionStopPost = 79;
inline constexpr std::uint32_t kCommandActionKillPost = 80;
inline constexpr std::uint32_t kCommandActionStart = 81;
inline constexpr std::uint32_t kCommandActionStop = 82;
inline constexpr std::uint32_t kCommandActionKill = 83;
inline constexpr std::uint32_t kCommandSetActionBlockStartFromParent = 84;
inline constexpr std::uint32_t kCommandGetActionBlockStartFromParent = 85;
inline constexpr std::uint32_t kCommandSetActionBlockStopFromParent = 86;
inline constexpr std::uint32_t kCommandGetActionBlockStopFromParent = 87;
inline constexpr std::uint32_t kCommandSetActionBlockKillFromParent = 88;
inline constexpr std::uint32_t kCommandGetActionBlockKillFromParent = 89;
inline constexpr std::uint32_t kCommandSetActionBlockStartToChildren = 90;
inline constexpr std::uint32_t kCommandGetActionBlockStartToChildren = 91;
inline constexpr std::uint32_t kCommandSetActionBlockStopToChildren = 92;
inline constexpr std::uint32_t kCommandGetActionBlockStopToChildren = 93;
inline constexpr std::uint32_t kCommandSetActionBlockKillToChildren = 94;
inline constexpr std::uint32_t kCommandGetActionBlockKillToChildren = 95;
inline constexpr std::uint32_t kCommandSetActionStopPreOnStartPost = 96;
inline constexpr std::uint32_t kCommandGetActionStopPreOnStartPost = 97;
inline constexpr std::uint32_t kCommandSetActionStartPreOnStopPost = 98;
inline constexpr std::uint32_t kCommandGetActionStartPreOnStopPost = 99;

// Internal property: a kill follows the start's post step.
inline constexpr std::uint32_t kCommandSetActionKillPreOnStartPost = 100;
inline constexpr std::uint32_t kCommandGetActionKillPreOnStartPost = 101;

// The Action machine again.
inline constexpr std::uint32_t kCommandSetActionForceDeleteOnKillPost = 102;
inline constexpr std::uint32_t kCommandGetActionForceDeleteOnKillPost = 103;
inline constexpr std::uint32_t kCommandGetActionStarted = 104;

// Physics description, geometries and rigid body.
inline constexpr std::uint32_t kCommandSetUsePhysics = 105;
inline constexpr std::uint32_t kCommandGetUsePhysics = 106;
inline constexpr std::uint32_t kCommandSetBlockStartPhysics = 107;
inline constexpr std::uint32_t kCommandGetBlockStartPhysics = 108;

// The script commands StartPhysics and StopPhysics: build and start, or
// release and stop, the object's physics in one step.
inline constexpr std::uint32_t kCommandScriptStartPhysics = 109;
inline constexpr std::uint32_t kCommandScriptStopPhysics = 110;
inline constexpr std::uint32_t kCommandSetEnableRigidBody = 111;
inline constexpr std::uint32_t kCommandGetEnableRigidBody = 112;
inline constexpr std::uint32_t kCommandSetRigidBodyUseGeomOrien = 113;
inline constexpr std::uint32_t kCommandGetRigidBodyUseGeomOrien = 114;
inline constexpr std::uint32_t kCommandSetEnableLocalSpace = 115;
inline constexpr std::uint32_t kCommandGetEnableLocalSpace = 116;
inline constexpr std::uint32_t kCommandSetInheritLocalSpace = 117;
inline constexpr std::uint32_t kCommandGetInheritLocalSpace = 118;
inline constexpr std::uint32_t kCommandSetNotLockedInSpace = 119;
inline constexpr std::uint32_t kCommandGetNotLockedInSpace = 120;
inline constexpr std::uint32_t kCommandAddGeometry = 121;
inline constexpr std::uint32_t kCommandDeleteGeometry = 122;
inline constexpr std::uint32_t kCommandSetGeometryList = 123;
inline constexpr std::uint32_t kCommandGetGeometryList = 124;
inline constexpr std::uint32_t kCommandSetGeometryType = 125;
inline constexpr std::uint32_t kCommandGetGeometryType = 126;
inline constexpr std::uint32_t kCommandSetGeometryPosition = 127;
inline constexpr std::uint32_t kCommandGetGeometryPosition = 128;
inline constexpr std::uint32_t kCommandSetGeometryRotation = 129;
inline constexpr std::uint32_t kCommandGetGeometryRotation = 130;
inline constexpr std::uint32_t kCommandSetGeometryDimension = 131;
inline constexpr std::uint32_t kCommandGetGeometryDimension = 132;
inline constexpr std::uint32_t kCommandSetGeometryCollisionBits = 133;
inline constexpr std::uint32_t kCommandGetGeometryCollisionBits = 134;
inline constexpr std::uint32_t kCommandSetGeometryCategoryBits = 135;
inline constexpr std::uint32_t kCommandGetGeometryCategoryBits = 136;
inline constexpr std::uint32_t kCommandSetGeometryHitEffect = 137;
inline constexpr std::uint32_t kCommandGetGeometryHitEffect = 138;
inline constexpr std::uint32_t kCommandSetGeometryMaterial = 139;
inline constexpr std::uint32_t kCommandGetGeometryMaterial = 140;
inline constexpr std::uint32_t kCommandSetGeometryMassByDensity = 141;
inline constexpr std::uint32_t kCommandGetGeometryMassByDensity = 142;
inline constexpr std::uint32_t kCommandSetGeometryMass = 143;
inline constexpr std::uint32_t kCommandGetGeometryMass = 144;
inline constexpr std::uint32_t kCommandSetGeometryCallback = 145;
inline constexpr std::uint32_t kCommandGetGeometryCallback = 146;
inline constexpr std::uint32_t kCommandSetGeometryEventOnly = 147;
inline constexpr std::uint32_t kCommandGetGeometryEventOnly = 148;
inline constexpr std::uint32_t kCommandSetGeometryUseTransform = 149;
inline constexpr std::uint32_t kCommandGetGeometryUseTransform = 150;
inline constexpr std::uint32_t kCommandSetLinearVelocity = 151;
inline constexpr std::uint32_t kCommandGetLinearVelocity = 152;
inline constexpr std::uint32_t kCommandSetAngularVelocity = 153;
inline constexpr std::uint32_t kCommandGetAngularVelocity = 154;
inline constexpr std::uint32_t kCommandAddLinearVelocity = 155;
inline constexpr std::uint32_t kCommandAddAngularVelocity = 156;
inline constexpr std::uint32_t kCommandAddForce = 157;
inline constexpr std::uint32_t kCommandAddTorque = 158;
inline constexpr std::uint32_t kCommandAddRelativeForce = 159;
inline constexpr std::uint32_t kCommandAddRelativeTorque = 160;

// Internal: build the object's physics; start bodies and joints.
inline constexpr std::uint32_t kCommandCreatePhysics = 161;
inline constexpr std::uint32_t kCommandStartPhysics = 162;

// Internal: release the object's physics; stop it in the children.
inline constexpr std::uint32_t kCommandReleasePhysics = 163;
inline constexpr std::uint32_t kCommandStopPhysics = 164;

// Scripts and the tree.
inline constexpr std::uint32_t kCommandSetUseScript = 165;
inline constexpr std::uint32_t kCommandGetUseScript = 166;
inline constexpr std::uint32_t kCommandRunScript = 167;
inline constexpr std::uint32_t kCommandRunScriptEx = 168;
inline constexpr std::uint32_t kCommandDeleteScript = 169;
inline constexpr std::uint32_t kCommandSetGlobalScriptAccess = 170;
inline constexpr std::uint32_t kCommandGetGlobalScriptAccess = 171;
inline constexpr std::uint32_t kCommandDelete = 172;
inline constexpr std::uint32_t kCommandCopy = 173;
inline constexpr std::uint32_t kCommandMove = 174;

// Internal: the block pointer is the Space / World of the object.
inline constexpr std::uint32_t kCommandSetSpace = 175;
inline constexpr std::uint32_t kCommandSetWorld = 176;

// Readies an object a game made the way the editor would.
inline constexpr std::uint32_t kCommandInitializeNewObject = 177;

// Internal: {int32 command id, pointer block}: the command to the object and
// its whole subtree.
inline constexpr std::uint32_t kCommandBroadcast = 178;

// Internal: {int32 event id, Object* sender}: the event raised on every
// active object of the subtree.
inline constexpr std::uint32_t kCommandRaiseEvent = 179;

// Internal, answered by object pools: take the object in the block pointer back.
inline constexpr std::uint32_t kCommandPoolTakeBack = 180;

// By name: a delayed command, a command to the subtree, a new child, a search.
inline constexpr std::uint32_t kCommandTimerCommand = 181;
inline constexpr std::uint32_t kCommandSendRecursiveCommand = 182;
inline constexpr std::uint32_t kCommandCreateObject = 183;
inline constexpr std::uint32_t kCommandFindObject = 184;

// Internal, to a parent: the child in the block pointer is deleted / moved
// away / moved in.
inline constexpr std::uint32_t kCommandChildDeleted = 185;
inline constexpr std::uint32_t kCommandChildMoved = 186;
inline constexpr std::uint32_t kCommandChildAdded = 188;

// A trigger's notice to the player it holds.
inline constexpr std::uint32_t kCommandPlayerTriggerNotify = 189;

// The game commands; each raises its event (OnStartGame ... at id + 16).
inline constexpr std::uint32_t kCommandStartGame = 190;
inline constexpr std::uint32_t kCommandStartSavedGame = 191;
inline constexpr std::uint32_t kCommandPauseGame = 192;
inline constexpr std::uint32_t kCommandResumeGame = 193;

// Internal, sent by the engine to its whole tree after a sound group's
// volume changed: Sound and SoundMixer objects apply their volumes again.
inline constexpr std::uint32_t kCommandSoundGroupsChanged = 194;

// A copy of another object, spawned at this one.
inline constexpr std::uint32_t kCommandSpawnObjectInPlace = 195;

// Internal: {two words, position, scale, rotation}; a getter with a zero
// first word writes the block's size (48) there.
inline constexpr std::uint32_t kCommandSetTransform = 196;
inline constexpr std::uint32_t kCommandGetTransform = 197;

// Object recording.
inline constexpr std::uint32_t kCommandStartObjectRecording = 198;
inline constexpr std::uint32_t kCommandStopObjectRecording = 199;
inline constexpr std::uint32_t kCommandPauseObjectRecording = 200;
inline constexpr std::uint32_t kCommandResumeObjectRecording = 201;
inline constexpr std::uint32_t kCommandPlayObjectRecording = 202;
inline constexpr std::uint32_t kCommandSaveObjectRecording = 203;
inline constexpr std::uint32_t kCommandAddObjectRecordingKey = 204;
inline constexpr std::uint32_t kCommandPlayObjectRecordingKey = 205;

// Events.
inline constexpr std::uint32_t kEventOnStartGame = 206;
inline constexpr std::uint32_t kEventOnStartSavedGame = 207;
inline constexpr std::uint32_t kEventOnPauseGame = 208;
inline constexpr std::uint32_t kEventOnResumeGame = 209;
inline constexpr std::uint32_t kEventOnEngineStarted = 210;
inline constexpr std::uint32_t kEventOnPrecalculate = 211;
inline constexpr std::uint32_t kEventOnInputOver = 212;
inline constexpr std::uint32_t kEventOnInputOut = 213;
inline constexpr std::uint32_t kEventOnInputDown = 214;
inline constexpr std::uint32_t kEventOnInputUp = 215;
inline constexpr std::uint32_t kEventOnInputExitToMenu = 216;
inline constexpr std::uint32_t kEventOnFirstTimeDrawn = 217;
inline constexpr std::uint32_t kEventOnStartDraw = 218;
inline constexpr std::uint32_t kEventOnStopDraw = 219;
inline constexpr std::uint32_t kEventOnStartWorld = 220;
inline constexpr std::uint32_t kEventOnStopWorld = 221;
inline constexpr std::uint32_t kEventOnSpawn = 222;
inline constexpr std::uint32_t kEventOnSpawnObject = 223;

}  // namespace tge
