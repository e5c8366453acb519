// Two objects of one name under one parent: a path reaches only the first,
// so the second is out of every script's reach. Said once for a loaded
// file (the first such name, and how many repeat), and when a script names
// an object like one of its siblings. Objects the engine copies at run time
// (pools, clones) are not looked at.
#pragma once
#include <span>
#include <string>

namespace tge {

class Object;

// loaded: the objects a file has just attached, in file order.
void SayRepeatedNames(std::span<Object* const> loaded, const std::string& fileName);

// A child named name under parent other than except, when name is not empty.
bool HasChildNamed(const Object& parent, const std::string& name, const Object* except = nullptr);

}  // namespace tge
