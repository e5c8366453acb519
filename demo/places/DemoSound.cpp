#include "demo/places/DemoSound.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

constexpr const char* kAmbience = "Ambience";
constexpr const char* kKnock = "Knock";
constexpr float kAmbienceSeconds = 4.0f;
constexpr float kKnockSeconds = 0.25f;
constexpr float kMusicFadeSeconds = 3.0f;

// Input ids: 255 + the key's set-1 code. A key is bound on both action maps
// as its own id, so a held key reads 2.
constexpr int kKeyL = 255 + 0x26;
constexpr int kKeyU = 255 + 0x16;
constexpr float kLiftPerKeyValue = 0.75f;

// A soft chord whose every partial completes whole cycles, so the loop
// joins without a click, under a slow swell.
std::vector<float> MakeAmbience() {
  const auto count = static_cast<std::size_t>(kAmbienceSeconds * kSoundRate);
  const float partials[] = {110.0f, 165.0f, 220.0f, 277.5f};
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = float(i) / float(kSoundRate);
    float sum = 0;
    for (float hertz : partials) sum += std::sin(2 * std::numbers::pi_v<float> * hertz * t);
    const float swell = 0.75f + 0.25f * std::sin(2 * std::numbers::pi_v<float> * t / kAmbienceSeconds);
    samples[i] = 0.08f * swell * sum;
  }
  return samples;
}

// A low thud that dies away fast.
std::vector<float> MakeKnock() {
  const auto count = static_cast<std::size_t>(kKnockSeconds * kSoundRate);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = float(i) / float(kSoundRate);
    samples[i] = 0.8f * std::exp(-t * 30.0f) * std::sin(2 * std::numbers::pi_v<float> * 90.0f * t * (1.0f - t));
  }
  return samples;
}

// The writer runs no input service, so it names the events itself.
void AddKeyEvent(Object& input, int key, bool onRelease, const std::string& name, const std::string& script) {
  std::string statements = "this.AddInputEvent(Key); this.SetInputEventID(";
  statements.append(std::to_string(key)).append("); this.SetInputEventOnRelease(").append(onRelease ? "1" : "0");
  statements.append("); this.SetInputEventName(").append(name).append(");");
  RunScript(input, statements);
  AddScript(input, name, script);
}

}  // namespace

bool AddDemoSounds(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  return AddSound(resources, dataFolder, kAmbience, MakeAmbience(), SoundPlace::kFlat) != nullptr &&
         AddSound(resources, dataFolder, kKnock, MakeKnock()) != nullptr;
}

void BuildDemoSoundAndInput(Object& stage) {
  Object& mixer = *CreateObject(kClassSoundMixer, nullptr, stage, "Music");
  AddScript(mixer, "OnEngineStarted",
            std::string("this.SoundMixerPlayLooping(") + kAmbience + ", 1, " + std::to_string(kMusicFadeSeconds) + ");");

  Object& crate = *stage.FindChildByName("Crate");
  RunScript(*CreateObject(kClassSound, nullptr, crate, "Knocker"), std::string("this.AddSound(") + kKnock + ");");
  for (ObjectScript& key : crate.FindChildByName("Turn")->GetScripts()->Edit()) {
    if ((key.flags & kScriptEntryRecord) != 0) key.text += std::string(" parent/Knocker.SoundPlay(") + kKnock + ");";
  }

  Object& input = *CreateObject(kClassInput, nullptr, stage, "Keys");
  // Blue light alone cannot make the warm, sunlit wood read blue: the
  // lamp's blue also takes away red and green (a light's colour may go below
  // zero) where it falls.
  AddKeyEvent(input, kKeyL, false, "OnInputL", "parent/LampSway/Lamp.SetLightColor(-0.9, -0.6, 1.5, 1);");
  AddKeyEvent(input, kKeyL, true, "OnInputLRelease", "parent/LampSway/Lamp.SetLightColor(1, 0.45, 0.15, 1);");
  RunScript(input, "this.AddInputAxis(Axis); this.SetInputAxisID(" + std::to_string(kKeyU) +
                       "); this.SetInputAxisTreePath(parent/Left1); this.SetInputAxisCommand(SetPositionY); "
                       "this.SetInputAxisMul(" + std::to_string(kLiftPerKeyValue) + ");");
  AddScript(input, kDemoKeysLetGo, "this.RunScript(OnInputLRelease); parent/Left1.SetPositionY(0);");
}

}  // namespace tge
