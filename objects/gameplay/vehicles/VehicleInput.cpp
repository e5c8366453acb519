#include "objects/gameplay/vehicles/VehicleInput.h"

#include <algorithm>
#include <iterator>

#include "services/input/InputActions.h"

namespace tge {
namespace {

constexpr float kSteeringRate = 4.0f;
constexpr float kSteeringReturn = 20.0f;
constexpr float kThrottleRate = 20.0f;
constexpr float kBrake = 1000.0f;

// One digital scheme's keys, tested in this order; a later key wins.
struct DigitalKeys {
  int right, left, forward, backward;
};
constexpr DigitalKeys kDigitalSchemes[] = {{kActionRight, kActionLeft, kActionForward, kActionBackward},
                                           {kActionArrowRight, kActionArrowLeft, kActionArrowUp, kActionArrowDown}};

}  // namespace

// The steering returns towards 0 by 1 - 20 dt a frame, held at 0 for frames
// longer than 0.05 s so it never overshoots to the other side.
void ApplyAnalogScheme(VehicleControls& controls, float dt, ReadAction read) {
  if (read(kActionLeft) != 0) {
    controls.steering -= kSteeringRate * dt;
  } else if (read(kActionRight) != 0) {
    controls.steering += kSteeringRate * dt;
  } else {
    controls.steering *= std::max(0.0f, 1.0f - kSteeringReturn * dt);
  }
  controls.steering = std::clamp(controls.steering, -1.0f, 1.0f);
  controls.throttle = 0;
  if (read(kActionForward) != 0) {
    controls.throttle = kThrottleRate * dt;
  } else if (read(kActionBackward) != 0) {
    controls.throttle = -kThrottleRate * dt;
  }
  controls.throttle = std::clamp(controls.throttle, -1.0f, 1.0f);
  controls.brake = 0;
  if (read(kActionJump) != 0) {
    controls.throttle = 0;
    controls.brake = kBrake;
  }
}

void ApplyDigitalScheme(VehicleControls& controls, std::uint32_t device, ReadAction read) {
  controls.steering = 0;
  controls.throttle = 0;
  const std::uint32_t scheme = device - kFirstDigitalScheme;
  if (scheme >= std::size(kDigitalSchemes)) return;
  const DigitalKeys& keys = kDigitalSchemes[scheme];
  if (read(keys.right) > 0) controls.steering = 1;
  if (read(keys.left) > 0) controls.steering = -1;
  if (read(keys.forward) > 0) controls.throttle = 1;
  if (read(keys.backward) > 0) controls.throttle = -0.5f;
}

}  // namespace tge
