// A file a command cannot read is said on standard error, once, with the
// object, the command, the file and the reason, on the real executable: a
// misspelt level, a folder, a nested File whose file is missing, a recording
// and a scene that are not there. The game goes on and ends cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/StartupConfig.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "tests/app/ProgramRun.h"
#include "tools/SceneWriter.h"

namespace tge::test {
namespace {

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(UnreadableFileTest, EachFailedReadIsSaidOnceWithTheFileAndTheReason) {
  ::tge::testing::TempFolder folder;
  SceneDescription scene;
  scene.buildObjects = [](Object& root) {
    Object& world = *CreateObject(kClassWorld, nullptr, root, "Level");
    AddPlaced(world, kClassSpace, "Room", "this.SetSpaceBoxMin(-10, -10, -10); this.SetSpaceBoxMax(10, 10, 10);");
    RunScript(*CreateObject(kClassFile, nullptr, world, "Cellar"), "this.SetFileName(Celar.sac);");
    Object& loader = *CreateObject(kClassFile, nullptr, world, "Loader");
    RunScript(loader, "this.SetFileAutoLoad(0);");
    AddScript(loader, "OnEngineStarted",
              "this.SetFileName(Levl1.sac); this.FileLoad(); this.FileLoad(); this.FileOpen(Folder.sac); "
              "this.PlayObjectRecording(Walk); /.ATessaryOpen(Levl2.sac);");
  };
  std::string error;
  ASSERT_TRUE(WriteSceneFiles(folder.Path() / "Data", scene, error)) << error;
  std::filesystem::create_directories(folder.Path() / "Data" / "Folder.sac");
  folder.WriteFile(kInitFileName, folder.Path().string() + "\nLibrary.sli\n\nUnreadable file test " +
                                      std::to_string(::getpid()) + "\n\n");
  const ProgramEnd end = StartProgram(folder, "-g_w=160 -g_h=120 -s_e=0 -shot=shot.bmp -shotframe=2");
  ExpectCleanRun(end.status, end.output);
  const std::string data = folder.Path().string() + "/Data";
  const std::string lines[] = {
      "File /Level/Cellar: FileAutoLoad(Celar.sac): Error Opening File: " + data + "\\Celar.sac: no such file\n",
      "File /Level/Loader: FileLoad(Levl1.sac): Error Opening File: " + data +
          "\\Levl1.sac: no such file; the File stays as it was\n",
      "File /Level/Loader: FileOpen(Folder.sac): Error Opening File: " + data +
          "\\Folder.sac: it is a folder; the File stays as it was\n",
      "File /Level/Loader: PlayObjectRecording(Walk): Error Opening File: " + data + "\\Walk.oan: no such file\n",
      "Engine /: ATessaryOpen(Levl2.sac): Error Opening File: " + data + "\\Levl2.sac: no such file; the level stays as it "
                                                                 "was\n"};
  for (const std::string& line : lines) EXPECT_EQ(CountOf(end.output, line), 1u) << line << "in:\n" << end.output;
}

}  // namespace
}  // namespace tge::test
