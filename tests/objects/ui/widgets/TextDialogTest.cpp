// Conversations from the text database played in the global dialog window:
// the phrase events, Ok during the reveal, Cancel, windows without a proper
// "DialogText", and a dialog deleted while it plays.
#include <algorithm>
#include <iterator>

#include "objects/ui/widgets/Text.h"
#include "objects/ui/widgets/TextDialog.h"
#include "objects/ui/widgets/TextDialogWindow.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

// Records each event the dialog raises as name:id before passing it on, in the same entry form
// that Logged uses.
class LoggedDialog : public TextDialog {
 public:
  explicit LoggedDialog(EventLog& log) : log_(log) {}
  int FireEvent(int eventId, Object* sender) override {
    log_.push_back(Raised(GetName(), eventId));
    return TextDialog::FireEvent(eventId, sender);
  }

 private:
  EventLog& log_;
};

class TextDialogTest : public UiFixture {
 protected:
  // Writes the Talk conversation as a data file: a header, an entry naming Talk with empty text,
  // then one speaker and line per phrase.
  void SetUp() override {
    UiFixture::SetUp();
    // "Talk": Ann, Bob and Ann again, one line each.
    Bytes file;
    file.U32(3).U32(0).U32(1252).U32(4);
    file.I32(-1).I32(0).Str("Talk").Str("");
    file.I32(0).I32(0).Str("Ann").Str("Hello");
    file.I32(0).I32(0).Str("Bob").Str("Hi there");
    file.I32(0).I32(0).Str("Ann").Str("Bye");
    const std::string library = folder.Folder() + "Data/Talk.sli";
    // The data file is written between the SerializeLibrary call with 0 and the one with 1, and
    // each call must return 1.
    ASSERT_EQ(GetEngineServices()->SerializeLibrary(library, 0), 1);
    folder.Write("Data/Talk.qbw", file.data);
    ASSERT_EQ(GetEngineServices()->SerializeLibrary(library, 1), 1);
  }

  // The global dialog window with speakers Ann and Bob and, unless
  // textClass is -1, a child "DialogText" of that class; the dialog D.
  TextDialogWindow& AddWindow(int textClass = kClassText) {
    // The window is logged and placed on the engine, and its speaker children are named as the
    // speakers in the file.
    TextDialogWindow& window = Place(*engine, std::make_unique<Logged<TextDialogWindow>>(log), "Win", {0, 0, 1});
    if (textClass != -1) Add<Object>(window, textClass, "DialogText");
    Add<Object>(window, kClassObject, "Ann");
    Add<Object>(window, kClassObject, "Bob");
    // Making the window global lets a started dialog play in it, and makes it what
    // GetGlobalDialogWindow returns.
    Send<std::int32_t>(window, TextDialogWindow::kSetTextDialogWindowGlobal, 1);
    window.Precalculate();
    // The dialog D goes on the engine, not on the window, and is given the Talk path.
    dialog = &Place(*engine, std::make_unique<LoggedDialog>(log), "D", {});
    std::string path = "Talk";
    dialog->ExecuteCommand(TextDialog::kSetTextDialogDialog, &path);
    return window;
  }
  // Ok once the letters are all shown.
  void OkAfterReveal(TextDialogWindow& window) {
    // Stopping the reveal first makes the release move to the next phrase instead of completing
    // the text. Without a DialogText there is nothing to stop.
    if (Text* text = window.GetDialogText()) text->StopLetterDisplay();
    Release(window, kWidgetOk);
  }
  // The conversation events since the last call.
  EventLog Conversation() {
    // Only these five events count as the conversation; input, navigation and other entries are
    // dropped.
    constexpr int kEvents[] = {
        TextDialog::kOnTextDialogEnd, TextDialog::kOnTextDialogCancel, TextDialogWindow::kOnTextDialogWindowFirstPhrase,
        TextDialogWindow::kOnTextDialogWindowLastPhrase, TextDialogWindow::kOnTextDialogWindowChangePhrase};
    EventLog kept;
    for (const std::string& entry : TakeLog()) {
      const std::string raiser = entry.substr(0, entry.find(':'));
      // An entry is kept when it equals name:id for its own name and one of the events. Nav and in
      // entries never match, because their text after the colon is not a bare number.
      if (std::any_of(std::begin(kEvents), std::end(kEvents), [&](int id) { return entry == Raised(raiser, id); })) {
        kept.push_back(entry);
      }
    }
    return kept;
  }

