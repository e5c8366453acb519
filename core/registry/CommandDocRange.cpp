/*
 * Reads the numbers out of a property's "unit; range; default" reference text using regular
 * expressions that are compiled once, as function statics. ReadDocumentedRange takes the first
 * form that matches, trying "A to B", then "A and up", then "above A", then "at most B".
 * ShownRange uses that result to decide whether to mark the text. ReadDocumentedDefault turns the
 * text after "default" into one number per listed value.
 */
#include "core/registry/CommandDocRange.h"

#include <cctype>
#include <regex>

namespace tge {
namespace {

// A number, with an optional label after it: "0 (silent)".
const std::string kNumber = R"((-?[0-9]+(?:\.[0-9]+)?)(?: \([^)]*\))?)";
// A number or a property's name.
const std::string kBound = R"((-?[0-9]+(?:\.[0-9]+)?|[A-Z][A-Za-z0-9]+)(?: \([^)]*\))?)";

bool Search(const std::string& text, const std::regex& pattern, std::smatch& match) {
  return std::regex_search(text, match, pattern);
}

// kBound lets a property name start only with an uppercase letter, so a leading '-' or digit is
// enough to tell a number from a name.
bool IsNumber(const std::string& bound) {
  return !bound.empty() && (bound[0] == '-' || std::isdigit(static_cast<unsigned char>(bound[0])) != 0);
}

void SetBound(const std::string& bound, std::optional<double>& number, std::string& name) {
  if (IsNumber(bound)) {
    number = std::stod(bound);
  } else {
    name = bound;
  }
}

}  // namespace

DocumentedRange ReadDocumentedRange(std::string_view view) {
  // The prefix lets a range follow the start of the text, a "; ", or a lowercase word; "seconds; 0
  // to TimerLength" gives min 0 and maxName "TimerLength". The optional label is not captured, so
  // match[1] and match[2] are the two bounds.
  static const std::regex between("(?:^|; |[a-z] )" + kBound + " to " + kBound);
  static const std::regex andUp("(?:^|; )" + kNumber + " and up");
  static const std::regex above("(?:^|; )above " + kNumber);
  static const std::regex atMost("(?:^|; )at most " + kBound);
  const std::string text(view);
  DocumentedRange range;
  // "kept within" is looked for anywhere in the text, whichever range form matches, or even when
  // none does.
  range.kept = text.find("kept within") != std::string::npos;
  std::smatch match;
  if (Search(text, between, match)) {
    SetBound(match[1], range.min, range.minName);
    SetBound(match[2], range.max, range.maxName);
  } else if (Search(text, andUp, match)) {
    range.min = std::stod(match[1]);
  } else if (Search(text, above, match)) {
    range.min = std::stod(match[1]);
    range.aboveMin = true;
  } else if (Search(text, atMost, match)) {
    SetBound(match[1], range.max, range.maxName);
  }
  return range;
}

std::vector<double> ReadDocumentedDefault(std::string_view view) {
  static const std::regex defaultText("default (.*)$");
  static const std::regex numbers(R"(^(-?[0-9]+(?:\.[0-9]+)?(?:, -?[0-9]+(?:\.[0-9]+)?)*)(?: each| \([^)]*\))?$)");
  const std::string text(view);
  std::smatch match;
  if (!Search(text, defaultText, match)) return {};
  const std::string value = match[1];
  if (value == "on") return {1};
  if (value == "off") return {0};
  // The whole value must be the list, optionally followed by " each" or one parenthesised label;
  // "after InitializeNewObject" fails here and gives an empty result.
  if (!std::regex_match(value, match, numbers)) return {};
  std::vector<double> result;
  const std::string list = match[1];
  for (std::size_t pos = 0; pos < list.size();) {
    std::size_t used = 0;
    // stod reports how many characters it read, and the extra 2 skip the ", " separator. For "0.5,
    // 1", "0.5" uses 3 characters, so pos becomes 5; "1" uses 1, so pos becomes 8, which ends the
    // loop with {0.5, 1}.
    result.push_back(std::stod(list.substr(pos), &used));
    pos += used + 2;
  }
  return result;
}

bool DocumentsEmptyDefault(std::string_view text) { return text.find("default empty") != std::string_view::npos; }

std::string ShownRange(std::string_view text) {
  const DocumentedRange range = ReadDocumentedRange(text);
  std::string shown(text);
  // A text with no bounds at all, or one whose setter keeps values within the range, is shown as
  // written.
  if ((!range.HasBounds() && !range.HasNamedBounds()) || range.kept) return shown;
  const std::size_t defaultAt = shown.find("; default");
  const std::string mark = " (not enforced: a value outside is kept, and said)";
  if (defaultAt == std::string::npos) return shown + mark;
  // The mark goes in front of "; default" so that it follows the range. For example, "seconds; 0
  // and up; default 1" becomes "seconds; 0 and up (not enforced: …); default 1".
  return shown.insert(defaultAt, mark);
}

}  // namespace tge
