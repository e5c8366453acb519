// Two objects of one name under one parent: a path reaches only the first,
// so the second is out of every script's reach. Said here once for a
// loaded file (the first such name, and how many repeat); SetName and
// CreateObject say it when a script names an object like one of its
// siblings. Objects the engine copies at run time (pools, clones) are not
// looked at.
#pragma once
#include <span>
#include <string>

namespace tge {

class Object;

// loaded: the objects a file has just attached, in file order.
void SayRepeatedNames(std::span<Object* const> loaded, const std::string& fileName);

}  // namespace tge
