#include "platform/window/MessageBox.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/DesktopOpen.h"

extern char** environ;

namespace tge::platform {
namespace {

bool IsHeadlessDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void WriteToStandardError(std::string_view caption, std::string_view text) {
  std::string line(caption);
  line += ": ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// A dialog program's arguments after its name; the text is never read as
// markup or as an option.
std::vector<std::string> DialogArguments(std::string_view program, const std::string& caption,
                                         const std::string& text) {
  if (program == "zenity") return {"--error", "--no-markup", "--title=" + caption, "--text=" + text};
  if (program == "kdialog") return {"--title", caption, "--error", text};
  return {"-center", "-title", caption, text};
}

// Runs program with its arguments and waits for it to end, as a box waits
// for its click. Only exec and exit run in the child. True when the program
// ended on its button (status 0); a program that cannot reach the display
// ends otherwise, and the next is tried.
bool RunAndWait(const std::string& program, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execve(program.c_str(), argv.data(), environ);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool CanShowMessageBox() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && !IsHeadlessDriver(driver);
  }
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && IsHeadlessDriver(asked)) return false;
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

bool ShowWithDialogProgram(std::string_view caption, std::string_view text) {
  const std::string title(caption);
  const std::string message(text);
  for (const char* name : {"zenity", "kdialog", "xmessage"}) {
    const std::filesystem::path program = FindOnPath(name);
    if (!program.empty() && RunAndWait(program.string(), DialogArguments(name, title, message))) return true;
  }
  return false;
}

void ShowMessageBox(std::string_view caption, std::string_view text,
                    SDL_Window* owner) {
  WriteToStandardError(caption, text);
  if (!CanShowMessageBox()) return;
  const std::string title(caption);
  const std::string message(text);
  // SDL's box needs X core fonts that a bare X server (Xvfb) lacks; the
  // desktop's own dialog program stands in where SDL cannot draw one.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), owner) == 0) return;
  const std::string reason = SDL_GetError();
  if (!ShowWithDialogProgram(caption, text)) {
    WriteToStandardError("No message box could be shown (SDL's box", reason + "; no zenity, kdialog or xmessage)");
  }
}

}  // namespace tge::platform
