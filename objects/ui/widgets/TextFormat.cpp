#include "objects/ui/widgets/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace tge {
namespace {

constexpr float kMinutesPerSecond = 0.016666668f;
// The digits of the largest float with two decimals, its sign and point.
constexpr std::size_t kFixedDigits = 64;
constexpr double kTwoTo64 = 18446744073709551616.0;

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// value with `decimals` digits after the point, as "%.*f" prints it:
// std::to_chars rounds the exact value the same way, at a tenth of the
// C library's cost for large numbers (which it works out digit by digit in
// many-word arithmetic).
void AppendFixed(std::string& text, double value, int decimals) {
  char digits[kFixedDigits];
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  text.append(digits, written.ptr);
}

// A whole number as "%0*.0f" prints it, at least `width` digits with zeros
// in front; those in the 64-bit range print as integers, the quickest way.
void AppendWhole(std::string& text, double whole, std::size_t width) {
  char digits[kFixedDigits];
  const std::to_chars_result written =
      whole >= 0 && whole < kTwoTo64
          ? std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(whole))
          : std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0);
  const std::size_t size = static_cast<std::size_t>(written.ptr - digits);
  if (size < width) text.append(width - size, '0');
  text.append(digits, size);
}

// Whole parts stay floating point: a time past the integer range still
// prints, and adding 0 turns a negative zero into 0.
double WholePart(double value) { return std::trunc(value) + 0.0; }

struct TimeParts {
  double minutes;
  double seconds;
  double hundredths;
};

TimeParts SplitTime(float value) {
  const float t = std::max(value, 0.0f);
  const double minutes = WholePart(t * kMinutesPerSecond);
  const float rest = t - static_cast<float>(60.0 * minutes);
  const double seconds = WholePart(rest);
  return {minutes, seconds, WholePart((rest - static_cast<float>(seconds)) * 100.0f)};
}

// Seconds (and hundredths) lie below 100 but for times so large that a
// float holds no fraction of a minute; those print whole, as "%02.0f" does.
std::string MinutesAndSeconds(const TimeParts& parts) {
  std::string text;
  AppendWhole(text, parts.minutes, 1);
  text += ':';
  AppendWhole(text, parts.seconds, 2);
  return text;
}

// Byte offset just after the n-th newline (n >= 1); npos when there is none.
std::size_t AfterNewline(std::string_view text, std::uint64_t n) {
  std::size_t at = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::size_t found = text.find('\n', at);
    if (found == std::string_view::npos) return std::string_view::npos;
    at = found + 1;
  }
  return at;
}

}  // namespace

std::string FormatFloat(float value) {
  std::string text;
  AppendFixed(text, value, 2);
  return text;
}

std::string FormatUnsigned(std::uint32_t value) { return std::to_string(value); }

std::string FormatMinSec(float seconds) { return MinutesAndSeconds(SplitTime(seconds)); }

std::string FormatMinSecHun(float seconds) {
  const TimeParts parts = SplitTime(seconds);
  std::string text = MinutesAndSeconds(parts);
  text += ':';
  AppendWhole(text, parts.hundredths, 2);
  return text;
}

void WrapText(std::string& text, std::uint32_t letterCount, bool rescan) {
  TextLayout().Extend(text, letterCount, true, rescan);
}

// One wrapping scan over the lines a scan of the whole text would change.
// Beside its own state it follows what the next scan will see in the line
// it is in: that scan counts the line's letters from the newline before
// it, where this one may count them from the letter that broke the line
// before. A line where the next scan would break it is noted for it.
class TextLayout::Scan {
 public:
  Scan(TextLayout& layout, std::string& text, bool rescan)
      : layout_(layout), text_(text), count_(layout.letterCount_), rescan_(rescan) {}

  // A line before the last, up to the newline that ends it.
  void Line(std::size_t start) {
    const std::size_t end = std::min(text_.find('\n', start), text_.size());
    scanned_ += end - start;
    Run(start, start, end, StartOfLine(start));
    EndLine(end);
  }

  // The last line and what follows it, to the end of the text.
  void Tail() {
    scanned_ += text_.size() - (layout_.lastLineBreaks_ ? layout_.lastLine_ : layout_.next_);
    TextLayout& layout = layout_;
    if (layout.lastLineBreaks_) {
      Run(layout.lastLine_, layout.lastLine_, text_.size(), StartOfLine(layout.lastLine_));
    } else {
      Run(layout.lastLine_, layout.next_, text_.size(), layout.end_);
    }
    layout.lastLine_ = lineStart_;
    layout.lastLineBreaks_ = breaksAt_ != std::string::npos;
    layout.end_ = next_;
    layout.next_ = text_.size();
  }

  std::size_t FirstChange() const { return firstChange_; }
  std::size_t Scanned() const { return scanned_; }

 private:
  // A line's count starts with the newline before it.
  static LineState StartOfLine(std::size_t start) { return {0, start == 0 ? 0u : 1u, 0}; }

  void Run(std::size_t start, std::size_t from, std::size_t end, const LineState& state) {
    own_ = state;
    next_ = state;
    lineStart_ = start;
    breaksAt_ = std::string::npos;
    for (std::size_t i = from; i < end; ++i) {
      if (StartsCharacter(text_[i])) Step(i);
    }
  }

