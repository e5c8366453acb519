// Text's command table, text setting, pages, reveal, drawing and file
// record.
#include "objects/ui/widgets/Text.h"

#include <algorithm>
#include <cstdint>

#include "core/object/ObjectMistake.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/object/StorageCharge.h"
#include "core/script/ScriptInterpreter.h"
#include "objects/ui/widgets/TextFormat.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// Serialize compares the stream's version with these thresholds to decide which fields the record
// holds. Records below the first two thresholds still carry the names and the colour in Text's
// part; records below the last three lack pages, the wrap base and the letter delay.
constexpr int kFirstVersionWithoutOwnNames = 31;
constexpr int kFirstVersionWithoutOwnColor = 49;
constexpr int kFirstVersionWithPages = 16;
constexpr int kFirstVersionWithWrapBase = 53;
constexpr int kFirstVersionWithLetterDelay = 59;
// On load the saved wrap base times this gives the letters per line. A base of 10 gives 16; the
// default base of 16 gives 25 (25.6 cut to a whole number).
constexpr float kWrapBaseScale = 1.6f;
// A saved base so large that the count would pass the 32-bit range keeps
// the largest count.
constexpr float kWrapCountLimit = 4294967296.0f;

}  // namespace

// clang-format off
using T = Text;
// Rows: id, script name, kind (P property, C command, E event with no handler), flags, argument
// types, handlers. The Set/AddTextBy rows share two templates, picked by the append flag and the
// formatter. GetTextLastPage is marked as a getter, and its handler fills the argument.
constexpr CommandEntry<Text> Text::kCommands[] = {
    {kSetTextFont, "TextFont", P, 0, {kValueString}, Member<&T::ForwardCommand<Window::kSetWindowFont>>, Member<&T::ForwardCommand<Window::kGetWindowFont>>},
    {kSetTextText, "TextText", P, 0, {kValueString}, Member<&T::SetTextCommand>, Member<&T::ForwardCommand<Window::kGetWindowText>>},
    {kAddTextText, "AddTextText", C, 0, {kValueString}, Member<&T::AddTextCommand>},
    {kSetTextType, "TextType", P, 0, {kValueDword}, ByteSetter<&T::textFlags_, 0>, ByteGetter<&T::textFlags_, 0>},
    {kSetTextTranslation, "TextType", P, 0, {kValueBool}, Member<&T::ForwardCommand<Window::kSetWindowEnableTextTranslation>>, Member<&T::ForwardCommand<Window::kGetWindowEnableTextTranslation>>},
    {kSetTextColor, "TextColor", P, 0, {kValueColor}, FieldSetter<&T::foreColor_>, FieldGetter<&T::foreColor_>},
    {kSetTextLineSpace, "TextLineSpace", P, 0, {kValueFloat}, FieldSetter<&T::textLineSpace_>, FieldGetter<&T::textLineSpace_>},
    {kSetTextLetterSpace, "TextLetterSpace", P, 0, {kValueFloat}, FieldSetter<&T::textLetterSpace_>, FieldGetter<&T::textLetterSpace_>},
    {kSetText3DMaxDistance, "Text3DMaxDistance", P, 0, {kValueFloat}, FieldSetter<&T::maxDistance3D_>, FieldGetter<&T::maxDistance3D_>},
    {kSetText3DFadeDistance, "Text3DFadeDistance", P, 0, {kValueFloat}, FieldSetter<&T::fadeDistance3D_>, FieldGetter<&T::fadeDistance3D_>},
    {kSetTextByFloat, "SetTextByFloat", C, 0, {kValueFloat}, Member<&T::FloatTextCommand<false, &FormatFloat>>},
    {kSetTextByInt, "SetTextByInt", C, 0, {kValueInt}, Member<&T::UnsignedTextCommand<false>>},
    {kSetTextByUInt, "SetTextByUInt", C, 0, {kValueDword}, Member<&T::UnsignedTextCommand<false>>},
    {kSetTextByTimeMinSec, "SetTextByTimeMinSec", C, 0, {kValueFloat}, Member<&T::FloatTextCommand<false, &FormatMinSec>>},
    {kSetTextByTimeMinSecHun, "SetTextByTimeMinSecHun", C, 0, {kValueFloat}, Member<&T::FloatTextCommand<false, &FormatMinSecHun>>},
    {kAddTextByFloat, "AddTextByFloat", C, 0, {kValueFloat}, Member<&T::FloatTextCommand<true, &FormatFloat>>},
    {kAddTextByInt, "AddTextByInt", C, 0, {kValueInt}, Member<&T::UnsignedTextCommand<true>>},
    {kAddTextByUInt, "AddTextByUInt", C, 0, {kValueDword}, Member<&T::UnsignedTextCommand<true>>},
    {kAddTextByTimeMinSec, "AddTextByTimeMinSec", C, 0, {kValueFloat}, Member<&T::FloatTextCommand<true, &FormatMinSec>>},
    {kAddTextByTimeMinSecHun, "AddTextByTimeMinSecHun", C, 0, {kValueFloat}, Member<&T::FloatTextCommand<true, &FormatMinSecHun>>},
    {kSetTextEnableWordWrap, "TextEnableWordWrap", P, 0, {kValueBool}, FlagSetter<&T::windowFlags_, kWindowTextWordWrap>, FlagGetter<&T::windowFlags_, kWindowTextWordWrap>},
    {kSetTextWordWrapLetterCount, "TextWordWrapLetterCount", P, 0, {kValueDword}, FieldSetter<&T::wrapLetterCount_>, FieldGetter<&T::wrapLetterCount_>},
    {kSetTextEnablePages, "TextEnablePages", P, 0, {kValueBool}, FlagSetter<&T::textFlags_, kEnablePages>, FlagGetter<&T::textFlags_, kEnablePages>},
    {kSetTextPageLineCount, "TextPageLineCount", P, 0, {kValueDword}, FieldSetter<&T::pageLineCount_>, FieldGetter<&T::pageLineCount_>},
    {kSetTextCurrentPage, "TextCurrentPage", P, 0, {kValueDword}, FieldSetter<&T::currentPage_>, FieldGetter<&T::currentPage_>},
    {kTextShowFirstPage, "TextShowFirstPage", C, 0, {}, Member<&T::ShowFirstPageCommand>},
    {kTextShowNextPage, "TextShowNextPage", C, 0, {}, Member<&T::ShowNextPageCommand>},
    {kTextShowPreviousPage, "TextShowPreviousPage", C, 0, {}, Member<&T::ShowPreviousPageCommand>},
    {kGetTextLastPage, "GetTextLastPage", C, kCommandGetter, {kValueDword}, Member<&T::GetLastPageCommand>},
    {kSetTextEnableLetterDisplayDelay, "TextEnableLetterDisplayDelay", P, 0, {kValueBool}, FlagSetter<&T::textFlags_, kLetterDisplayDelay>, FlagGetter<&T::textFlags_, kLetterDisplayDelay>},
    {kSetTextEnableLetterDisplayFade, "TextEnableLetterDisplayFade", P, 0, {kValueBool}, FlagSetter<&T::textFlags_, kLetterDisplayFade>, FlagGetter<&T::textFlags_, kLetterDisplayFade>},
    {kSetTextLetterDisplayFade, "TextLetterDisplayFade", P, 0, {kValueFloat}, FieldSetter<&T::letterDelay_>, FieldGetter<&T::letterDelay_>},
    {kOnTextShowLastPage, "OnTextShowLastPage", E, 0, {}},
    {kOnTextShowMidPage, "OnTextShowMidPage", E, 0, {}},
    {kOnTextShowFirstPage, "OnTextShowFirstPage", E, 0, {}},
    {kOnTextChangePage, "OnTextChangePage", E, 0, {}},
};

