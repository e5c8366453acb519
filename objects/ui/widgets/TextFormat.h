// The text work of the Text widget, kept apart from the widget so it can be
// tested on its own: number and time formats, word wrap, pages of lines and
// the prefix of a letter-by-letter reveal. Text is UTF-8; wrap and reveal
// count whole characters and never cut one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tge {

// "%.2f", every digit of any float.
std::string FormatFloat(float value);
// Unsigned decimal.
std::string FormatUnsigned(std::uint32_t value);
// Minutes and seconds ("1:15"), and with hundredths ("1:15:50"), of a time
// in seconds; negative times show as 0.
std::string FormatMinSec(float seconds);
std::string FormatMinSecHun(float seconds);

// Turns the last blank before a line grows to letterCount characters into a
// newline. With rescan the scan goes on from just after that blank; without
// it, from where it was.
void WrapText(std::string& text, std::uint32_t letterCount, bool rescan);

// The layout of a text that grows at its end: the count of newlines and,
// when told to, the word wrap above. Each wrapping Extend lays the text out
// as one scan of the whole text would (an append wraps the whole text
// again), but it scans only what the whole scan could change: the part
// added, the last line, and the lines the previous scan left that a new
// scan breaks again. A line starts such a scan afresh at its newline, so
// the lines before are left as they were. A line is broken again when the
// scan that broke it counted its letters from a later point than its
// start; after a second scan it stays as it is. Turning the wrap off keeps
// the layout as it is; turning it on or changing the letter count lays the
// text out again from the first line the new count can break (the lines
// before it are too short for it).
class TextLayout {
 public:
  // Scans what a scan of the whole text would change, wrapping when told
  // to. Answers the first byte it turned into a newline (npos for none).
  std::size_t Extend(std::string& text, std::uint32_t letterCount, bool wrap, bool rescan);
  // The text was replaced: the next scan starts at its start.
  void Restart() { *this = TextLayout(); }
  // The bytes scanned, and the newlines among them.
  std::size_t Scanned() const { return next_; }
  std::uint32_t Newlines() const { return newlines_; }
  // The bytes the last Extend read, for its caller to charge.
  std::size_t LaidOut() const { return laidOut_; }

 private:
  class Scan;

  // A line the wrapping scans followed that has more letters than every
  // line before it (letters as a scan from the line's start counts them,
  // the newline before it included; at most, for a line a scan broke).
  struct LongLine {
    std::size_t start;
    std::uint64_t letters;
  };

  // The wrap or the letter count changed: keeps what the change leaves.
  void Resume(std::string_view text, std::uint32_t letterCount, bool wrap);

  // Where a scan is in a line: the blank last seen (0 for none), the
  // letters counted, and the letters since that blank.
  struct LineState {
    std::size_t blank = 0;
    std::uint64_t letters = 0;
    std::uint64_t sinceBlank = 0;
  };

  bool wrap_ = false;
  std::uint32_t letterCount_ = 0;
  std::size_t next_ = 0;
  std::uint32_t newlines_ = 0;
  // Where the last line starts; whether the next scan breaks it again
  // (then it scans it from its start), and if not, the state at its end.
  std::size_t lastLine_ = 0;
  bool lastLineBreaks_ = false;
  LineState end_;
  // The starts of the lines before the last that the next scan breaks
  // again, in text order.
  std::vector<std::size_t> breaking_;
  // Of the lines before the last, in text order; a line of n letters
  // breaks at no count of n or more.
  std::vector<LongLine> longLines_;
  std::size_t laidOut_ = 0;
};

std::uint32_t CountNewlines(std::string_view text);
// Where page `page` of linesPerPage lines begins and ends in text (empty for
// 0 lines a page): a page that starts past the last newline starts at the
// text's start.
struct PageSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
PageSpan FindPage(std::string_view text, std::uint64_t page, std::uint32_t linesPerPage);
// The lines of that page.
std::string PageLines(std::string_view text, std::uint64_t page, std::uint32_t linesPerPage);

std::size_t CountCharacters(std::string_view text);
// The first `count` characters.
std::string CharacterPrefix(std::string_view text, std::size_t count);

}  // namespace tge