  void Step(std::size_t& i) {
    if (text_[i] == ' ') {
      own_ = {i, own_.letters, 0};
      next_ = {i, next_.letters, 0};
    }
    if (text_[i] == '\n') {
      ++layout_.newlines_;
      own_ = {};
      EndLine(i);
      StartLine(i + 1, 0);
    }
    if (breaksAt_ == std::string::npos && Breaks(next_)) breaksAt_ = i;
    if (Breaks(own_)) Break(i);
    Count(own_);
    Count(next_);
  }

  bool Breaks(const LineState& state) const { return state.letters >= count_ && state.blank != 0; }

  static void Count(LineState& state) {
    ++state.letters;
    ++state.sinceBlank;
  }

  // The blank becomes a newline. Without rescan the count goes on from
  // here, though the next scan counts this line from the blank.
  void Break(std::size_t& i) {
    const std::size_t blank = own_.blank;
    text_[blank] = '\n';
    ++layout_.newlines_;
    firstChange_ = std::min(firstChange_, blank);
    EndLine(blank);
    std::uint64_t sinceBlank = own_.sinceBlank;
    if (rescan_) {
      i = blank;
      sinceBlank = 0;
    }
    StartLine(blank + 1, sinceBlank);
    own_ = {};
  }

  void StartLine(std::size_t start, std::uint64_t letters) {
    lineStart_ = start;
    next_ = {0, letters, 0};
    breaksAt_ = std::string::npos;
  }

  // A line broken or ended; what next_ counted bounds its letters.
  void EndLine(std::size_t end) {
    if (breaksAt_ < end) layout_.breaking_.push_back(lineStart_);
    std::vector<LongLine>& longLines = layout_.longLines_;
    if (longLines.empty() || (lineStart_ > longLines.back().start && next_.letters > longLines.back().letters)) {
      longLines.push_back({lineStart_, next_.letters});
    }
  }

  TextLayout& layout_;
  std::string& text_;
  std::uint32_t count_;
  bool rescan_;
  LineState own_;
  // The next scan's state in the line that starts at lineStart_, and the
  // first place where it would break that line.
  LineState next_;
  std::size_t lineStart_ = 0;
  std::size_t breaksAt_ = std::string::npos;
  std::size_t firstChange_ = std::string::npos;
  std::size_t scanned_ = 0;
};

std::size_t TextLayout::Extend(std::string& text, std::uint32_t letterCount, bool wrap, bool rescan) {
  laidOut_ = 0;
  if (wrap != wrap_ || (wrap && letterCount != letterCount_)) Resume(text, letterCount, wrap);
  if (!wrap) {
    const std::string_view added = std::string_view(text).substr(next_);
    laidOut_ += added.size();
    newlines_ += CountNewlines(added);
    next_ = text.size();
    return std::string::npos;
  }
  Scan scan(*this, text, rescan);
  for (const std::size_t start : std::exchange(breaking_, {})) scan.Line(start);
  scan.Tail();
  laidOut_ += scan.Scanned();
  return scan.FirstChange();
}

// Turned off, the text stays as it is and the count of newlines goes on
// from where it was; the last line, which wrapping scans never followed
// whole, is where a wrap turned on again starts at the latest. A line
// breaks only at a letter that a count from its start reaches the letter
// count at, so a line of no more letters than the count stays as it is.
void TextLayout::Resume(std::string_view text, std::uint32_t letterCount, bool wrap) {
  wrap_ = wrap;
  letterCount_ = letterCount;
  if (!wrap) return;
  const auto longer = std::partition_point(longLines_.begin(), longLines_.end(),
                                           [letterCount](const LongLine& line) { return line.letters <= letterCount; });
  const std::size_t from = longer == longLines_.end() ? lastLine_ : std::min(longer->start, lastLine_);
  longLines_.erase(longer, longLines_.end());
  const std::string_view left = text.substr(from, next_ - from);
  newlines_ -= CountNewlines(left);
  next_ = from;
  lastLine_ = from;
  lastLineBreaks_ = true;
  breaking_.clear();
}

std::uint32_t CountNewlines(std::string_view text) {
  return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
}

PageSpan FindPage(std::string_view text, std::uint64_t page, std::uint32_t linesPerPage) {
  if (linesPerPage == 0) return {};
  std::size_t begin = page == 0 ? 0 : AfterNewline(text, page * linesPerPage);
  if (begin == std::string_view::npos) begin = 0;
  const std::size_t end = AfterNewline(text.substr(begin), linesPerPage);
  return {begin, end == std::string_view::npos ? text.size() : begin + end - 1};
}

std::string PageLines(std::string_view text, std::uint64_t page, std::uint32_t linesPerPage) {
  const PageSpan span = FindPage(text, page, linesPerPage);
  return std::string(text.substr(span.begin, span.end - span.begin));
}

std::size_t CountCharacters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

std::string CharacterPrefix(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (StartsCharacter(text[at]) && seen++ == count) break;
  }
  return std::string(text.substr(0, at));
}

}  // namespace tge
