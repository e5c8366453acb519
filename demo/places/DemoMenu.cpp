/*
 * Builds the demo's title menu and its resources and hooks both into a scene description.
 * AddTitleMenu wraps the scene's resource and build steps so that each earlier step runs first:
 * resources add a font, three flat skin sprites, a check-mark texture and two generated beeps, and
 * the build adds a title window with Start and Quit buttons under the named World. The World's
 * scripts keep the stage's key objects inactive while the title shows and turn them back on in
 * Play.
 */
#include "demo/places/DemoMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "demo/places/DemoSound.h"
#include "platform/image/Image.h"
#include "services/render/MaterialType.h"
#include "tools/BitmapFontWriter.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

// Peak amplitude as a fraction of full scale: 12000 of a 16-bit sample's 32767, about 0.37.
constexpr float kBeepLevel = 12000.0f / 32767.0f;

struct SkinSprite {
  const char* name;
  std::uint32_t type;
};
// Flat sprites drawn in the widgets' colours.
constexpr SkinSprite kSkinSprites[] = {{"MenuPanel", kMaterialSolidColor},
                                   {"MenuButton", kMaterialSolidColor},
                                   {"MenuHilite", kMaterialSolidColor}};

// The check box's mark: a square of kMarkSide whose opaque middle leaves a
// clear margin of kMarkMargin all round, so that drawn over the whole box
// it sits in the box's middle.
constexpr const char* kMarkSprite = "MenuMark";
constexpr std::uint32_t kMarkSide = 32, kMarkMargin = 7;

image::Image MakeMarkImage() {
  image::Image image;
  image.width = image.height = kMarkSide;
  for (std::uint32_t y = 0; y < kMarkSide; ++y) {
    for (std::uint32_t x = 0; x < kMarkSide; ++x) {
      // With side 32 and margin 7, x and y from 7 to 24 are opaque, an 18-pixel square with 7
      // clear pixels on each side.
      const bool inside = std::min({x, y, kMarkSide - 1 - x, kMarkSide - 1 - y}) >= kMarkMargin;
      image.pixels.insert(image.pixels.end(), {255, 255, 255, std::uint8_t(inside ? 255 : 0)});
    }
  }
  return image;
}

struct Beep {
  const char* name;
  float frequency;
};
constexpr Beep kBeeps[] = {{"BeepHigh", 880.0f}, {"BeepLow", 587.0f}};
constexpr float kBeepSeconds = 0.08f;

