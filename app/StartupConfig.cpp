/*
 * Turns the command-line text and the game's folder into a StartupConfig. ReadStartupConfig
 * registers and parses the option table, then fills the engine settings and the data names from
 * the known options. It sorts the tokens the table did not match into the shell's own options,
 * notes on ignored tokens, and errors. Last, it applies the init file, or uses the folder itself
 * as the data root when there is no such file. StartSeed and JoinArguments serve the code around
 * it.
 */
#include "app/StartupConfig.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "core/CommandLineOptions.h"

namespace tge {
namespace {

// The services always get two channels, eight voices and a render device.
constexpr std::int32_t kSoundChannels = 2;
constexpr std::int32_t kSoundVoiceLimit = 8;
constexpr std::int32_t kPspWidth = 480;
constexpr std::int32_t kPspHeight = 272;
// The seed of a run whose clock -shotstep fixes, unless -seed gives one.
constexpr std::uint32_t kFixedShotSeed = 1;

// Lines end in LF or CR LF; no CR stays in the text.
std::string ReadLine(std::istream& in) {
  std::string line;
  std::getline(in, line);
  std::erase(line, '\r');
  return line;
}

std::int32_t IntOption(const CommandLineOptions& options, StartupOption option) {
  // atoi gives 0 for a missing or non-numeric value, so such an option reads as 0.
  return std::atoi(options.GetValue(option).c_str());
}

float FloatOption(const CommandLineOptions& options, StartupOption option) {
  return static_cast<float>(std::atof(options.GetValue(option).c_str()));
}

// An option that is still "0" (or any text beginning with '0') was not given.
bool Given(const std::string& value) { return value.empty() || value[0] != '0'; }

void FillSettings(const CommandLineOptions& options, StartupSettings& settings) {
  settings.soundEnabled = IntOption(options, kOptSoundEnable);
  settings.soundChannels = kSoundChannels;
  settings.soundFrequency = IntOption(options, kOptSoundFrequency);
  settings.soundBitsPerSample = IntOption(options, kOptSoundBits);
  settings.soundVoiceLimit = kSoundVoiceLimit;
  settings.soundCaptureEnabled = IntOption(options, kOptSoundCapture);
  settings.inputEnabled = IntOption(options, kOptInputEnable);
  settings.networkEnabled = IntOption(options, kOptNetworkEnable);
  settings.renderDeviceEnabled = 1;
  settings.fullScreen = IntOption(options, kOptFullScreen);
  settings.width = IntOption(options, kOptWidth);
  settings.height = IntOption(options, kOptHeight);
  settings.colorDepth = IntOption(options, kOptDepth);
  // The emulation option overrides whatever the full-screen, width and height options said: the
  // window becomes 480 by 272.
  if (IntOption(options, kOptPspEmulation) != 0) {
    settings.fullScreen = 0;
    settings.width = kPspWidth;
    settings.height = kPspHeight;
  }
}

void ReadNames(const CommandLineOptions& options, StartupConfig& config) {
  // Blanks cannot be passed inside one option, so '$' stands for them.
  std::string library = options.GetValue(kOptLibrary);
  // A value such as My$Lib.txt becomes "My Lib.txt" before the given-check.
  std::replace(library.begin(), library.end(), '$', ' ');
  if (Given(library)) config.library = library;
  if (const std::string& scene = options.GetValue(kOptGlobalScene); Given(scene)) config.globalScene = scene;
  config.playerScene = options.GetValue(kOptPlayerScene);
  config.playerPath = options.GetValue(kOptPlayerPath);
  // Player-start mode needs both the player scene and the player path; the start coordinates are
  // read either way and come out as 0 when missing or not numeric.
  config.playerStartMode = Given(config.playerScene) && Given(config.playerPath);
  config.playerStart = {FloatOption(options, kOptPlayerStartX), FloatOption(options, kOptPlayerStartY),
                        FloatOption(options, kOptPlayerStartZ)};
}

// The whole text as a number of type T, or nothing.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  // Trailing text and empty text both fail: "12x" stops at 'x', so at differs from end, and an
  // empty string sets an error, giving nothing in both cases.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// The shell's own options, with what each takes.
constexpr const char* kShellOptions =
    "-shot=FILE -shotframe=N -shotstep=SECONDS -frametimes=FILE -seed=N -slowclock=N";

// Every option the game takes, for a line after an unknown one.
std::string OptionList(const CommandLineOptions& options) {
  std::string list = "Start-up options:";
  // A restricted option with allowed values 0 and 1 is listed as -name=0|1, one that only needs a
  // value as -name=VALUE, and one that takes none as -name alone.
  for (const CommandLineOption& option : options.Options()) {
    list += " -" + option.name;
    if (!option.needsValue) continue;
    std::string values;
    for (const std::string& allowed : option.allowedValues) values += (values.empty() ? "" : "|") + allowed;
    list += '=';
    list += option.restricted ? values : std::string("VALUE");
  }
  return list + " " + kShellOptions;
}

// The token with a '-' before it, when that names an option.
std::optional<std::string> WithDash(const CommandLineOptions& options, const CommandLineValue& token) {
  // A token typed "width=640" is tried as "-width=640"; one that already begins with '-' is not
  // tried again.
  if (token.typed.starts_with('-')) return std::nullopt;
  const CommandLineValue dashed("-" + token.typed);
  if (options.FindOption(dashed.name) == nullptr) return std::nullopt;
  return dashed.typed;
}

// Why the option table set the token aside.
std::string WhyIgnored(const CommandLineOptions& options, const CommandLineValue& token) {
  const std::string& typed = token.typed;
  const CommandLineOption* option = options.FindOption(token.name);
  if (option == nullptr) {
    if (const std::optional<std::string> dashed = WithDash(options, token)) {
      return typed + ": an option begins with '-', as " + *dashed + "; ignored";
    }
    return typed + ": no such start-up option; ignored";
  }
  if (!option->restricted) return typed + ": give a value, as -" + option->name + "=VALUE; ignored";
  std::string allowed;
  for (std::size_t i = 0; i < option->allowedValues.size(); ++i) {
    // Joins the allowed values as a list: three give "a, b or c", two give "a or b".
    if (i > 0) allowed += i + 1 == option->allowedValues.size() ? " or " : ", ";
    allowed += option->allowedValues[i];
  }
  return typed + ": -" + option->name + " takes " + allowed + "; ignored";
}

// The shell's own options among the tokens the option table does not know:
// the screenshot, the frame-time report, the random seed and the slow clock.
void ReadShellOptions(const CommandLineOptions& options, StartupConfig& config) {
  ScreenshotRequest request;
  bool shotTiming = false;
  bool unknown = false;
  for (const CommandLineValue& token : options.Unmatched()) {
    if (token.name == "shot" || token.name == "frametimes") {
      // The empty value is still stored: for -shot this leaves no screenshot request, and the
      // error keeps the game from starting.
      if (!token.hasValue || token.value.empty()) {
        config.optionErrors.push_back(token.typed + ": give a file name, as -" + token.name + "=FILE");
      }
      (token.name == "shot" ? request.file : config.frameTimesFile) = token.value;
    } else if (token.name == "shotframe") {
      const std::optional<int> frame = ParseNumber<int>(token.value);
      if (!frame || *frame < 1) config.optionErrors.push_back(token.typed + ": the frame is a whole number from 1 up");
      request.frame = frame.value_or(1);
      shotTiming = true;
    } else if (token.name == "seed") {
      config.seed = token.hasValue ? ParseNumber<std::uint32_t>(token.value) : std::nullopt;
      if (!config.seed) config.optionErrors.push_back(token.typed + ": the seed is a whole number from 0 to 4294967295");
    } else if (token.name == "slowclock") {
      const std::optional<int> times = token.hasValue ? ParseNumber<int>(token.value) : std::nullopt;
      if (!times || *times < 1) config.optionErrors.push_back(token.typed + ": the clock's slowness is a whole number from 1 up");
      config.slowClock = times.value_or(1);
    } else if (token.name == "shotstep") {
      const std::optional<double> step = ParseNumber<double>(token.value);
      // Written as !(step > 0) so that a NaN step, which compares false either way, is refused as
      // well.
      if (!step || !(*step > 0)) config.optionErrors.push_back(token.typed + ": the step is a number of seconds above 0");
      request.step = step.value_or(0);
      shotTiming = true;
    } else {
      config.ignoredOptions.push_back(WhyIgnored(options, token));
      // Only a name the table does not know at all sets unknown; a known option with a bad value
      // gets just WhyIgnored's note.
      unknown = unknown || options.FindOption(token.name) == nullptr;
    }
  }
  // The full option list is added once, after all the notes, however many unknown names there
  // were.
  if (unknown) config.ignoredOptions.push_back(OptionList(options));
  if (shotTiming && request.file.empty()) {
    config.optionErrors.push_back("-shotframe and -shotstep need -shot=FILE, the picture to write");
  }
  // A screenshot request exists only with a file name; a -shotframe or -shotstep without one was
  // reported just above.
  if (!request.file.empty()) config.screenshot = request;
}

void ApplyInitFile(const InitFile& file, StartupConfig& config) {
  config.dataRoot = WithTrailingSeparator(file.dataRoot);
  // This runs after the command line was read. The data root and the library always come from the
  // file, even when their lines are empty, while title and icon keep their earlier values unless
  // the file has text for them.
  config.library = file.library;
  if (!file.title.empty()) config.title = file.title;
  if (!file.icon.empty()) config.icon = file.icon;
}

}  // namespace

std::optional<InitFile> ReadInitFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  InitFile file;
  // One value a line, in this fixed order; a line past the end of the file reads as empty, and
  // only a file that cannot be opened gives nothing.
  file.dataRoot = ReadLine(in);
  file.library = ReadLine(in);
  file.unused = ReadLine(in);
  file.title = ReadLine(in);
  file.icon = ReadLine(in);
  return file;
}

