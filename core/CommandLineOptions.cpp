/*
 * Matches the blank-separated words of a command line against a table of options, each with its
 * allowed values and a default. AddOption stores an option and, at the same index, a value entry
 * holding its default, so GetValue(i) reads the value of the i-th option added. Parse splits the
 * line into tokens, turns each into a CommandLineValue, and Apply either overwrites the matching
 * option's value or sets the token aside as unmatched. The options must be added before Parse
 * runs.
 */
#include "core/CommandLineOptions.h"

#include <array>
#include <string_view>

namespace tge {
namespace {

// Option and token texts count up to this many characters, as their fixed
// buffers did.
constexpr std::size_t kMaxTokenText = 255;

// strtok's rule over a string: skip leading delimiters, take up to the next.
// Returns false when only delimiters remain.
bool NextToken(std::string_view text, std::size_t& pos, std::string_view delims,
               std::string& out) {
  // Works like strtok. For "--g_w=800" with delims "-=" from pos 0, the token starts at 2 and ends
  // at 5, giving out "g_w" and pos 6. With "=" from pos 6, it then gives "800" and pos 9.
  const std::size_t begin = text.find_first_not_of(delims, pos);
  if (begin == std::string_view::npos) {
    pos = text.size();
    return false;
  }
  std::size_t end = text.find_first_of(delims, begin);
  if (end == std::string_view::npos) end = text.size();
  out.assign(text.substr(begin, end - begin));
  // Steps over the delimiter that ended the token, so the next call starts after it. At the end of
  // the text, pos stays at the size.
  pos = end < text.size() ? end + 1 : end;
  return true;
}

// Runs of delimiters give no empty parts: "a::b" splits into {"a","b"}, and text made only of
// delimiters gives an empty vector.
std::vector<std::string> Split(std::string_view text, std::string_view delims) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  std::string part;
  while (NextToken(text, pos, delims, part)) parts.push_back(part);
  return parts;
}

}  // namespace

CommandLineOption::CommandLineOption(std::string optionName, const std::string& valueList,
                                     int index)
    : name(std::move(optionName)), defaultIndex(index) {
  // "~" accepts any value and "-" takes none. Only a list that is neither is split, cut first to
  // 255 characters: "0:1" gives {"0","1"}.
  restricted = valueList != "~";
  needsValue = valueList != "-";
  if (restricted && needsValue) {
    allowedValues = Split(std::string_view(valueList).substr(0, kMaxTokenText), ":");
  }
}

CommandLineValue::CommandLineValue(const std::string& token) {
  const std::string_view text = std::string_view(token).substr(0, kMaxTokenText);
  typed.assign(text);
  std::size_t pos = 0;
  // Leading dashes are skipped as delimiters, so "-g_fs" and "--g_fs" both give the name "g_fs". A
  // '-' inside the name also ends it. Without "=value", hasValue stays false and the value is "1".
  if (!text.empty() && text[0] == '-' && NextToken(text, pos, "-=", name)) {
    std::string given;
    hasValue = NextToken(text, pos, "=", given);
    value = hasValue ? std::move(given) : std::string("1");
    return;
  }
  // Also reached for "-" alone. The whole text becomes the name, so Apply matches it only against
  // an option with exactly that name.
  name.assign(text);
  value = "Error!";
}

CommandLineOptions::CommandLineOptions(std::string commandLine)
    : commandLine_(std::move(commandLine)) {}

void CommandLineOptions::AddOption(const CommandLineOption& option) {
  // The value entry starts at allowedValues[defaultIndex], or "0" when the index is out of range.
  // Options with "~" or "-" have no list, so they always start at "0". g_w with index 2 starts at
  // "1024".
  CommandLineValue current;
  current.name = option.name;
  const bool inRange =
      option.defaultIndex >= 0 &&
      static_cast<std::size_t>(option.defaultIndex) < option.allowedValues.size();
  current.value = inRange ? option.allowedValues[option.defaultIndex] : "0";
  options_.push_back(option);
  values_.push_back(current);
}

// Only the unmatched list is cleared, so a second Parse starts from the values the first one set.
void CommandLineOptions::Parse() {
  unmatched_.clear();
  for (const std::string& token : Split(commandLine_, " ")) Apply(CommandLineValue(token));
}

// The first value entry with the token's name decides. A token missing a needed value, or giving a
// value outside a restricted list, goes to the unmatched list and leaves the value alone. For
// example, "-g_w=900" keeps "1024".
void CommandLineOptions::Apply(const CommandLineValue& token) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (values_[i].name != token.name) continue;
    const CommandLineOption& option = options_[i];
    bool accepted = !option.needsValue || token.hasValue;
    if (accepted && option.needsValue && option.restricted) {
      accepted = false;
      for (const std::string& allowed : option.allowedValues) accepted |= allowed == token.value;
    }
    if (accepted) {
      values_[i].value = token.value;
    } else {
      unmatched_.push_back(token);
    }
    return;
  }
  unmatched_.push_back(token);
}

// An index out of range gets a static empty string, which stays valid for the whole program.
const std::string& CommandLineOptions::GetValue(int index) const {
  static const std::string kNone;
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return kNone;
  return values_[index].value;
}

const CommandLineOption* CommandLineOptions::FindOption(const std::string& name) const {
  for (const CommandLineOption& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

void AddStartupOptions(CommandLineOptions& options) {
  struct Row {
    const char* name;
    const char* values;
    int defaultIndex;
  };
  // The rows must follow the StartupOption order, because GetValue indexes by the order of
  // AddOption.
  static constexpr std::array<Row, kStartupOptionCount> kRows = {{
      {"g_fs", "0:1", 1},
      {"g_w", "640:800:1024:1280:1600", 2},
      {"g_h", "480:600:768:960:1200", 2},
      {"g_d", "16:32", 1},
      {"s_e", "0:1", 1},
      {"s_ce", "0:1", 0},
      {"s_f", "22050:44100", 0},
      {"s_b", "8:16", 1},
      {"i_e", "0:1", 1},
      {"n_e", "0:1", 0},
      {"pspemulation", "0:1", 0},
      {"lib", "~", 0},
      {"sac", "~", 0},
      {"playersac", "~", 0},
      {"playerpath", "~", 0},
      {"playerstartx", "~", 0},
      {"playerstarty", "~", 0},
      {"playerstartz", "~", 0},
  }};
  for (const Row& row : kRows) options.AddOption({row.name, row.values, row.defaultIndex});
}

}  // namespace tge
