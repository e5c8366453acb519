/*
 * Drives the engine through scripts and direct commands and checks what each one leaves behind:
 * scene save, open and unload, display toggles and skin settings, the system settings file on
 * disk, and resource loading with a progress display. Each test gets a fresh engine from
 * EngineTest, with its data path in a temporary folder, so names such as level.sac and
 * ATessary.sas resolve inside that folder. EngineResourcesTest creates the services before the
 * engine and destroys them after it. RecordingDisplay and CountsCollections watch the loading path
 * from outside the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/files/SerializeStream.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "engine/ProgressDisplay.h"
#include "services/EngineServices.h"
#include "services/RenderCommand.h"
#include "services/render/RenderQueue.h"
#include "services/resources/MaterialResource.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/UsesResources.h"

namespace tge::test {
namespace {

using EngineCommandsTest = EngineTest;

// Runs the text with the engine as the script's this, so "this.X()" reaches engine commands; the
// last argument is null in every call here.
void Script(Engine& engine, const std::string& text) { RunScriptText(engine, text, nullptr); }

// Lives for the whole test program, so the test that uses it resets it to zero before installing
// the callback.
int quitCalls = 0;
void CountQuit() { ++quitCalls; }

TEST_F(EngineCommandsTest, ScriptsOpenSaveAndUnloadScenes) {
  // Builds Level with a child Door under the engine, so the saved scene holds a two-level tree.
  Add(Add(*engine, "Level"), "Door");
  Script(*engine, "this.ATessarySaveAs(\"level.sac\");");
  EXPECT_EQ(engine->GetSceneFileName(), "level.sac");

  // Opening reloads the scene; DeletePendingObjects runs before the count so that objects queued
  // for deletion by the open are gone and only the reloaded Level remains.
  Script(*engine, "this.ATessaryOpen(\"level.sac\");");
  EXPECT_EQ(engine->GetSceneFileName(), "level.sac");
  engine->GetServices().DeletePendingObjects();
  ASSERT_EQ(engine->GetChildCount(), 1);
  Object& level = *engine->GetChild(0);
  // The reloaded level joins the engine's world and is started, as a freshly built one would be.
  EXPECT_EQ(level.GetWorld(), &engine->GetEngineWorld());
  EXPECT_TRUE(level.IsStarted());

  // A file that cannot be opened leaves the level as it was and says so;
  // scripts anywhere reach the engine as "/".
  ::testing::internal::CaptureStderr();
  // Run from the level rather than the engine, to show that "/" resolves to the engine from any
  // object.
  RunScriptText(level, "/.ATessaryOpen(\"missing.sac\");", nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("ATessaryOpen(missing.sac): Error Opening File:"), std::string::npos) << said;
  EXPECT_NE(said.find("the level stays as it was"), std::string::npos) << said;
  EXPECT_EQ(engine->GetSceneFileName(), "level.sac");
  engine->GetServices().DeletePendingObjects();
  ASSERT_EQ(engine->GetChildCount(), 1);
  // Same address as before: the failed open did not replace the level.
  EXPECT_EQ(engine->GetChild(0), &level);
}

// File A's load event unloads File B, which destroys File C: C was listed
// before the walk began and must be skipped, not touched.
TEST_F(EngineCommandsTest, LoadFileObjectsSkipsFilesDestroyedByAnEarlierLoad) {
  // Saves a Scratch tree to a.sac and deletes it, so File A has a real file to load.
  Object& scratch = Add(*engine, "Scratch");
  Add(scratch, "Crate");
  ASSERT_TRUE(engine->GetServices().SaveObjectFile(scratch, "a.sac"));
  engine->GetServices().DeleteObject(scratch, false);
  File& a = AddFile(*engine, "A", "a.sac");
  a.SetUseScript(true);
  // A's load event reaches B through the engine path "/B" and unloads it.
  a.GetScripts()->push_back({"OnFileLoaded", "/B.FileUnLoad();", File::kOnFileLoaded, 0});
  File& b = AddFile(*engine, "B", "missing-b.sac");
  // B is flagged as loaded, so unloading it really removes its child C.
  b.SetFileFlag(kFileLoaded, true);
  AddFile(b, "C", "missing-c.sac");
  // The walk loads A first; A's event unloads B, which destroys C before the walk reaches it, so C
  // must be skipped.
  engine->ExecuteCommand(Engine::kLoadFileObjects, nullptr);
  EXPECT_EQ(b.GetChildCount(), 0);
}

TEST_F(EngineCommandsTest, SwitchesTogglesAndSkinNamesThroughScripts) {
  // ShowLight runs twice and cancels itself out, leaving only the stats flag in the mask.
  Script(*engine, "this.ShowLight(); this.ShowStats(); this.ShowLight();");
  EXPECT_EQ(engine->GetHelperDisplayMask(), kShowFlagStats);
  Script(*engine, "this.ShowAllHelpers();");
  // ShowAllHelpers sets every bit of the mask.
  EXPECT_EQ(engine->GetHelperDisplayMask(), ~0u);
  Script(*engine, "this.HideAllHelpers(); this.SetDrawSpaces(0); this.SetCursorActive(1); this.SetCursorPosition(3, 4, 5);");
  EXPECT_EQ(engine->GetHelperDisplayMask(), 0u);
  EXPECT_FALSE(engine->GetDrawSpaces());
  EXPECT_TRUE(engine->GetCursorActive());
  // The second argument of SetCursorPosition is y, here 4.
  EXPECT_EQ(engine->GetCursorPosition().y, 4.0f);
  Script(*engine, "this.SetUIWindowFont(\"Arial\"); this.SetUIButtonHiliteColor(0.5, 0.25, 0, 1);");
  EXPECT_EQ(engine->GetSkinName(kSkinWindowFont), "Arial");
  // The second colour argument is green, 0.25.
  EXPECT_EQ(engine->GetSkinColor(kSkinButtonHiliteColor).g, 0.25f);

  quitCalls = 0;
  // Exit reaches the quit callback exactly once.
  engine->SetQuitCallback(&CountQuit);
  Script(*engine, "this.Exit();");
  EXPECT_EQ(quitCalls, 1);
}

// The command always toggles; the value only records what was asked.
TEST_F(EngineCommandsTest, EnableSimulatorTogglesWhateverTheValue) {
  // The first call builds the simulator even though it passes 0.
  Script(*engine, "this.SetEnableSimulator(0);");
  EXPECT_TRUE(engine->IsSimulatorBuilt());
  // The same 0 a second time tears the simulator down again.
  Script(*engine, "this.SetEnableSimulator(0);");
  EXPECT_FALSE(engine->IsSimulatorBuilt());
}

TEST_F(EngineCommandsTest, SystemSettingsRoundTripAndComeBackFromTheDisk) {
  Script(*engine, "this.SetUIWindowFont(\"Arial\"); this.SetUICheckBoxCheckedSprite(\"Tick\"); this.SetCursorActive(1);");
  // SaveSystemSettings writes ATessary.sas into the data path.
  Script(*engine, "this.SetUIWindowBgColor(0.5, 0.5, 0.5, 1); this.SetCursorMaterial(\"Arrow\"); this.SaveSystemSettings();");
  const std::string saved = folder.ReadFile("ATessary.sas");
  ASSERT_FALSE(saved.empty());
  // The engine is shut down and built anew, so the values checked next can only come from the
  // file.
  ShutdownEngine();

  ASSERT_TRUE(CreateEngine());
  engine = GetEngine();
  // No explicit load follows: the checks below show the settings are back once the data path
  // points at the folder again.
  engine->SetDataPath(folder.Path().string() + "/");
  EXPECT_EQ(engine->GetSkinName(kSkinWindowFont), "Arial");
  EXPECT_EQ(engine->GetSkinName(kSkinCheckBoxCheckedSprite), "Tick");
  EXPECT_EQ(engine->GetSkinColor(kSkinWindowBgColor).r, 0.5f);
  EXPECT_TRUE(engine->GetCursorActive());
  ASSERT_TRUE(engine->SaveSystemSettings());
  // A fresh save gives identical bytes, so every saved field survives the round trip.
  EXPECT_EQ(folder.ReadFile("ATessary.sas"), saved);
}

TEST_F(EngineCommandsTest, DamagedSystemSettingsAreRefused) {
  ASSERT_TRUE(engine->SaveSystemSettings());
  const std::string saved = folder.ReadFile("ATessary.sas");
  // Two damaged forms: the first half of a valid file, and a bare four-byte file.
  for (const std::string& bytes : {saved.substr(0, saved.size() / 2), std::string("\x02\0\0\0", 4)}) {
    folder.WriteFile("ATessary.sas", bytes);
    EXPECT_FALSE(engine->LoadSystemSettings());
  }
}

// A user who starts an older build once keeps the newer build's settings,
// and hears why once.
TEST_F(EngineCommandsTest, NewerSystemSettingsSurviveAStartAndASave) {
  // Written before shutdown, so the recreated engine meets this file when it starts.
  const std::string newer = std::string("\x03\0\0\0", 4) + std::string(246, 'x');
  folder.WriteFile("ATessary.sas", newer);
  ShutdownEngine();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(CreateEngine());
  engine = GetEngine();
  engine->SetDataPath(folder.Path().string() + "/");
  // Saving is refused rather than overwriting the newer file.
  EXPECT_FALSE(engine->SaveSystemSettings());
  Script(*engine, "this.SaveSystemSettings();");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(folder.ReadFile("ATessary.sas"), newer);
  const std::string said = "System settings " + (folder / "ATessary.sas") + " are from a newer version (3;";
  // find equal to rfind means the message appears at most once across the start and both saves;
  // the next check makes it exactly once.
  EXPECT_EQ(errors.find(said), errors.rfind(said)) << errors;
  EXPECT_NE(errors.find(said), std::string::npos) << errors;
}

// The loader reads the starting width, 208, as the full bar and sets smaller widths as it
// advances; each Redraw records the width set at that moment.
class RecordingDisplay : public ProgressDisplay {
 public:
  float GetWidth() const override { return width; }
  void SetWidth(float value) override { width = value; }
  void SetActive(bool on) override { active = on; }
  void Redraw() override { shown.push_back(width); }
  float width = 208;
  bool active = false;
  std::vector<float> shown;
};

using ::tge::testing::UsesResources;


// Counts the resource collections that reach it.
class CountsCollections : public Object {
 public:
  // Counts only collect commands that carry arguments, then passes every command on to Object so
  // its usual handling still runs.
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kCommandCollectResources && args != nullptr) ++collections;
    return Object::ExecuteCommand(id, args);
  }
  int collections = 0;
};

// The engine over services of its own, which end with it.
class EngineResourcesTest : public EngineTest {
 protected:
  // The services must exist before EngineTest creates the engine, and they are destroyed only
  // after the engine shuts down.
  void SetUp() override {
    ASSERT_TRUE(CreateEngineServices());
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    DestroyEngineServices();
  }

  // An object under the engine that collects a new resource of each type.
  UsesResources& AddUser(const std::vector<int>& types) {
    ResourceDatabase& database = GetEngineServices()->GetResources();
    auto user = std::make_unique<UsesResources>();
    for (const int type : types) {
      std::unique_ptr<Resource> resource = database.CreateResource(type);
      // Names follow position in the list: used0, used1, and so on.
      resource->SetName("used" + std::to_string(user->resources.size()));
      // Registering passes ownership to the database, which returns a slot; the user keeps the
      // database's pointer for that slot.
      user->resources.push_back(database.GetResourceBySlot(database.RegisterResource(std::move(resource))));
    }
    // The engine takes ownership, and the returned reference stays valid while the child lives.
    return static_cast<UsesResources&>(*engine->AddChild(std::move(user)));
  }
};

// Text arguments keep the blanks before them, so a path written after ", "
// starts with a blank and names nothing: without its window the statement
// loads nothing. Written without blanks, the empty middle path is no root.
TEST_F(EngineResourcesTest, ProgressBarStatementPathsKeepTheBlanksBeforeThem) {
  // A reference is kept before ownership moves under Levels, so the count can still be read.
  auto owned = std::make_unique<CountsCollections>();
  CountsCollections& level = *owned;
  Add(*engine, "Levels").AddChild(std::move(owned))->SetName("Stage");
  Add(Add(*engine, "Menus"), "Loading");
  // Without blanks the empty middle path is skipped and Stage collects once; after ", " the later
  // paths begin with a blank and name nothing; the quoted form also has blanks after its commas
  // and loads nothing.
  const std::pair<const char*, int> cases[] = {
      {"this.LoadResourcesWithProgressBar(/Levels/Stage,,/Menus/Loading);", 1},
      {"this.LoadResourcesWithProgressBar(/Levels/Stage, , /Menus/Loading);", 0},
      {"this.LoadResourcesWithProgressBar(\"/Levels/Stage\", \"\", \"/Menus/Loading\");", 0},
  };
  for (const auto& [text, loads] : cases) {
    // Only the difference is checked, so collections from earlier cases don't count.
    const int before = level.collections;
    Script(*engine, text);
    EXPECT_EQ(level.collections - before, loads) << text;
  }
}

TEST_F(EngineResourcesTest, ProgressGrowsByAStepEveryTenResources) {
  // One hundred raw files under a single root give ten steps of ten resources each.
  Object& root = AddUser(std::vector<int>(100, kRawFileResource));
  RecordingDisplay display;
  engine->LoadResourcesWithProgressBar(root, nullptr, &display);
  // Two opening redraws at 4 and 8, then one redraw per ten resources, each 20 wider: 28, 48, and
  // so on up to 208, twelve in all.
  ASSERT_EQ(display.shown.size(), 12u);
  EXPECT_EQ(display.shown[0], 4.0f);
  EXPECT_EQ(display.shown[1], 8.0f);
  EXPECT_EQ(display.shown[2], 28.0f);
  EXPECT_EQ(display.shown.back(), 208.0f);
  // When loading ends, the width is back at the full 208 and the display is switched off.
  EXPECT_EQ(display.width, 208.0f);
  EXPECT_FALSE(display.active);
}

// A load pass, by either path, queues one empty sprite of each material it
// loaded, so the coming frame builds the material's sprite states; an
// unload pass queues none.
TEST_F(EngineResourcesTest, LoadingPreparesEachMaterialAsAnEmptySprite) {
  UsesResources& root = AddUser({kRawFileResource, kMaterialResource});
  const MaterialResource* material = ResourceCast<MaterialResource>(root.resources.back());
  ASSERT_NE(material, nullptr);
  RenderQueue& queue = GetEngineServices()->GetRenderQueue();
  // Collects the screen quads from the overlay list and then resets the queue, so each pass is
  // checked on its own.
  auto quads = [&queue] {
    std::vector<const ScreenQuadCommand*> found;
    for (const RenderCommand* c = queue.GetList(kListOverlay); c != nullptr; c = c->next) {
      if (c->kind == RenderCommandKind::kScreenQuad) found.push_back(static_cast<const ScreenQuadCommand*>(c));
    }
    queue.Reset();
    return found;
  };
  const std::pair<const char*, std::function<void()>> passes[] = {
      {"plain", [&] { engine->LoadResources(root); }},
      {"with progress", [&] { engine->LoadResourcesWithProgressBar(root, nullptr, nullptr); }}};
  for (const auto& [name, load] : passes) {
    SCOPED_TRACE(name);
    load();
    const std::vector<const ScreenQuadCommand*> prepared = quads();
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]->material, material);
    // Every vertex sits on the first vertex's point, so the quad has no area.
    for (const ScreenVertex& v : prepared[0]->vertices) {
      EXPECT_EQ(v.x, prepared[0]->vertices[0].x);
      EXPECT_EQ(v.y, prepared[0]->vertices[0].y);
    }
  }
  // An unload pass queues no quad.
  engine->UnloadResources(root);
  EXPECT_TRUE(quads().empty());
}

}  // namespace
}  // namespace tge::test