std::string WithTrailingSeparator(std::string root) {
  // "C:\Game" becomes "C:\Game/", while "data/" and "data\" stay as they are; an empty root stays
  // empty.
  if (!root.empty() && root.back() != '/' && root.back() != '\\') root += '/';
  return root;
}

StartupConfig ReadStartupConfig(const std::string& commandLine, const std::filesystem::path& folder) {
  CommandLineOptions options(commandLine);
  AddStartupOptions(options);
  options.Parse();
  StartupConfig config;
  FillSettings(options, config.settings);
  ReadNames(options, config);
  ReadShellOptions(options, config);
  if (std::optional<InitFile> file = ReadInitFile(folder / kInitFileName)) {
    ApplyInitFile(*file, config);
  } else {
    config.dataRoot = WithTrailingSeparator(folder.string());
  }
  return config;
}

std::uint32_t StartSeed(const StartupConfig& config) {
  if (config.seed) return *config.seed;
  // With a -shotstep and no -seed the seed is 1, so a picture run repeats; otherwise the steady
  // clock's tick count, cut to its low 32 bits, seeds it.
  if (config.screenshot && config.screenshot->step > 0) return kFixedShotSeed;
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string text;
  // argv[0], the program, is skipped, and the rest are joined with single blanks and no quoting.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace tge