// The same table as a span, its length taken from the array.
std::span<const CommandEntry<Text>> Text::Commands() { return kCommands; }
// clang-format on

Text::Text() : Window(kClassText) {}

int Text::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Text> handlers(kClassText, {kCommands});
  // Ids Text's table does not hold go on to Window, so a Text still answers Window's own commands.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Window::ExecuteCommand(id, args);
}

int Text::SetTextCommand(CommandArgs args) {
  // Script text goes through translation (raw is false); the formatted numbers below pass raw as
  // true instead.
  SetText(args.AsString(), false);
  return 1;
}

int Text::AddTextCommand(CommandArgs args) {
  AddText(args.AsString(), false);
  return 1;
}

template <bool Add, std::string (*Format)(float)>
int Text::FloatTextCommand(CommandArgs args) {
  // Format turns the float into a string, and Add picks append over replace.
  PutText(Format(args.Get<float>()), Add);
  return 1;
}

// Int and UInt both print unsigned: -1 shows 4294967295.
template <bool Add>
int Text::UnsignedTextCommand(CommandArgs args) {
  // The argument's 32 bits are read as unsigned whatever its declared type.
  PutText(FormatUnsigned(args.Get<std::uint32_t>()), Add);
  return 1;
}

// Always raw, so formatted numbers and times are shown as made and never looked up as translation
// keys.
void Text::PutText(const std::string& text, bool add) {
  if (add) {
    AddText(text, true);
  } else {
    SetText(text, true);
  }
}

