// A skinned horse for the Horse type, for games' writers, and the seated
// animations its rider (the figure of tools/FigureWriter.h) plays on it.
// The horse is of boxes skinned to a skeleton of its own
// (tools/BoxSkinWriter.h), facing +z with its hooves on its origin: a back
// and a front half of the body (the spine bones the horse bends), neck and
// head, four legs swinging in diagonal pairs, and a tail. Its animations
// carry the prefix "Horse_", which its skin mesh skips, so that their short
// names ("Idle", "Walk") stay free for the figure's; its gaits' roots carry
// it forward (units a second: walk 1.5, trot 3.5, canter 6, gallop 9).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "services/ResourceDatabase.h"

namespace tge {

class Object;

// Registers the horse's resources and the rider's seated animations and
// writes their files into dataFolder (the figure's own come from
// AddFigureResources); false with the error message set when a file cannot
// be written.
bool AddHorseResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder);

// Sets skin (a Horse's skin mesh) up as the horse playing its animations.
void DressHorseSkin(Object& skin);

// The animations a rider plays on the horse and getting on and off, for
// DressCharacter's further animations.
std::vector<std::string> RiderAnimations();

}  // namespace tge
