// The reference text of Engine's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "engine/Engine.h"

namespace tge {
namespace {

// The value text shared by every skin entry that names a resource (fonts, sprites, sounds) and
// goes as the third field of its CommandDoc, so editing it here changes all of them at once.
constexpr const char* kSkinName = "resource name; default empty (none)";
// The value text shared by the skin's colour entries (frame, backdrop and the button highlights),
// each given as four components whose default is written out here.
constexpr const char* kSkinColour = "colour; default 1, 1, 1, 1";
// The description shared by the fourteen Show* commands, from kShowCollision to kShowMisc; unlike
// kSkinName it fills the second field and none of them carries a value text.
constexpr const char* kHelperToggle = "Switches one editing aid of the helper display on or off (kept for tools; a game draws none).";

// One entry per Engine command: its id, its reference text and, for commands that set a stored
// value, a third string describing that value and its default. Entries with only two fields have
// no value text. Being constexpr, every text must be a literal or one of the constexpr pointers
// above, since anything built at run time would not compile here. The sound group volumes take
// their range from kEngineValues instead of a third field.
constexpr CommandDoc kEngineDocs[] = {
    {Engine::kATessaryOpen, "Opens the object file of that name (relative to the data folder) into the engine in place of the scene, which is unloaded once the file has been read; a file that cannot be read leaves the scene as it was."},
    {Engine::kATessarySaveAs, "Saves every object under the engine into an object file of that name, on disk in the data folder; a save that writes nothing says which file and why on standard error."},
    {Engine::kATessaryUnload, "Deletes every object under the engine at the next frame and forgets the scene's file name."},
    {Engine::kLoadResourcesWithProgressBar, "Loads the resources a subtree needs while a window shows progress: the subtree, an optional second one, and the window holding a child \"ProgressBar\"."},
    {Engine::kLoadResources, "Loads the resources (textures, meshes, sounds, fonts) the objects under a path need; what draws loads by itself, so this only loads ahead, sparing play a pause."},
    {Engine::kUnloadResources, "Frees the resources of the objects under a path."},
    {Engine::kSetATessaryFileName, "The scene file's name: the last one opened or saved.", "file name; default empty"},
    {Engine::kLoadFileObjects, "Every File in the tree that is not loaded loads its objects."},
    {Engine::kUnloadFileObjects, "Every File in the tree unloads its objects."},
    {Engine::kSetEnableSimulator, "Builds the whole tree's physics when it is not built, releases it when it is: each set toggles, whatever the value.", "on or off; default off"},
    {Engine::kSaveSystemSettings, "Writes the system settings (skin, cursor) to ATessary.sas in the data folder on disk (a packed game needs a Data folder beside its archive for it); a failure says why on standard error."},
    {Engine::kSetSoundGroupNormalVolume, "The volume of the normal sound group; the Sounds of the group follow."},
    {Engine::kSetSoundGroupAmbientVolume, "The volume of the ambient sound group."},
    {Engine::kSetSoundGroupMusicVolume, "The volume of the music sound group."},
    {Engine::kSetSoundGroupEffectVolume, "The volume of the effect sound group."},
    {Engine::kSetSoundGroupVoiceVolume, "The volume of the voice sound group."},
    {Engine::kSetGraphicsDetailLevel, "Stores the graphics detail level that types may read (0 lowest, 1 highest)."},
    {Engine::kSetMaterialTexture, "Puts a texture into stage n (0 to 3) of a material, both found by name."},
    {Engine::kSetUIWindowFont, "The font of every widget that uses the system font (WindowUseSystemFont): a Window's or Button's text, the other widgets' labels. A Text draws with its own WindowFont only. Without this font such widgets show no text, and nothing is said.", kSkinName},
    {Engine::kSetUIWindowBigFont, "The big font of the skin (titles, the virtual keyboard).", kSkinName},
    {Engine::kSetUIWindowFullscreenBgSprite, "The backdrop drawn behind a full-screen window.", kSkinName},
    {Engine::kSetUIWindowBgSprite, "The backdrop material of a Window that uses the system sprite.", kSkinName},
    {Engine::kSetUIWindowFrameColor, "The colour of a window's frame.", kSkinColour},
    {Engine::kSetUIWindowBgColor, "The colour of a window's backdrop.", kSkinColour},
    {Engine::kSetUIWindowSprite, "The frame material of a window.", kSkinName},
    {Engine::kSetUIButtonBgSprite, "The backdrop material of a Button that uses the system sprite (WindowUseSystemSprite).", kSkinName},
    {Engine::kSetUIButtonHiliteSprite, "The material drawn over the Button under the pointer or in focus.", kSkinName},
    {Engine::kSetUIButtonHiliteColor, "The colour of a button's highlight.", kSkinColour},
    {Engine::kSetUIButtonTextHiliteColor, "The colour of a highlighted button's text.", kSkinColour},
    {Engine::kSetUIButtonHiliteSound, "The sound played when a button is highlighted.", kSkinName},
    {Engine::kSetUIButtonActionSound, "The sound played when a button is pressed.", kSkinName},
    {Engine::kSetUIButtonFailSound, "The sound played when a disabled button is pressed.", kSkinName},
    {Engine::kSetUIListBoxBgSprite, "The backdrop of a ListBox.", kSkinName},
    {Engine::kSetUIListBoxHiliteSprite, "The highlight of a ListBox.", kSkinName},
    {Engine::kSetUIListBoxNextSprite, "The ListBox's next-entry arrow.", kSkinName},
    {Engine::kSetUIListBoxPrevSprite, "The ListBox's previous-entry arrow.", kSkinName},
    {Engine::kSetUISliderBgSprite, "The backdrop of a Slider.", kSkinName},
    {Engine::kSetUISliderHiliteSprite, "The highlight of a Slider.", kSkinName},
    {Engine::kSetUISliderPositionSprite, "The knob of a Slider.", kSkinName},
    {Engine::kSetUICheckBoxBgSprite, "The backdrop of a CheckBox.", kSkinName},
    {Engine::kSetUICheckBoxHiliteSprite, "The highlight of a CheckBox.", kSkinName},
    {Engine::kSetUICheckBoxCheckedSprite, "The tick of a checked CheckBox.", kSkinName},
    {Engine::kSetUITextInputBgSprite, "The backdrop of a TextInput.", kSkinName},
    {Engine::kSetUITextInputHiliteSprite, "The highlight of a TextInput.", kSkinName},
    {Engine::kSetCursorActive, "On: the mouse pointer is drawn and moves over the menus.", "on or off; default off"},
    {Engine::kSetCursorMaterial, "The material the pointer is drawn with.", kSkinName},
    {Engine::kSetCustomCursor, "Draws the pointer with another material, found by name, until set again."},
    {Engine::kSetCursorPosition, "Where the pointer is on the screen.", "pixels from the top left on an 800 x 600 screen; default 0, 0, 0"},
    {Engine::kInitializeGlobalHitEffects, "Links the global hit-effect pools: the ObjectPools named GHE_01 to GHE_32 under the engine."},
    {Engine::kExit, "Ends the game after this frame."},
    {Engine::kSetDrawSpaces, "The switch of the Spaces' editing display (kept for tools).", "on or off; default on"},
    {Engine::kGoToSpace, "Sends every World's active PlayerFPS to a Space of that name (to a random point of its VisionGraph, or its centre)."},
    {Engine::kCreateGlobalHitEffect, "Spawns the hit effect of pool n (1 to 32) at an object's place."},
    {Engine::kShowAllHelpers, "Switches every editing aid on."},
    {Engine::kHideAllHelpers, "Switches every editing aid off."},
    {Engine::kShowCollision, kHelperToggle},
    {Engine::kShowLight, kHelperToggle},
    {Engine::kShowSound, kHelperToggle},
    {Engine::kShowTrigger, kHelperToggle},
    {Engine::kShowSpace, kHelperToggle},
    {Engine::kShowPlayer, kHelperToggle},
    {Engine::kShowAIPlayer, kHelperToggle},
    {Engine::kShowSpawnPoint, kHelperToggle},
    {Engine::kShowJoint, kHelperToggle},
    {Engine::kShowSpline, kHelperToggle},
    {Engine::kShowVehicle, kHelperToggle},
    {Engine::kShowScript, kHelperToggle},
    {Engine::kShowStats, kHelperToggle},
    {Engine::kShowMisc, kHelperToggle},
};

// The ranges of values keyed by command id, apart from the CommandDoc texts: a range and its
// meaning. Only the normal group's volume is listed, and its meaning text covers the ambient,
// music, effect and voice volumes as well.
constexpr ValueDoc kEngineValues[] = {
    {Engine::kSetSoundGroupNormalVolume, "0 to 1", "silent to full; the same for the other groups"},
};

// The whole reference entry for the Engine class: its class id and base class id, the prose
// sections, and the two tables above. Designated initializers must keep the order in which TypeDoc
// declares its fields, so a new section goes in at its declared place.
constexpr TypeDoc kEngineType = {
    .classId = kClassEngine,
    .baseClassId = kClassObject,
    .about = "The one root of the object tree, which the factory never makes: scene loading, resources, the menu "
             "skin every widget draws with, the pointer, the sound groups' volumes and the end of the game. Scripts "
             "reach it as `/`, or as `parent` from a World's own scripts.",
    .initialize = "Not used: the engine exists once, made by the program.",
    .events = "It raises OnEngineStarted through the whole tree once the scene is loaded.",
    .commands = kEngineDocs,
    .values = kEngineValues,
};

}  // namespace

// Hands kEngineType to Describe on the registry that BuildCommandRegistry returns. The tables sit
// in this file's anonymous namespace, so this function is their only way out of this translation
// unit.
void DescribeEngine() { BuildCommandRegistry().Describe(kEngineType); }

}  // namespace tge
