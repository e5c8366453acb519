/*
 * Reads numeric ranges and defaults out of command documentation text with regular expressions.
 * ShownRange uses ReadDocumentedRange to add a not-enforced note to any bounded range whose text
 * lacks "kept within".
 */
#include "tools/CommandDocRange.h"

#include <regex>

namespace tge {
namespace {

// A number, with an optional label after it: "0 (silent)".
const char* const kNumber = R"((-?[0-9]+(?:\.[0-9]+)?)(?: \([^)]*\))?)";

bool Matches(const std::string& text, const std::string& pattern, std::smatch& match) {
  return std::regex_search(text, match, std::regex(pattern));
}

}  // namespace

DocumentedRange ReadDocumentedRange(std::string_view view) {
  const std::string text(view);
  DocumentedRange range;
  range.kept = text.find("kept within") != std::string::npos;
  std::smatch match;
  // Patterns are tried from most to least specific: "0 (silent) to 100; default 50" gives min 0
  // and max 100; "2 to" gives min 2 only; "5 and up" gives min 5; "above 0" gives an exclusive min
  // 0. The number must open the text or follow "; " or a lowercase letter and a space.
  if (Matches(text, std::string("(?:^|; |[a-z] )") + kNumber + " to " + kNumber, match)) {
    range.min = std::stod(match[1]);
    range.max = std::stod(match[2]);
  } else if (Matches(text, std::string("(?:^|; |[a-z] )") + kNumber + " to ", match)) {
    range.min = std::stod(match[1]);
  } else if (Matches(text, std::string("(?:^|; )") + kNumber + " and up", match)) {
    range.min = std::stod(match[1]);
  } else if (Matches(text, std::string("(?:^|; )above ") + kNumber, match)) {
    range.min = std::stod(match[1]);
    range.aboveMin = true;
  }
  return range;
}

std::vector<double> ReadDocumentedDefault(std::string_view view) {
  const std::string text(view);
  std::smatch match;
  if (!Matches(text, "default (.*)$", match)) return {};
  const std::string value = match[1];
  if (value == "on") return {1};
  if (value == "off") return {0};
  const std::regex numbers(R"(^(-?[0-9]+(?:\.[0-9]+)?(?:, -?[0-9]+(?:\.[0-9]+)?)*)(?: each| \([^)]*\))?$)");
  if (!std::regex_match(value, match, numbers)) return {};
  std::vector<double> result;
  const std::string list = match[1];
  for (std::size_t pos = 0; pos < list.size();) {
    std::size_t used = 0;
    result.push_back(std::stod(list.substr(pos), &used));
    // The extra 2 skips the ", " after each number: "1, 2.5 each" yields 1, then 2.5.
    pos += used + 2;
  }
  return result;
}

bool DocumentsEmptyDefault(std::string_view text) { return text.find("default empty") != std::string_view::npos; }

std::string ShownRange(std::string_view text) {
  const DocumentedRange range = ReadDocumentedRange(text);
  std::string shown(text);
  if (!range.HasBounds() || range.kept) return shown;
  const std::size_t defaultAt = shown.find("; default");
  const std::string mark = " (not enforced: a value outside is kept)";
  if (defaultAt == std::string::npos) return shown + mark;
  // The note goes just before "; default" so that it stays next to the range it qualifies.
  return shown.insert(defaultAt, mark);
}

}  // namespace tge