  TextDialog* dialog = nullptr;
  // The conversation's entries in the log.
  const std::string firstPhrase = Raised("Win", TextDialogWindow::kOnTextDialogWindowFirstPhrase);
  const std::string nextPhrase = Raised("Win", TextDialogWindow::kOnTextDialogWindowChangePhrase);
  const std::string lastPhrase = Raised("Win", TextDialogWindow::kOnTextDialogWindowLastPhrase);
  const std::string ended = Raised("D", TextDialog::kOnTextDialogEnd);
  const std::string cancelled = Raised("D", TextDialog::kOnTextDialogCancel);
};

TEST_F(TextDialogTest, ThreePhrasesRaiseFirstChangeChangeAndLastThenEnd) {
  TextDialogWindow& window = AddWindow();
  EXPECT_EQ(GetGlobalDialogWindow(), &window);
  // Start raises only the first-phrase event and shows Ann's line.
  dialog->Start();
  EXPECT_EQ(Conversation(), EventLog{firstPhrase});
  EXPECT_EQ(GetPlayedDialog(), dialog);
  EXPECT_EQ(window.GetSpeaker()->GetName(), "Ann");
  EXPECT_EQ(window.GetDialogText()->GetText(), "Hello");
  OkAfterReveal(window);
  EXPECT_EQ(Conversation(), EventLog{nextPhrase});
  EXPECT_EQ(window.GetSpeaker()->GetName(), "Bob");
  OkAfterReveal(window);
  // Reaching the third phrase raises the change event and then the last-phrase event.
  EXPECT_EQ(Conversation(), (EventLog{nextPhrase, lastPhrase}));
  EXPECT_EQ(window.GetSpeaker()->GetName(), "Ann");
  OkAfterReveal(window);
  // Ok on the last phrase raises the end event on D and clears both the played dialog and the
  // window's current dialog.
  EXPECT_EQ(Conversation(), EventLog{ended});
  EXPECT_EQ(GetPlayedDialog(), nullptr);
  EXPECT_EQ(window.GetCurrentDialog(), nullptr);
}

TEST_F(TextDialogTest, CancelEndsTheConversationAsCancelled) {
  TextDialogWindow& window = AddWindow();
  dialog->Start();
  Conversation();
  Release(window, kWidgetCancel);
  // Cancel raises the end event and then the cancel event.
  EXPECT_EQ(Conversation(), (EventLog{ended, cancelled}));
}

// The press only completes the text: the window raises no Ok event and its
// focused widget is not handed the press.
TEST_F(TextDialogTest, OkDuringTheRevealShowsTheWholeTextWithoutMovingOn) {
  TextDialogWindow& window = AddWindow();
  // A focused Reply button in the window is where the Ok would go if the window passed it on.
  Place(window, std::make_unique<Logged<Button>>(log), "Reply", {0, 0, 2});
  window.Precalculate();
  window.SetFocus();
  // The letter delay makes Start leave the text still revealing letters.
  Send<std::int32_t>(*window.GetDialogText(), Text::kSetTextEnableLetterDisplayDelay, 1);
  dialog->Start();
  TakeLog();
  ASSERT_TRUE(window.GetDialogText()->IsRevealingLetters());
  Release(window, kWidgetOk);
  EXPECT_FALSE(window.GetDialogText()->IsRevealingLetters());
  EXPECT_EQ(window.GetPhraseIndex(), 0);
  // The log is copied before Conversation below takes it.
  const EventLog seen = log;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Raised("Win", Window::kOnWindowInputOk)), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Reply:in 46"), 0);
  EXPECT_TRUE(Conversation().empty());
}

