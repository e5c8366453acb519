/*
 * Places a skinned figure on a stand in the given space. A repeating Timer then switches the
 * figure's animation between walking and idling by running one script per key.
 */
#include "demo/assets/DemoFigure.h"

#include <string>

#include "core/registry/ClassIds.h"
#include "tools/FigureWriter.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

constexpr float kSwitchSeconds = 4.0f;
constexpr float kFadeSeconds = 0.6f;

}  // namespace

void AddFigure(Object& space) {
  // On the ground left of the lamp, clear of where the loose crate comes to
  // rest, turned three quarters towards the stage camera.
  Object& stand =
      AddPlaced(space, kClassObject, "FigureStand", "this.SetPosition(-3.5, 0, -0.5); this.SetRotationY(2.2);");
  Object& figure = AddFigureSkin(stand, {"Idle", "Walk"});
  const std::string fade = std::to_string(kFadeSeconds);
  // Selects list 1 and then list 0 to give each of the two animations the same 0.6 s fade-in,
  // which leaves list 0 selected afterwards.
  RunScript(figure, "this.SetSkinMeshAnimationList(1); this.SetSkinMeshAnimationFadeIn(" + fade +
                        "); this.SetSkinMeshAnimationList(0); this.SetSkinMeshAnimationFadeIn(" + fade + ");");
  // The Timer runs 8 s. Key 0 at 0 s is named ToWalk and key 1 at 4 s is named ToIdle, so each
  // animation holds for 4 s before the other takes over.
  Object& timer = AddTimer(figure, "Switch", 2 * kSwitchSeconds, "this.TimerStart();");
  const char* steps[] = {"Walk", "Idle"};
  for (int step = 0; step < 2; ++step) {
    const std::string key = std::string("To") + steps[step];
    RunScript(timer, "this.AddTimerKey(); this.SetTimerKeyList(" + std::to_string(step) + "); this.SetTimerKeyTime(" +
                         std::to_string(step * kSwitchSeconds) + "); this.SetTimerKeyName(" + key + ");");
    SetScriptText(timer, key, std::string("parent.SetSkinMeshAnimation(") + steps[step] + ");");
  }
}

}  // namespace tge
