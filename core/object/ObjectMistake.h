// A mistake in a game's data or scripts that the engine lets through as the
// object's rules say (a value kept in range, a name nothing answers to), said
// once on standard error through SayOnce with the object that holds it:
//   Vehicle /Level/Car: SetVehicleMovement 7 is outside -1 to 1; ...
// An object not yet in a tree (one being read from a file) is named by its
// name in quotes.
#pragma once
#include <string>
#include <string_view>

namespace tge {

class Object;

// "/Level/Car", or "\"Car\"" outside a tree.
std::string PathOrName(const Object& object);
// "Vehicle /Level/Car", or "Vehicle \"Car\"" outside a tree.
std::string ObjectPlace(const Object& object);

// A number as a game's author wrote it: 7, 0.5, -1e+30, nan.
std::string MistakeNumber(double value);

void SayObjectMistake(const Object& object, std::string_view what);
// Once for the object and the subject (a command's name) whatever the
// value: a script that sends a new wrong value at every frame says the first.
void SayObjectMistake(const Object& object, std::string_view subject, std::string_view what);

}  // namespace tge
