// Cues the whole-program tests give the demo in place of the player's keys
// (DemoOptions::cues).
#pragma once

namespace tge::test {

inline constexpr const char* kHideTitle = "/DemoWorld/Title.Stop();";
// The stage's keys listen only once the title has gone.
inline constexpr const char* kPressF =
    "/DemoWorld/Stage/WalkKeys.SetActive(1); /DemoWorld/Stage/WalkKeys.RunScript(OnInputWalk);";
inline constexpr const char* kPressT =
    "/DemoWorld/Stage/RideKeys.SetActive(1); /DemoWorld/Stage/RideKeys.RunScript(OnInputRide);";

}  // namespace tge::test
