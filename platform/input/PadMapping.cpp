/*
 * Converts a raw pad reading into the engine's array of input values: a fixed route table sends
 * each named input to a stick, inverted stick, trigger or button, StickValue applies the dead zone
 * and gain, and every pressed raw button also sets its own slot from 64 on.
 */
#include "platform/input/PadMapping.h"

#include <algorithm>
#include <cmath>

namespace tge::platform {
namespace {

enum class Source { kStick, kInvertedStick, kTrigger, kButton };

struct Route {
  int input;
  Source source;
  int index;  // a PadAxis or PadButton, by the source
};

constexpr int Axis(PadAxis axis) { return static_cast<int>(axis); }
constexpr int Button(PadButton button) { return static_cast<int>(button); }

// Indexes are used unchecked, so each must be below the count of the enum its source reads from.
constexpr Route kRoutes[] = {
    {kPadInputLeftX, Source::kStick, Axis(PadAxis::kLeftX)},
    {kPadInputLeftY, Source::kInvertedStick, Axis(PadAxis::kLeftY)},
    {kPadInputRightX, Source::kStick, Axis(PadAxis::kRightX)},
    {kPadInputRightY, Source::kStick, Axis(PadAxis::kRightY)},
    {kPadInputUp, Source::kButton, Button(PadButton::kDpadUp)},
    {kPadInputDown, Source::kButton, Button(PadButton::kDpadDown)},
    {kPadInputLeft, Source::kButton, Button(PadButton::kDpadLeft)},
    {kPadInputRight, Source::kButton, Button(PadButton::kDpadRight)},
    {kPadInputStart, Source::kButton, Button(PadButton::kStart)},
    {kPadInputSelect, Source::kButton, Button(PadButton::kBack)},
    {kPadInputL1, Source::kButton, Button(PadButton::kLeftShoulder)},
    {kPadInputL2, Source::kTrigger, Axis(PadAxis::kTriggerLeft)},
    {kPadInputR1, Source::kButton, Button(PadButton::kRightShoulder)},
    {kPadInputR2, Source::kTrigger, Axis(PadAxis::kTriggerRight)},
    {kPadInputTriangle, Source::kButton, Button(PadButton::kY)},
    {kPadInputCircle, Source::kButton, Button(PadButton::kB)},
    {kPadInputCross, Source::kButton, Button(PadButton::kA)},
    {kPadInputSquare, Source::kButton, Button(PadButton::kX)},
};

constexpr float kDeadZone = 0.16f;
constexpr float kDeadZoneShift = 0.15f;
constexpr float kStickGain = 1.17f;

float RouteValue(const Route& route, const PadReading& reading) {
  const auto axis = [&] {
    return reading.axes[static_cast<std::size_t>(route.index)];
  };
  switch (route.source) {
    case Source::kStick:
      return StickValue(axis());
    case Source::kInvertedStick:
      return -StickValue(axis());
    case Source::kTrigger:
      return TriggerValue(axis());
    case Source::kButton:
      return reading.buttons[static_cast<std::size_t>(route.index)] ? 1.0f
                                                                    : 0.0f;
  }
  // Reached only by a Source value outside the four listed.
  return 0.0f;
}

}  // namespace

float StickValue(int raw) {
  // Whole thousandths, as the dead zone and gain were tuned on that range.
  const long thousandths =
      std::clamp(std::lround(raw * 1000.0 / 32767.0), -1000L, 1000L);
  // Example: raw 6000 gives 183 thousandths, 0.183, past the dead zone, so (0.183 - 0.15) x 1.17 =
  // 0.0386; raw 4000 gives 0.122 and reads 0.
  const float v = static_cast<float>(thousandths) * 0.001f;
  if (v > -kDeadZone && v < kDeadZone) return 0.0f;
  // The shift is smaller than the dead zone, so output jumps from 0 to about (0.16 - 0.15) x 1.17
  // = 0.0117 at its edge.
  return (v > 0.0f ? v - kDeadZoneShift : v + kDeadZoneShift) * kStickGain;
}

float TriggerValue(int raw) {
  // Negative raw values clamp to 0 and 32767 reads exactly 1.
  return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
}

PadInputs MapPadReading(const PadReading& reading) {
  PadInputs inputs{};
  for (const Route& route : kRoutes)
    inputs[static_cast<std::size_t>(route.input)] = RouteValue(route, reading);
  static_assert(kFirstRawPadButtonInput + static_cast<int>(PadButton::kCount) <=
                kPadInputCount);
  // A pressed button keeps its named slot too, so a press of kA sets both input 16 (Cross) and
  // input 64.
  for (std::size_t b = 0; b < reading.buttons.size(); ++b) {
    if (reading.buttons[b]) inputs[kFirstRawPadButtonInput + b] = 1.0f;
  }
  return inputs;
}

}  // namespace tge::platform
