// GLSL sources of the GL back-end: the fixed-function formulas the engine
// relies on, and the program that shows the back buffer in the window with
// the gamma ramp applied. The fixed-function sources have no version line
// and leave out the draw's choices: a program is made of the version, the
// constants of a FixedFunctionKey and one of them.
#pragma once

namespace tge::gfx {

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;
extern const char* const kPresentVertexShader;
extern const char* const kPresentFragmentShader;

}  // namespace tge::gfx