// This reason is never shown: ShowFirstPage answers 0 only when pageLineCount_ is 0, and then
// PageTurned gives the pages reason.
int Text::ShowFirstPageCommand(CommandArgs) { return PageTurned(ShowFirstPage(), "TextShowFirstPage", ""); }

int Text::ShowNextPageCommand(CommandArgs) {
  return PageTurned(ShowNextPage(), "TextShowNextPage", "it shows its last page already");
}

int Text::ShowPreviousPageCommand(CommandArgs) {
  return PageTurned(ShowPreviousPage(), "TextShowPreviousPage", "it shows its first page already");
}

// A page command that turned no page says why.
int Text::PageTurned(int turned, const char* command, const char* atEnd) {
  if (turned != 0) return 1;
  // The reason is picked by pageLineCount_ being 0, not by the kEnablePages flag.
  return RefuseCommand(*this, command, pageLineCount_ == 0 ? "the text is not cut into pages (TextEnablePages)" : atEnd);
}

int Text::GetLastPageCommand(CommandArgs args) {
  // GetLastPage is lineCount_ / pageLineCount_: 25 lines at 10 per page give 2 (pages 0, 1 and 2).
  // lineCount_ changes only in ShowFirstPage, so this reflects the count taken there.
  args.Set(GetLastPage());
  return 1;
}

std::string Text::Translated(const std::string& text, bool raw) const {
  const EngineServices* services = GetEngineServices();
  // The text comes back unchanged when raw, when translation is off or when there are no services;
  // otherwise the services' GetText lookup answers.
  if (raw || !HasWindowFlag(kWindowTextTranslation) || services == nullptr) return text;
  return services->GetText(text);
}

void Text::TextReplaced() {
  // The layout starts from nothing, and the kept first-page end is forgotten, so the next
  // ShowFirstPage searches for it again.
  layout_.Restart();
  firstPageLines_ = 0;
}

void Text::SetText(const std::string& text, bool raw) {
  // Translation comes before the storage charge, so the charge counts the text as stored.
  text_ = Translated(text, raw);
  ChargeText();
  // A replaced text is always laid out again whole, with rescan.
  LayOutAgain(true);
}

// An addition that would take the text past kMaxTextBytes or the memory
// budget is refused whole. An append after a text replaced by other means
// lays the whole text out again, as the scan that follows the text from its
// start does. A wrap that breaks a line of the first page anew makes the
// page again.
void Text::AddText(const std::string& text, bool raw) {
  // The addition is translated first, so the budget check below sees its stored size.
  const std::string added = Translated(text, raw);
  const std::size_t bytes = text_.size() + added.size();
  // On refusal text_ is left as it was and nothing is laid out or charged.
  if (!ChargeStorageGrowth(*this, textBytes_, bytes, bytes, {kMaxTextBytes, "bytes of text"}, "AddText")) return;
  text_ += added;
  // Only the new part is laid out. changed is where the layout first differs from before.
  const std::size_t changed = layout_.Extend(text_, wrapLetterCount_, HasWindowFlag(kWindowTextWordWrap), false);
  ChargeLaidOut();
  // Example: the first page ends at byte 120 and the append re-wraps a line starting at byte 100.
  // Then 100 < 120, the kept end is dropped and ShowFirstPage finds it again.
  if (changed < firstPageEnd_) firstPageLines_ = 0;
  ChargeText();
  // With pages on, every accepted append returns the view to page 0 and fires its events.
  if (textFlags_ & kEnablePages) ShowFirstPage();
}

