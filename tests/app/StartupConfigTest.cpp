/*
 * Tests ReadStartupConfig, which builds a StartupConfig from a command line and from an init file
 * in a given folder. The fixture gives each test its own TempFolder: Read passes that folder's
 * path, and WriteInit writes the init file there. The tests cover the defaults, how an init file's
 * lines override the settings, and which malformed options are only ignored and which are errors.
 * They also cover StartSeed, which picks the random seed from a parsed config, and JoinArguments,
 * which builds the command line from argv.
 */
#include <gtest/gtest.h>

#include "app/StartupConfig.h"
#include "tests/support/TempFolder.h"

namespace tge::test {
namespace {

class StartupConfigTest : public ::testing::Test {
 protected:
  // The folder path is where ReadStartupConfig looks for kInitFileName, and it is also the default
  // data root (see NoCommandLineAndNoInitFileGiveTheDefaults).
  StartupConfig Read(const std::string& commandLine) { return ReadStartupConfig(commandLine, folder.Path()); }
  // InitFileEdgeCases calls this once per case in the same folder, so each case reads the text it
  // has just written.
  void WriteInit(const std::string& text) { folder.WriteFile(kInitFileName, text); }

  ::tge::testing::TempFolder folder;
};

TEST_F(StartupConfigTest, NoCommandLineAndNoInitFileGiveTheDefaults) {
  const StartupConfig config = Read("");
  EXPECT_EQ(config.settings.fullScreen, 1);
  EXPECT_EQ(config.settings.width, 1024);
  EXPECT_EQ(config.settings.height, 768);
  EXPECT_EQ(config.settings.colorDepth, 32);
  EXPECT_EQ(config.settings.soundEnabled, 1);
  EXPECT_EQ(config.settings.soundFrequency, 22050);
  EXPECT_EQ(config.settings.soundVoiceLimit, 8);
  EXPECT_EQ(config.settings.renderDeviceEnabled, 1);
  EXPECT_EQ(config.settings.inputEnabled, 1);
  EXPECT_EQ(config.title, "Tarnwick Game Engine");
  EXPECT_EQ(config.icon, "icon.ico");
  // With no init file, the data root is the folder path with a '/' added.
  EXPECT_EQ(config.dataRoot, folder.Path().string() + "/");
  EXPECT_EQ(config.library, "Library.sli");
  EXPECT_EQ(config.globalScene, "Global.sac");
  EXPECT_FALSE(config.playerStartMode);
}

TEST_F(StartupConfigTest, PspEmulationForcesASmallWindow) {
  // Full screen and a 1600 width are asked for, yet -pspemulation=1 overrides them to a 480 x 272
  // window.
  const StartupConfig config = Read("-g_fs=1 -g_w=1600 -pspemulation=1");
  EXPECT_EQ(config.settings.fullScreen, 0);
  EXPECT_EQ(config.settings.width, 480);
  EXPECT_EQ(config.settings.height, 272);
}

TEST_F(StartupConfigTest, DollarsInTheLibraryNameStandForBlanks) {
  // Each '$' becomes a blank: "My$Game$Library.sli" is read as "My Game Library.sli".
  EXPECT_EQ(Read("-lib=My$Game$Library.sli").library, "My Game Library.sli");
  EXPECT_EQ(Read("-sac=Menu.sac").globalScene, "Menu.sac");
}

TEST_F(StartupConfigTest, PlayerStartNeedsBothTheFileAndThePath) {
  const StartupConfig both =
      Read("-playersac=Level.sac -playerpath=Hero -playerstartx=1.5 -playerstarty=-2 -playerstartz=3");
  EXPECT_TRUE(both.playerStartMode);
  EXPECT_EQ(both.playerScene, "Level.sac");
  EXPECT_EQ(both.playerPath, "Hero");
  EXPECT_FLOAT_EQ(both.playerStart.x, 1.5f);
  EXPECT_FLOAT_EQ(both.playerStart.y, -2.0f);
  EXPECT_FLOAT_EQ(both.playerStart.z, 3.0f);
  // Either option alone leaves playerStartMode false, even though the given value is still read.
  EXPECT_FALSE(Read("-playersac=Level.sac").playerStartMode);
  EXPECT_FALSE(Read("-playerpath=Hero").playerStartMode);
}

TEST_F(StartupConfigTest, InitFileLinesLoseTheirLineEnds) {
  // Lines are, in order: root, library, an unread third line, title and icon. The root already
  // ends in '\\', so no '/' is added to it.
  WriteInit("game\\\r\nMain Library.sli\r\nnot used\r\nMy Game\r\ngame.png\r\n");
  const StartupConfig config = Read("-lib=Other.sli");
  EXPECT_EQ(config.dataRoot, "game\\");
  // The second line replaces the command line's library.
  EXPECT_EQ(config.library, "Main Library.sli");
  EXPECT_EQ(config.title, "My Game");
  EXPECT_EQ(config.icon, "game.png");
}

TEST_F(StartupConfigTest, InitFileEdgeCases) {
  struct Case {
    const char* text;
    const char* dataRoot;
    const char* library;
    const char* title;
    const char* icon;
  };
  const Case cases[] = {
      // An empty root stays empty; empty title and icon keep the defaults.
      {"\nLibrary.sli\n\n\n\n", "", "Library.sli", "Tarnwick Game Engine", "icon.ico"},
      // A root without a trailing separator gets one.
      {"game\nLib.sli\n\nT\nI", "game/", "Lib.sli", "T", "I"},
      {"/opt/game/\nLib.sli\n", "/opt/game/", "Lib.sli", "Tarnwick Game Engine", "icon.ico"},
      // An empty second line still replaces the library.
      {"root\\\n\n", "root\\", "", "Tarnwick Game Engine", "icon.ico"},
      // A short file leaves the rest empty.
      {"a\r\nb", "a/", "b", "Tarnwick Game Engine", "icon.ico"},
  };
  // SCOPED_TRACE puts the init text into any failure message, so the failing case can be told
  // apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteInit(c.text);
    const StartupConfig config = Read("-lib=Cmd.sli");
    EXPECT_EQ(config.dataRoot, c.dataRoot);
    EXPECT_EQ(config.library, c.library);
    EXPECT_EQ(config.title, c.title);
    EXPECT_EQ(config.icon, c.icon);
  }
}

TEST_F(StartupConfigTest, TheShellsOwnOptionsAreReadWhenWellFormed) {
  const StartupConfig config =
      Read("-g_fs=0 -shot=x.bmp -shotframe=3 -shotstep=0.1 -frametimes=t.txt -seed=4294967295 -slowclock=10");
  ASSERT_TRUE(config.screenshot.has_value());
  EXPECT_EQ(config.screenshot->file, "x.bmp");
  EXPECT_EQ(config.screenshot->frame, 3);
  EXPECT_DOUBLE_EQ(config.screenshot->step, 0.1);
  EXPECT_EQ(config.frameTimesFile, "t.txt");
  EXPECT_EQ(config.seed, 4294967295u);
  EXPECT_EQ(config.slowClock, 10);
  // Without -slowclock, the clock's slowness defaults to 1.
  EXPECT_EQ(Read("-g_fs=0").slowClock, 1);
  EXPECT_TRUE(config.ignoredOptions.empty());
  EXPECT_TRUE(config.optionErrors.empty());
}

// Options that do nothing are named and the game starts without them;
// options that cannot work as given keep it from starting.
TEST_F(StartupConfigTest, OptionsThatDoNothingOrCannotWorkAreNamed) {
  struct Case {
    const char* commandLine;
    const char* ignored;
    const char* error;
  };
  // A null in the ignored or error column means that list must stay empty. A bad display or
  // library value is only ignored, while bad screenshot, seed or clock values are errors.
  const Case cases[] = {
      {"-g_w=abc", "-g_w=abc: -g_w takes 640, 800, 1024, 1280 or 1600; ignored", nullptr},
      {"-g_fs", "-g_fs: -g_fs takes 0 or 1; ignored", nullptr},
      {"-lib", "-lib: give a value, as -lib=VALUE; ignored", nullptr},
      {"-shotframe=20", nullptr, "-shotframe and -shotstep need -shot=FILE, the picture to write"},
      {"-shotstep=0.1", nullptr, "-shotframe and -shotstep need -shot=FILE, the picture to write"},
      {"-shot=x.bmp -shotframe=abc", nullptr, "-shotframe=abc: the frame is a whole number from 1 up"},
      {"-shot=x.bmp -shotframe=0", nullptr, "-shotframe=0: the frame is a whole number from 1 up"},
      {"-shot=x.bmp -shotstep=-1", nullptr, "-shotstep=-1: the step is a number of seconds above 0"},
      {"-shot", nullptr, "-shot: give a file name, as -shot=FILE"},
      {"-frametimes", nullptr, "-frametimes: give a file name, as -frametimes=FILE"},
      {"-seed=-1", nullptr, "-seed=-1: the seed is a whole number from 0 to 4294967295"},
      {"-seed=4294967296", nullptr, "-seed=4294967296: the seed is a whole number from 0 to 4294967295"},
      {"-seed", nullptr, "-seed: the seed is a whole number from 0 to 4294967295"},
      {"-slowclock=0", nullptr, "-slowclock=0: the clock's slowness is a whole number from 1 up"},
      {"-slowclock", nullptr, "-slowclock: the clock's slowness is a whole number from 1 up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    const StartupConfig config = Read(c.commandLine);
    // Each case expects at most one message in each list.
    EXPECT_EQ(config.ignoredOptions, c.ignored ? std::vector<std::string>{c.ignored} : std::vector<std::string>{});
    EXPECT_EQ(config.optionErrors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  // An ignored option leaves its setting at the default: width stays 1024 after -g_w=abc.
  EXPECT_EQ(Read("-g_w=abc").settings.width, 1024);
}

// An unknown token is named as it was typed, and the options are listed once
// after it; one that lacks only its '-' is told so.
TEST_F(StartupConfigTest, UnknownOptionsAreNamedAsTypedAndTheOptionsListed) {
  struct Case {
    const char* commandLine;
    const char* ignored;
  };
  const Case cases[] = {
      {"-colour=red", "-colour=red: no such start-up option; ignored"},
      {"--help", "--help: no such start-up option; ignored"},
      {"g_fs=0", "g_fs=0: an option begins with '-', as -g_fs=0; ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    const StartupConfig config = Read(c.commandLine);
    // Two entries: the message naming the token, then the list of start-up options.
    ASSERT_EQ(config.ignoredOptions.size(), 2u);
    EXPECT_EQ(config.ignoredOptions[0], c.ignored);
    const std::string& list = config.ignoredOptions[1];
    // Only the list's start, one option in the middle and its end are checked, so options added
    // between them do not break the test.
    EXPECT_TRUE(list.starts_with("Start-up options: -g_fs=0|1 -g_w=640|800|1024|1280|1600 ")) << list;
    EXPECT_NE(list.find(" -lib=VALUE "), std::string::npos) << list;
    EXPECT_TRUE(list.ends_with(" -shot=FILE -shotframe=N -shotstep=SECONDS -frametimes=FILE -seed=N -slowclock=N"))
        << list;
    EXPECT_TRUE(config.optionErrors.empty());
    // The misspelt g_fs=0 is not applied, so full screen keeps its default of 1.
    EXPECT_EQ(config.settings.fullScreen, 1);
  }
  // Two unknown tokens give three entries, because the options list is added only once.
  EXPECT_EQ(Read("-colour=red --help").ignoredOptions.size(), 3u);
}

// A given seed holds; a stepped clock without one gets the same fixed seed
// every run.
TEST_F(StartupConfigTest, TheSeedIsGivenOrFixedWhenTheClockIsStepped) {
  // An explicit seed is returned as given, whether or not the clock is stepped; 0 counts as a
  // given seed.
  EXPECT_EQ(StartSeed(Read("-seed=42")), 42u);
  EXPECT_EQ(StartSeed(Read("-shot=x.bmp -shotstep=0.1 -seed=0")), 0u);
  // Without a seed, a stepped clock gets the same seed whatever the screenshot file or step.
  EXPECT_EQ(StartSeed(Read("-shot=x.bmp -shotstep=0.1")), StartSeed(Read("-shot=y.bmp -shotstep=0.5")));
}

TEST(JoinArgumentsTest, ArgumentsAreJoinedWithBlanks) {
  const char* argv[] = {"tarnwick", "-g_fs=0", "-lib=A$B.sli"};
  // argv[0], the program name, is left out, so an argc of 1 gives an empty string.
  EXPECT_EQ(JoinArguments(3, argv), "-g_fs=0 -lib=A$B.sli");
  EXPECT_EQ(JoinArguments(1, argv), "");
}

}  // namespace
}  // namespace tge::test
