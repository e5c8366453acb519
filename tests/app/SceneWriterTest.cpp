// The scene writer's scripts: an event the object's set-up already made a
// record for takes the script in that record, and a script that fails
// while the scene is built fails the write. A library entry whose file the
// writer did not write is said.
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/object/ObjectRecords.h"
#include "engine/Engine.h"
#include "services/sound/SoundResource.h"
#include "tests/support/TempFolder.h"
#include "tools/SceneWriter.h"

namespace tge::test {
namespace {

TEST(SceneWriterTest, AScriptForAnEventWithARecordGoesIntoThatRecord) {
  ::tge::testing::TempFolder folder;
  SceneDescription scene;
  std::vector<ObjectScript> scripts;
  scene.buildObjects = [&scripts](Object& root) {
    Object& pad = *CreateObject(kClassTrigger, nullptr, root, "Pad");
    // Initialising the trigger makes the record for its OnTriggerEnter event; the script deleted
    // below and the one added after must both concern that record.
    pad.ExecuteCommand(kCommandInitializeNewObject, nullptr);
    RunScript(pad, "this.DeleteScript(OnTriggerEnter);");
    AddScript(pad, "OnTriggerEnter", "parent.SetActive(0);");
    // Copied while the scene is still being built, so the checks below can read the scripts after
    // WriteSceneFiles returns.
    scripts = pad.GetScripts()->All();
  };
  std::string error;
  ASSERT_TRUE(WriteSceneFiles(folder.Path() / "Data", scene, error)) << error;
  // One entry shows that AddScript reused the existing OnTriggerEnter record rather than adding a
  // second one beside it.
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].name, "OnTriggerEnter");
  EXPECT_EQ(scripts[0].text, "parent.SetActive(0);");
  EXPECT_EQ(scripts[0].flags & kScriptDisabled, 0);
}

TEST(SceneWriterTest, AScriptThatFailsWhileTheSceneIsBuiltFailsTheWrite) {
  ::tge::testing::TempFolder folder;
  SceneDescription scene;
  scene.buildObjects = [](Object& root) {
    // The second statement names SetPositon, which is not a command, so it is the one failing
    // statement counted in the error below.
    RunScript(*CreateObject(kClassObject, nullptr, root, "Box"), "this.SetPosition(1, 2, 3); this.SetPositon(1, 2, 3);");
  };
  std::string error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteSceneFiles(folder.Path() / "Data", scene, error));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("this.SetPositon(1, 2, 3)"), std::string::npos) << said;
  EXPECT_EQ(error, "1 script statement(s) or condition(s) failed while the scene was built (said above)");
  // The write reports failure, yet Global.sac is still on disk.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Data" / "Global.sac"));
}

TEST(SceneWriterTest, ALibraryEntryWhoseFileIsNotWrittenIsSaid) {
  ::tge::testing::TempFolder folder;
  SceneDescription scene;
  scene.addResources = [](ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
    // horn.wav is never written, while Sounds/bell.wav is written below, so only Horn is reported.
    RegisterResource<SoundResource>(resources, "Horn", "horn.wav");
    RegisterResource<SoundResource>(resources, "Bell", "Sounds\\bell.wav");
    std::filesystem::create_directories(dataFolder / "Sounds");
    return WriteDataFile(dataFolder / "Sounds" / "bell.wav", {1, 2});
  };
  scene.buildObjects = [](Object& root) { CreateObject(kClassObject, nullptr, root, "Box"); };
  std::string error;
  ::testing::internal::CaptureStderr();
  // A library entry with a missing file is only reported on stderr; the write still succeeds.
  EXPECT_TRUE(WriteSceneFiles(folder.Path() / "Data", scene, error)) << error;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Library.sli: Sound \"Horn\" names the file horn.wav, which is not in " +
                (folder.Path() / "Data").string() + "\n");
}

}  // namespace
}  // namespace tge::test