void Text::ChargeLaidOut() const {
  // Integer division: a layout that read fewer bytes than one work unit charges nothing.
  ChargeScriptWork(static_cast<long long>(layout_.LaidOut() / kBytesLaidOutPerWorkUnit));
}

void Text::Precalculate() {
  Window::Precalculate();
  // After Window's own step the text is laid out again without rescan.
  LayOutAgain(false);
}

void Text::LayOutAgain(bool rescan) {
  // Must come first: Extend then lays out from the text's start, not from where the last layout
  // stopped.
  TextReplaced();
  layout_.Extend(text_, wrapLetterCount_, HasWindowFlag(kWindowTextWordWrap), rescan);
  ChargeLaidOut();
  if (textFlags_ & kEnablePages) ShowFirstPage();
}

std::string_view Text::GetPageText() const {
  const std::string_view text(text_);
  // The page span is clamped to the text, so a page found before the text shrank never reads past
  // its end. With 50 bytes, page {40, 80} gives bytes 40 to 49, and page {60, 80} gives an empty
  // view.
  const std::size_t end = std::min(page_.end, text.size());
  return text.substr(std::min(page_.begin, end), end - std::min(page_.begin, end));
}

// The lines are counted by the layout, or again when the text was
// replaced since. With fewer lines than a page the page is the whole text;
// with more its end is searched for only when not known.
int Text::ShowFirstPage() {
  if (pageLineCount_ == 0) return 0;
  // When the layout has scanned the whole text, its newline count is used; otherwise the whole
  // text is counted again and the move charged.
  if (layout_.Scanned() == text_.size()) {
    lineCount_ = layout_.Newlines();
  } else {
    ChargeBytesMoved(text_.size());
    lineCount_ = CountNewlines(text_);
  }
  currentPage_ = 0;
  // Lines are newlines: 4 newlines with 5 lines per page make the whole text one page, and no end
  // is kept.
  if (lineCount_ < pageLineCount_) {
    page_ = {0, text_.size()};
    firstPageLines_ = 0;
  } else if (firstPageLines_ != pageLineCount_) {
    ShowPage(0);
    firstPageEnd_ = page_.end;
    firstPageLines_ = pageLineCount_;
  } else {
    page_ = {0, firstPageEnd_};
  }
  // Both events fire on every call, even when page 0 was already showing.
  FireEvent(kOnTextChangePage, nullptr);
  FireEvent(kOnTextShowFirstPage, nullptr);
  return 1;
}

int Text::ShowNextPage() {
  // Example: 25 lines at 10 per page (last page 2). From 0 the call goes to 1 and fires MidPage;
  // from 1 it goes to 2 and fires LastPage; at 2 it answers 0.
  if (pageLineCount_ == 0 || currentPage_ >= GetLastPage()) return 0;
  ++currentPage_;
  // Each page is found by a search from the text's start; only the first page's end is kept.
  ShowPage(currentPage_);
  FireEvent(kOnTextChangePage, nullptr);
  if (currentPage_ >= GetLastPage()) {
    FireEvent(kOnTextShowLastPage, nullptr);
  } else if (currentPage_ > 0) {
    FireEvent(kOnTextShowMidPage, nullptr);
  }
  return 1;
}

int Text::ShowPreviousPage() {
  if (pageLineCount_ == 0 || currentPage_ == 0) return 0;
  // Back to page 0 goes through ShowFirstPage, which reuses the kept end and fires the first-page
  // events.
  if (currentPage_ == 1) return ShowFirstPage();
  // MidPage fires before the page changes, then ChangePage after it.
  FireEvent(kOnTextShowMidPage, nullptr);
  --currentPage_;
  ShowPage(currentPage_);
  FireEvent(kOnTextChangePage, nullptr);
  return 1;
}

void Text::ShowPage(std::uint32_t page) {
  page_ = FindPage(text_, page, pageLineCount_);
  // The charge grows with the page's end, since the search reads from the start up to there.
  ChargeBytesMoved(page_.end);
}

