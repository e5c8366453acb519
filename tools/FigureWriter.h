// A skinned figure for the character types, for games' writers: a body,
// head, arms and legs of boxes skinned to a skeleton of their own
// (tools/BoxSkinWriter.h), about 2.3 tall with its feet on its origin,
// facing +z. Its resources (mesh, skin, animations, material) are written by
// the engine's own encoders. Its animations, by name:
// - "Idle" (a slow two seconds) and "Walk" (on the spot): a figure that
//   stands on its own, switched by a script;
// - "Stand" (short: a character's walk starts once its idle has played),
//   "Stride" (a walk whose root moves forward 1.2 units a second) and
//   "Sprint" (a run at 3): the idle, walk and run of a PlayerTP or an
//   AIPlayer, which move by their animations' root;
// - "N_Neutral", "N_Forward" and "R_Forward": the same three under the
//   names an AIPlayerFPS plays.
// A Horse's rider is the figure too (tools/HorseWriter.h).
#pragma once
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>

#include "services/ResourceDatabase.h"

namespace tge {

class Object;
struct BoxLimb;

inline constexpr const char* kFigureStand = "Stand";
inline constexpr const char* kFigureStride = "Stride";
inline constexpr const char* kFigureSprint = "Sprint";

// Registers the figure's resources and writes their files into dataFolder;
// false with the error message set when a file cannot be written.
bool AddFigureResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder);

// Shows the figure on a PlayerTP, an AIPlayer or an AIPlayerFPS: dresses its
// skin mesh (the one its InitializeNewObject made, or else a new child
// "Figure") with the idle, walk and run its type plays and the further
// animations given, and names them on the character where its type takes
// names. Returns the skin mesh, which stands at its parent's origin: a body
// whose origin is not at the feet moves it there.
Object& DressCharacter(Object& character, std::span<const std::string> moreAnimations = {});

// The figure's skin mesh "Figure" with its Bones under parent, playing the
// named animations.
Object& AddFigureSkin(Object& parent, std::initializer_list<const char*> animations);

// The figure's limbs, for animations of its skin made elsewhere; each has
// a seated turn.
std::span<const BoxLimb> FigureLimbs();
// Sets skin up as the figure's skin mesh with its Bones, playing the named
// animations.
void DressFigureSkin(Object& skin, std::span<const char* const> animations);

}  // namespace tge
