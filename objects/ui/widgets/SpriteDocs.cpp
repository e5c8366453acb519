// The reference text of Sprite's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/Sprite.h"

namespace tge {
namespace {

// One entry per Sprite setter, each with its description and a line of the values it takes and its
// default.
constexpr CommandDoc kSpriteDocs[] = {
    {Sprite::kSetSpriteMaterial, "The material drawn (WindowSprite); nothing is drawn without one, and a name the library lacks is said.", "resource name; default empty (none)"},
    {Sprite::kSetSpriteType, "A sprite type number kept and saved for a game's own use; the drawing does not read it.", "0 to 255, kept within as a byte; default 0"},
    {Sprite::kSetSpriteColor, "The tint of the material (WindowBackColor); its alpha fades it.", "colour; default 1, 1, 1, 1"},
    {Sprite::kSetSprite3DMaxDistance, "A distance kept and saved for sprites placed in the scene; the drawing does not read it.", "metres; 0 and up; default 0"},
    {Sprite::kSetSprite3DFadeDistance, "A distance kept and saved for sprites placed in the scene; the drawing does not read it.", "metres; 0 and up; default 0"},
};

// Sprite's page, extending Window's. Its event line is None, and commands points at the table
// above.
constexpr TypeDoc kSpriteType = {
    .classId = kClassSprite,
    .baseClassId = kClassWindow,
    .about = "A picture on the screen: its material drawn as a WindowWidth x WindowHeight rectangle placed by its own "
             "transform (moved, scaled and turned like any object, x and y in screen units of an 800 x 600 screen, z "
             "its screen depth). It draws no text, no skin and takes no input.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "None.",
    .commands = kSpriteDocs,
};

}  // namespace

// Gives kSpriteType to the registry returned by BuildCommandRegistry.
void DescribeSprite() { BuildCommandRegistry().Describe(kSpriteType); }

}  // namespace tge
