// The demo's standing figure (tools/FigureWriter.h): it idles and walks on
// the spot by turns, cross-fading between the two on a Timer.
#pragma once

namespace tge {

class Object;

// The figure under a placed parent in space (the skeleton's root pose sets
// the skin mesh's own place), with its Bones and the Timer that switches it.
void AddFigure(Object& space);

}  // namespace tge
