#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/window/MessageBox.h"
#include "tests/platform/window/SdlTestEnvironment.h"

namespace tge::platform {
namespace {

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlatformMessageBox, HeadlessRunWritesTextToStandardErrorWithoutBlocking) {
  UseHeadlessSdl();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_FALSE(CanShowMessageBox());
  ::testing::internal::CaptureStderr();
  ShowMessageBox("Error", "Found %s no space\nsecond line");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Found %s no space\nsecond line\n");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PlatformMessageBox, BeforeVideoStartsOnlyANamedDisplayAllowsABox) {
  // Earlier tests of the same process may have left the video running.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL's video already runs in this process";
  ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "Test");
  ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  {
    ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
    ScopedEnvironment display("DISPLAY", ":5");
    EXPECT_FALSE(CanShowMessageBox());
  }
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  {
    ScopedEnvironment display("DISPLAY", nullptr);
    EXPECT_FALSE(CanShowMessageBox());
  }
  ScopedEnvironment display("DISPLAY", ":5");
  EXPECT_TRUE(CanShowMessageBox());
}

// A box nobody is likely to see is skipped: boxes turned off (a picture
// run), or standard input no terminal outside a desktop session.
TEST(PlatformMessageBox, NoBoxWhereNobodyWatches) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL's video already runs in this process";
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnvironment display("DISPLAY", ":5");
  ScopedEnvironment session("XDG_SESSION_DESKTOP", nullptr);
  ScopedEnvironment desktopSession("DESKTOP_SESSION", nullptr);
  {
    ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "Test");
    SetMessageBoxesShown(false);
    EXPECT_FALSE(CanShowMessageBox());
    SetMessageBoxesShown(true);
    EXPECT_TRUE(CanShowMessageBox());
  }
  ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", nullptr);
  EXPECT_EQ(CanShowMessageBox(), isatty(STDIN_FILENO) != 0);
}

// The desktop's dialog program shows the box (SDL's own needs X core fonts
// that a virtual X server lacks); its text reaches it as one argument. A
// stand-in `zenity` records what it got; without one, nothing is shown.
TEST(PlatformMessageBox, DialogProgramShowsTheBox) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("tge-box-test-" + std::to_string(getpid()));
  fs::create_directories(folder);
  ScopedEnvironment path("PATH", folder.c_str());
  EXPECT_FALSE(ShowWithDialogProgram("Error", "nothing to show it"));
  const fs::path zenity = folder / "zenity";
  std::ofstream(zenity) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << (folder / "got").string() << "\"\n";
  fs::permissions(zenity, fs::perms::owner_all);
  EXPECT_TRUE(ShowWithDialogProgram("Error", "System_Serialize: <no> $(file)\nsecond line"));
  std::stringstream got;
  got << std::ifstream(folder / "got").rdbuf();
  EXPECT_EQ(got.str(), "--error|--no-markup|--title=Error|--text=System_Serialize: <no> $(file)\nsecond line|");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tge::platform