// A short sine tone that fades out.
std::vector<float> MakeBeep(float frequency) {
  // The length is 0.08 seconds of samples at kSoundRate, truncated to a whole count.
  std::vector<float> samples(static_cast<std::size_t>(kBeepSeconds * kSoundRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Linear fade from 1 at the first sample towards 0 at the last, so the tone ends without a
    // sudden cut.
    const float fade = 1.0f - float(i) / float(samples.size());
    const float wave = std::sin(2 * std::numbers::pi_v<float> * frequency * float(i) / kSoundRate);
    samples[i] = wave * fade * kBeepLevel;
  }
  return samples;
}

void BuildTitle(Object& world) {
  Object& title = AddPlaced(world, kClassWindow, "Title",
                            "this.SetPosition(0, 0, 10); this.SetWindowMainWindow(1); this.SetWindowAdjustSize(1); "
                            "this.SetWindowAlignToScreen(1); this.SetWindowAlignX(1); this.SetWindowMarginY(30); "
                            "this.SetWindowWidth(320); this.SetWindowHeight(200); this.SetWindowUseSystemSprite(1); "
                            "this.SetWindowBackColor(0.12, 0.16, 0.3, 0.85); this.SetWindowUseSystemFont(1); "
                            "this.SetWindowText(Tarnwick); this.SetWindowTextMarginY(22);");
  // The circle button on the title runs the same script as a release of Quit.
  AddScript(title, "OnWindowInputButtonCircle", "this/Quit.RunScript(OnInputUp);");
  struct MenuButton {
    const char* name;
    const char* label;
    const char* y;
  };
  for (const MenuButton& button : {MenuButton{"Start", "Start", "100"}, MenuButton{"Quit", "Quit", "150"}}) {
    AddPlaced(title, kClassButton, button.name,
              std::string("this.SetPosition(160, ") + button.y +
                  ", 1); this.SetWindowAlignX(1); this.SetWindowAlignY(1); this.SetWindowWidth(120); "
                  "this.SetWindowHeight(36); this.SetWindowUseSystemSprite(1); "
                  "this.SetWindowBackColor(0.3, 0.42, 0.75, 1); this.SetWindowUseSystemFont(1); "
                  "this.SetWindowText(" + button.label + ");");
  }
  // Start's parent is the title, which stops; the title's parent is the World, whose Play script
  // starts the game.
  AddScript(*title.FindChildByName("Start"), "OnInputUp", "parent.Stop(); parent/parent.RunScript(Play);");
  // Exit is called on the object above the World.
  AddScript(*title.FindChildByName("Quit"), "OnInputUp", "parent/parent/parent.Exit();");
}

// The stage's key objects listen only while no menu shows.
constexpr const char* kStageKeys[] = {"Keys", "DropKey", "WalkKeys", "RideKeys"};

// Builds one SetActive call per name in kStageKeys under the World's Stage, all with the same
// flag.
std::string StageKeysActive(bool on) {
  std::string script;
  for (const char* keys : kStageKeys) {
    script += std::string("this/Stage/") + keys + ".SetActive(" + (on ? "1" : "0") + "); ";
  }
  return script;
}

// The turning waits for Start. Escape brings the title back, and on the
// title quits; the World's scripts "ShowTitle" and "Play" are where the
// other places add what a menu or the game needs.
void BuildTitleMenu(Object& world) {
  // At engine start the UI font, sprites and sounds are set on the World's parent, resources are
  // loaded, the title takes focus and the stage keys are switched off.
  AddScript(world, "OnEngineStarted",
            "parent.SetUIWindowFont(MenuFont); parent.SetUIWindowBgSprite(MenuPanel); "
            "parent.SetUIButtonBgSprite(MenuButton); parent.SetUIButtonHiliteSprite(MenuHilite); "
            "parent.SetUIButtonHiliteSound(BeepHigh); parent.SetUIButtonActionSound(BeepLow); "
            "parent.LoadResources(/DemoWorld); this/Title.SetWindowFocus(); " + StageKeysActive(false));
  // Runs the stage keys' let-go script before switching them off, then restarts the title and
  // gives it focus.
  AddScript(world, "ShowTitle",
            "this/Stage/Keys.RunScript(" + std::string(kDemoKeysLetGo) + "); " + StageKeysActive(false) +
                "this/Title.Start(); this/Title.SetWindowFocus();");
  AddScript(world, "Play", StageKeysActive(true) + "this/Stage/Crate/Turn.TimerStart();");
  // Escape exits while the title's action is started, otherwise it runs ShowTitle.
  SetScriptText(world, "OnInputExitToMenu",
                "if ( this/Title.GetActionStarted() ) { parent.Exit(); } else { this.RunScript(ShowTitle); }");
  // Turn's start script is emptied, so the turning begins only when Play starts Turn's timer.
  if (Object* turn = world.FindChildByName("Turn")) SetScriptText(*turn, "OnEngineStarted", "");
  BuildTitle(world);
}

}  // namespace

// Returns false at the first font, mark texture or beep that cannot be added; the skin sprite
// materials are added without a check.
bool AddMenuResources(ResourceDatabase& resources, const fs::path& dataFolder) {
  if (!AddBitmapFont(resources, dataFolder, kDemoFontName)) return false;
  for (const SkinSprite& sprite : kSkinSprites) AddMaterialOfType(resources, sprite.name, sprite.type);
  TextureResource* mark = AddTexture(resources, dataFolder, kMarkSprite, MakeMarkImage());
  if (mark == nullptr) return false;
  AddMaterialOfType(resources, kMarkSprite, kMaterialTextureFont, mark);
  for (const Beep& beep : kBeeps) {
    if (AddSound(resources, dataFolder, beep.name, MakeBeep(beep.frequency), SoundPlace::kFlat) == nullptr) return false;
  }
  return true;
}

void AddTitleMenu(SceneDescription& scene, const std::string& worldName) {
  scene.addResources = [resources = scene.addResources](ResourceDatabase& database, const fs::path& dataFolder) {
    return resources(database, dataFolder) && AddMenuResources(database, dataFolder);
  };
  scene.buildObjects = [build = scene.buildObjects, worldName](Object& root) {
    build(root);
    if (Object* world = root.FindChildByName(worldName, kClassWorld)) BuildTitleMenu(*world);
  };
}

}  // namespace tge
