// Text (class 28): a widget that draws its text in the object's world
// transform, with number and time formats, word wrap, pages of a set number
// of lines and a letter-by-letter reveal. It takes no focus and registers
// with no window. TextFormat.h does the text work. An append lays out only
// what it appends (TextLayout), so a text grown by many appends is never
// laid out whole again. A page shown is a span of the text, never a copy;
// the first page's end is found once and kept while the text grows after
// it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "objects/ui/widgets/TextFormat.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

class Text : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetTextFont = 7000,
    kGetTextFont = 7001,
    kSetTextText = 7002,
    kGetTextText = 7003,
    kAddTextText = 7004,
    kSetTextType = 7005,
    kGetTextType = 7006,
    kSetTextTranslation = 7007,
    kGetTextTranslation = 7008,
    kSetTextColor = 7009,
    kGetTextColor = 7010,
    kSetTextLineSpace = 7011,
    kGetTextLineSpace = 7012,
    kSetTextLetterSpace = 7013,
    kGetTextLetterSpace = 7014,
    kSetText3DMaxDistance = 7015,
    kGetText3DMaxDistance = 7016,
    kSetText3DFadeDistance = 7017,
    kGetText3DFadeDistance = 7018,
    kSetTextByFloat = 7019,
    kSetTextByInt = 7020,
    kSetTextByUInt = 7021,
    kSetTextByTimeMinSec = 7022,
    kSetTextByTimeMinSecHun = 7023,
    kAddTextByFloat = 7024,
    kAddTextByInt = 7025,
    kAddTextByUInt = 7026,
    kAddTextByTimeMinSec = 7027,
    kAddTextByTimeMinSecHun = 7028,
    kSetTextEnableWordWrap = 7029,
    kGetTextEnableWordWrap = 7030,
    kSetTextWordWrapLetterCount = 7031,
    kGetTextWordWrapLetterCount = 7032,
    kSetTextEnablePages = 7033,
    kGetTextEnablePages = 7034,
    kSetTextPageLineCount = 7035,
    kGetTextPageLineCount = 7036,
    kSetTextCurrentPage = 7037,
    kGetTextCurrentPage = 7038,
    kTextShowFirstPage = 7039,
    kTextShowNextPage = 7040,
    kTextShowPreviousPage = 7041,
    kGetTextLastPage = 7042,
    kSetTextEnableLetterDisplayDelay = 7043,
    kGetTextEnableLetterDisplayDelay = 7044,
    kSetTextEnableLetterDisplayFade = 7045,
    kGetTextEnableLetterDisplayFade = 7046,
    kSetTextLetterDisplayFade = 7047,
    kGetTextLetterDisplayFade = 7048,
    kOnTextShowLastPage = 7049,
    kOnTextShowMidPage = 7050,
    kOnTextShowFirstPage = 7051,
    kOnTextChangePage = 7052,
  };

  static std::span<const CommandEntry<Text>> Commands();
  static const CommandEntry<Text> kCommands[];
  // The longest text additions grow a Text to (1 MiB); one that would pass
  // it is refused whole.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

  Text();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  // Drawn, it starts nothing above it.
  bool StartsWhenShown() const override { return false; }

  // Unless raw, the text is first translated (when translation is on).
  void SetText(const std::string& text, bool raw);
  void AddText(const std::string& text, bool raw);
  void SetAlpha(float alpha) { foreColor_.a = alpha; }
  // Each answers 0 and does nothing without lines per page (and the next
  // and previous page at the last and first).
  int ShowFirstPage();
  int ShowNextPage();
  int ShowPreviousPage();
  std::uint32_t GetPageLineCount() const { return pageLineCount_; }
  std::uint32_t GetCurrentPage() const { return currentPage_; }
  std::uint32_t GetLineCount() const { return lineCount_; }
  std::uint32_t GetLastPage() const { return pageLineCount_ == 0 ? 0 : lineCount_ / pageLineCount_; }
  std::string_view GetPageText() const;
  void StartLetterDisplay();
  void StopLetterDisplay();
  std::uint32_t GetLettersShown() const { return lettersShown_; }
  // Letters still appear one by one: the letter delay is on and the reveal
  // has not ended. Without the delay a started reveal shows the whole text.
  bool IsRevealingLetters() const;
  // The part of the text revealed so far.
  const std::string& GetRevealedText() const { return shownText_; }

 protected:
  friend class ObjectFactory;
  Text(const Text&) = default;
  void TextReplaced() override;

 private:
  static constexpr std::uint32_t kEnablePages = 0x200;
  static constexpr std::uint32_t kLetterDisplayDelay = 0x400;
  static constexpr std::uint32_t kLetterDisplayFade = 0x800;

  int SetTextCommand(CommandArgs args);
  int AddTextCommand(CommandArgs args);
  template <bool Add, std::string (*Format)(float)>
  int FloatTextCommand(CommandArgs args);
  template <bool Add>
  int UnsignedTextCommand(CommandArgs args);
  int ShowFirstPageCommand(CommandArgs args);
  int ShowNextPageCommand(CommandArgs args);
  int ShowPreviousPageCommand(CommandArgs args);
  int PageTurned(int turned, const char* command, const char* atEnd);
  int GetLastPageCommand(CommandArgs args);
  std::string Translated(const std::string& text, bool raw) const;
  void PutText(const std::string& text, bool add);
  // Lays the whole text out from its start (wrapping with rescan or not),
  // then shows its first page when pages are on.
  void LayOutAgain(bool rescan);
  // Charges the script at work for the bytes the last layout read.
  void ChargeLaidOut() const;
  // Advances the reveal by the frame's time.
  void RevealLetters(std::string_view full);
  // Shows page of the text, found by a search from the text's start.
  void ShowPage(std::uint32_t page);

  float textLineSpace_ = 0;
  float textLetterSpace_ = 0;
  float maxDistance3D_ = 0;
  float fadeDistance3D_ = 0;
  std::uint32_t pageLineCount_ = 1;
  std::uint32_t lineCount_ = 0;
  std::uint32_t currentPage_ = 0;
  PageSpan page_;
  // The layout of the text as far as it was scanned, and the lines of the
  // whole first page when its end is known (0 when not): text appended
  // after it leaves it as it is.
  TextLayout layout_;
  std::uint32_t firstPageLines_ = 0;
  std::size_t firstPageEnd_ = 0;
  std::uint32_t wrapLetterCount_ = 16;
  std::uint32_t wrapBase_ = 16;
  float letterDelay_ = 0;
  float letterTimer_ = 0;
  std::uint32_t lettersShown_ = 0;
  std::string shownText_;
  std::uint32_t textFlags_ = 0;
};

// Hands the type's reference text (TextDocs.cpp) to the registry.
void DescribeText();

}  // namespace tge
