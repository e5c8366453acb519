// Registration functions of the user-interface types that register other
// than a table named by Commands() (engine/BuiltTypes.cpp names the rest by
// RegisterTableType): numbered group events, a table kept as kCommands, or
// no commands at all (VirtualKeyboard only joins the factory). Each is
// defined with its type.
#pragma once

namespace tge {

void RegisterVirtualKeyboardType();
void RegisterMovieFMVCommands();
void RegisterInfoTextCommands();
void RegisterCursorCommands();

}  // namespace tge
