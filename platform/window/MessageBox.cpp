#include "platform/window/MessageBox.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/DesktopOpen.h"

extern char** environ;

namespace tge::platform {
namespace {

bool boxesShown = true;
// The thread showing a box now: its children (a dialog program, ours or
// the one SDL runs itself) end with the program.
std::atomic<pid_t> boxThread{0};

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

// A desktop session shows a box to a person even when the game was started
// without a terminal (from a menu or a file manager).
bool InDesktopSession() {
  return EnvironmentSet("XDG_CURRENT_DESKTOP") || EnvironmentSet("XDG_SESSION_DESKTOP") ||
         EnvironmentSet("DESKTOP_SESSION");
}

// Ends the children of the thread showing the box, as the kernel lists
// them. Only async-signal-safe calls: no allocation, no formatting.
void EndBoxChildren(pid_t thread) {
  char path[64] = "/proc/self/task/";
  std::size_t length = std::strlen(path);
  char digits[16];
  std::size_t count = 0;
  for (pid_t rest = thread; rest > 0 && count < sizeof digits; rest /= 10) digits[count++] = char('0' + rest % 10);
  while (count > 0) path[length++] = digits[--count];
  std::memcpy(path + length, "/children", sizeof "/children");
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char list[512];
  const ssize_t got = read(file, list, sizeof list);
  close(file);
  pid_t child = 0;
  for (ssize_t i = 0; i < got; ++i) {
    if (list[i] >= '0' && list[i] <= '9') {
      child = child * 10 + (list[i] - '0');
    } else {
      if (child > 0) kill(child, SIGTERM);
      child = 0;
    }
  }
  if (child > 0) kill(child, SIGTERM);
}

// While a box waits for its click, SIGTERM and SIGINT end the program as they
// would without it (SDL's own handlers only queue a quit that nothing reads
// then), taking the box's dialog program down with it.
extern "C" void EndWhileBoxShows(int number) {
  if (const pid_t thread = boxThread.load(); thread > 0) EndBoxChildren(thread);
  std::signal(number, SIG_DFL);
  raise(number);
}

class EndingSignals {
 public:
  EndingSignals() : outerThread_(boxThread.exchange(gettid())) {
    struct sigaction action {};
    action.sa_handler = EndWhileBoxShows;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &term_);
    sigaction(SIGINT, &action, &interrupt_);
  }
  ~EndingSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
    boxThread = outerThread_;
  }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  pid_t outerThread_;
  struct sigaction term_ {};
  struct sigaction interrupt_ {};
};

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
  pid_t waited = 0;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void SetMessageBoxesShown(bool shown) { boxesShown = shown; }

bool CanShowMessageBox() {
  if (!boxesShown || (isatty(STDIN_FILENO) == 0 && !InDesktopSession())) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && !IsHeadlessDriver(driver);
  }
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && IsHeadlessDriver(asked)) return false;
  return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

bool ShowWithDialogProgram(std::string_view caption, std::string_view text) {
  const EndingSignals endingSignals;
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
  const EndingSignals endingSignals;
  // SDL's box needs X core fonts that a bare X server (Xvfb) lacks; the
  // desktop's own dialog program stands in where SDL cannot draw one.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), owner) == 0) return;
  const std::string reason = SDL_GetError();
  if (!ShowWithDialogProgram(caption, text)) {
    WriteToStandardError("No message box could be shown (SDL's box", reason + "; no zenity, kdialog or xmessage)");
  }
}

}  // namespace tge::platform