void Text::StartLetterDisplay() {
  letterTimer_ = 0;
  // A count of 1 marks the reveal as running. shownText_ is emptied, so nothing shows until the
  // first delay passes.
  lettersShown_ = 1;
  shownText_.clear();
}

void Text::StopLetterDisplay() {
  // A count of 0 ends the reveal; shownText_ keeps what was revealed.
  letterTimer_ = 0;
  lettersShown_ = 0;
}

// Both must hold: the delay flag on and a nonzero count.
bool Text::IsRevealingLetters() const { return (textFlags_ & kLetterDisplayDelay) != 0 && lettersShown_ != 0; }

// The reveal ends once the count reaches the length, also when the text
// has grown shorter than the count meanwhile.
void Text::RevealLetters(std::string_view full) {
  // Frame times add up, but each call reveals at most one letter and carries the excess. With a
  // delay of 0.05 and frames of 0.03: the first frame reaches 0.03 and shows nothing; the second
  // reaches 0.06, shows one letter and leaves 0.01.
  letterTimer_ += GetFrameTime();
  if (letterTimer_ <= letterDelay_) return;
  // Counted in characters, as CountCharacters is. For "abc": first "a" (count 2), then "ab" (count
  // 3 reaches the length, so count 0); the next frame draws "abc" whole.
  shownText_ = CharacterPrefix(full, lettersShown_);
  ++lettersShown_;
  letterTimer_ -= letterDelay_;
  if (lettersShown_ >= CountCharacters(full)) lettersShown_ = 0;
}

void Text::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  // Nothing is queued without a font, any text, a started action or services; the base's drawing
  // still runs.
  if (FontToDraw() != nullptr && !text_.empty() && HasFlag(kFlagActionStarted) && services != nullptr) {
    Color colour = foreColor_;
    colour.a *= GetActionValue();
    // With pages on only the current page is drawn or revealed.
    const std::string_view full = (textFlags_ & kEnablePages) ? GetPageText() : std::string_view(text_);
    // Taken before RevealLetters, so on the frame the reveal ends its last prefix is still drawn,
    // and the full text from the next frame.
    const bool revealing = IsRevealingLetters();
    if (revealing) RevealLetters(full);
    services->GetRenderQueue().QueueTextTransformed(
        GetFont(), revealing ? std::string_view(shownText_) : full, GetAlignedWorldMatrix(), colour,
        {.lineSpacing = textLineSpace_, .charSpacing = textLetterSpace_, .flags = GetDrawAlignment()});
  }
  Object::Draw();
}

// The colour and the font name sit here in older files; the wrap count is
// derived from its saved base on load only.
bool Text::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Field order is fixed: flags, older colour, spacings, distances, older font name, then the page
  // line count, wrap base and letter delay as their thresholds allow.
  if (version >= 1) stream.Serialize(textFlags_);
  if (version >= 1 && version < kFirstVersionWithoutOwnColor) stream.Serialize(foreColor_);
  if (version >= 1) {
    stream.Serialize(textLineSpace_);
    stream.Serialize(textLetterSpace_);
    stream.Serialize(maxDistance3D_);
    stream.Serialize(fadeDistance3D_);
  }
  if (version >= 1 && version < kFirstVersionWithoutOwnNames) stream.SerializeString(fontName_);
  if (version >= kFirstVersionWithPages) stream.Serialize(pageLineCount_);
  if (version >= kFirstVersionWithWrapBase) stream.Serialize(wrapBase_);
  if (version >= kFirstVersionWithLetterDelay) stream.Serialize(letterDelay_);
  if (!stream.IsWriting()) {
    // Only wrapBase_ is saved, not wrapLetterCount_. A record below version 53 leaves wrapBase_ as
    // it was (16 on a new Text), giving 25. A base of 100 gives 160.
    const float scaled = static_cast<float>(wrapBase_) * kWrapBaseScale;
    // Counts at or over 2^32 are held at UINT32_MAX before the cast; a base of 4294967295 lands
    // there.
    wrapLetterCount_ = scaled < kWrapCountLimit ? static_cast<std::uint32_t>(scaled) : UINT32_MAX;
  }
  return !stream.Failed();
}

}  // namespace tge
