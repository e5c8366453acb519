// Start-ups that fail, run as the real program: the reason reaches standard
// error and the exit status, a run nobody watches never waits for a click,
// and a box that does wait still gives way to SIGTERM and SIGINT. No game
// data is needed: each run stops before the library is read.
//
// The box runs have no display at all (X asked for without an X display, a
// Wayland one named that is not there), so the window cannot open, SDL cannot draw a box, and the
// stand-in dialog program `zenity` on the PATH shows it: it records its
// process id and then waits as a box does.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/WaitFor.h"

extern char** environ;

namespace tge::test {
namespace {

class StartupErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.Path() / "bin");
    folder.WriteFile("bin/zenity", "#!/bin/sh\necho $$ > '" + folder / "box" + "'\nexec sleep 600\n");
    std::filesystem::permissions(folder.Path() / "bin/zenity", std::filesystem::perms::owner_all);
  }

  // The shell command that runs the program in the folder, its standard
  // input not a terminal and its output in out.txt.
  std::string Command(const std::string& environment, const std::string& options) const {
    return "cd '" + folder.Path().string() + "' && exec env " + environment + " XDG_RUNTIME_DIR='" +
           folder.Path().string() + "' LIBGL_ALWAYS_SOFTWARE=1 '" TGE_TARNWICK "' -g_fs=0 -g_w=640 -g_h=480 " +
           options + " < /dev/null > out.txt 2>&1";
  }

  // Without any display, with the stand-in dialog program first on the
  // PATH; more holds env's own arguments (its -u before any NAME=VALUE).
  std::string NoDisplay(const std::string& more) const {
    return "-u DISPLAY " + more + " SDL_VIDEODRIVER=x11 WAYLAND_DISPLAY=tge-no-display PATH='" + folder / "bin" +
           "':\"$PATH\"";
  }

  int Run(const std::string& environment, const std::string& options) const {
    const std::string command = std::string(kHangGuarded) + "sh -c \"" +
                                Escaped(Command(environment, options)) + "\"";
    return std::system(command.c_str());
  }

  static std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '"' || c == '$' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  }

  pid_t Start(const std::string& environment, const std::string& options) const {
    const std::string command = Command(environment, options);
    std::vector<char*> argv{const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                            nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  }

  ::tge::testing::TempFolder folder;
};

// The Mesa override below 3.3 and a sound back-end that does not exist: the
// message names the API, the driver's words and the way out; a picture run
// ends with status 1 at once.
TEST_F(StartupErrorTest, TheReasonReachesStandardErrorAndEndsAPictureRun) {
  struct Case {
    const char* environment;
    const char* options;
    std::vector<std::string> words;
  };
  // On an X display, an indirect context, which the X server refuses with an
  // X error (Xlib's own handler would end the program there).
  const char* display = std::getenv("DISPLAY");
  const bool onX = display != nullptr && *display != '\0';
  const Case cases[] = {
      {onX ? "SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_INDIRECT=1 ALSOFT_DRIVERS=null" : "", "-s_e=1",
       {"Error - Creating OpenGL Device", "cannot create an OpenGL 3.3 core context",
        "the X server refused X_GLXCreateContext (GLX 3): BadValue"}},
      {"MESA_GL_VERSION_OVERRIDE=3.2 ALSOFT_DRIVERS=null", "-s_e=1",
       {"Error - Creating OpenGL Device", "cannot create an OpenGL 3.3 core context", "offers OpenGL 3.2"}},
      {"MESA_GL_VERSION_OVERRIDE=2.1 ALSOFT_DRIVERS=null", "-s_e=1",
       {"Error - Creating OpenGL Device", "cannot create an OpenGL 3.3 core context", "offers OpenGL 2.1"}},
      {"ALSOFT_DRIVERS=no-such-output", "-s_e=1",
       {"Error - Creating OpenAL Sound", "ALSOFT_DRIVERS=no-such-output", "-s_e=0"}},
  };
  for (const Case& c : cases) {
    if (*c.environment == '\0') continue;
    SCOPED_TRACE(c.environment);
    const int status = Run(std::string("SDL_VIDEODRIVER=offscreen ") + c.environment,
                           std::string(c.options) + " -shot=x.bmp");
    const std::string output = folder.ReadFile("out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    for (const std::string& word : c.words) EXPECT_NE(output.find(word), std::string::npos) << word << "\n" << output;
    EXPECT_EQ(output.find("DirectX"), std::string::npos) << output;
  }
}

// Under -shot, or without a terminal outside a desktop session, the box is
// never shown: the message goes to standard error alone.
TEST_F(StartupErrorTest, NoBoxWaitsWhereNobodyWatches) {
  struct Case {
    const char* environment;
    const char* options;
  };
  const Case cases[] = {
      {"XDG_CURRENT_DESKTOP=Test", "-shot=x.bmp"},
      {"-u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const int status = Run(NoDisplay(c.environment), c.options);
    const std::string output = folder.ReadFile("out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("Error - Creating the window"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "box"));
  }
}

// In a desktop session the box shows and waits; SIGTERM (as a closing
// session or a test runner sends) and SIGINT end the program all the same,
// and the box with it.
TEST_F(StartupErrorTest, SignalsEndTheProgramWhileABoxShows) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(folder.Path() / "box");
    const pid_t program = Start(NoDisplay("XDG_CURRENT_DESKTOP=Test"), "");
    ASSERT_TRUE(WaitFor([&] { return !folder.ReadFile("box").empty(); })) << folder.ReadFile("out.txt");
    const pid_t box = std::stoi(folder.ReadFile("box"));
    ASSERT_EQ(kill(program, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status)) << folder.ReadFile("out.txt");
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(WaitFor([box] { return ProcessEnded(box); }));
  }
}

}  // namespace
}  // namespace tge::test
