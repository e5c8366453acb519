// The first live call of each command id an object holds calls of
// (Object::IndexScheduleCall); the constructors and the destructor of Object
// see it, no one else.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/object/Object.h"

namespace tge {

struct Object::LiveCallIndex {
  std::unordered_map<std::int32_t, ScheduleLink*> first;
};

}  // namespace tge