// Without the letter delay the phrase shows whole: one Ok per phrase.
TEST_F(TextDialogTest, WithoutTheLetterDelayEachOkMovesOn) {
  TextDialogWindow& window = AddWindow();
  dialog->Start();
  // No StopLetterDisplay is needed: the whole phrase shows at once, so each release moves on.
  Release(window, kWidgetOk);
  EXPECT_EQ(window.GetPhraseIndex(), 1);
  Release(window, kWidgetOk);
  EXPECT_EQ(window.GetPhraseIndex(), 2);
}

// Ok then ends the conversation at once.
TEST_F(TextDialogTest, WithoutATextNamedDialogTextEachInputEndsTheConversation) {
  // No child, a plain Object and a Window named DialogText each leave GetDialogText null.
  for (const int textClass : {-1, static_cast<int>(kClassObject), static_cast<int>(kClassWindow)}) {
    SCOPED_TRACE(textClass);
    TextDialogWindow& window = AddWindow(textClass);
    EXPECT_EQ(window.GetDialogText(), nullptr);
    dialog->Start();
    EXPECT_EQ(Conversation(), EventLog{firstPhrase});
    Release(window, kWidgetOk);
    EXPECT_EQ(Conversation(), (EventLog{ended, cancelled}));
    // Both are deleted so the next pass builds a fresh window and dialog.
    window.Delete(false);
    dialog->Delete(false);
  }
}

// The window plays on; the end has no dialog to tell.
TEST_F(TextDialogTest, ADialogDeletedWhilePlayingIsForgotten) {
  TextDialogWindow& window = AddWindow();
  dialog->Start();
  Conversation();
  // Detaching D from the engine and destroying it clears the played dialog.
  DestroyObjectTree(engine->DetachChild(*dialog));
  EXPECT_EQ(GetPlayedDialog(), nullptr);
  OkAfterReveal(window);
  OkAfterReveal(window);
  OkAfterReveal(window);
  Release(window, kWidgetCancel);
  // Only the window's phrase events appear; with D gone, no end or cancel entry is logged.
  EXPECT_EQ(Conversation(), (EventLog{nextPhrase, nextPhrase, lastPhrase}));
  EXPECT_EQ(window.GetCurrentDialog(), nullptr);
}

TEST_F(TextDialogTest, ADialogWithoutAnEntryOrGlobalWindowDoesNothing) {
  TextDialogWindow& window = AddWindow();
  std::string missing = "Nowhere";
  // A path with no entry in the database makes Start play nothing.
  dialog->ExecuteCommand(TextDialog::kSetTextDialogDialog, &missing);
  dialog->Start();
  EXPECT_EQ(window.GetCurrentDialog(), nullptr);
  Send<std::int32_t>(window, TextDialogWindow::kSetTextDialogWindowGlobal, 0);
  EXPECT_EQ(GetGlobalDialogWindow(), nullptr);
  std::string path = "Talk";
  dialog->ExecuteCommand(TextDialog::kSetTextDialogDialog, &path);
  // With a valid path again but no global window, restarting still plays nothing.
  dialog->Stop();
  dialog->Start();
  EXPECT_EQ(window.GetCurrentDialog(), nullptr);
  EXPECT_TRUE(Conversation().empty());
}

TEST_F(TextDialogTest, ACopiedWindowPlaysNothing) {
  TextDialogWindow& window = AddWindow();
  dialog->Start();
  // The factory builds a copy from the playing window. The copy starts with no dialog, speaker or
  // DialogText, and with phrase index -1.
  std::unique_ptr<Object> copy = GetObjectFactory().Make(kClassTextDialogWindow, &window);
  auto& copied = static_cast<TextDialogWindow&>(*copy);
  EXPECT_EQ(copied.GetCurrentDialog(), nullptr);
  EXPECT_EQ(copied.GetSpeaker(), nullptr);
  EXPECT_EQ(copied.GetDialogText(), nullptr);
  EXPECT_EQ(copied.GetPhraseIndex(), -1);
}

}  // namespace
}  // namespace tge::test
