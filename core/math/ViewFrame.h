// Where a camera sees from: its eye, and the unit directions ahead of and
// above its view.
#pragma once
#include "core/math/Vector.h"

namespace tge {

struct ViewFrame {
  Vector3 eye;
  Vector3 forward;
  Vector3 up;
};

}  // namespace tge
