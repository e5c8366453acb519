// CheckBox: Ok releases flip it with their events, setting it raises none,
// and its mark draws (dimmed when disabled) while it is checked.
#include "core/script/ScriptInterpreter.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/CheckBox.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

// Fixture for one logged check box named C in a menu, with a helper that reads the overlay quads
// its Draw queues.
class CheckBoxTest : public UiFixture {
 protected:
  CheckBox& AddBox(Window& menu) {
    // The Logged wrapper makes the box record its events and the codes handed to it. Focus and the
    // log clear come last, so setup leaves no entries.
    CheckBox& box = Place(menu, std::make_unique<Logged<CheckBox>>(log), "C", {0, 100, 2});
    box.Precalculate();
    menu.SetFocus();
    log.clear();
    return box;
  }
  std::vector<const ScreenQuadCommand*> Quads() { return Queued<ScreenQuadCommand>(kListOverlay); }
};

TEST_F(CheckBoxTest, TwoOkReleasesCheckThenUncheckEachFollowedByUp) {
  Window& menu = AddMenu({});
  CheckBox& box = AddBox(menu);
  // Each round is the press, down and up of a full Ok release. The log shows the navigate code on
  // down and the input code on up, and the toggle event is raised before the up event.
  for (int press = 0; press < 2; ++press) {
    menu.InputPressed(kWidgetOk);
    menu.InputDown({}, kWidgetOk);
    menu.InputUp({}, kWidgetOk);
  }
  const std::string down = Raised("C", kEventOnInputDown), ok = Raised("Menu", Window::kOnWindowInputOk),
                    up = Raised("C", kEventOnInputUp);
  EXPECT_EQ(TakeLog(), (EventLog{"C:nav 46", down, ok, "C:in 46", Raised("C", CheckBox::kOnCheckBoxChecked), up,
                                 "C:nav 46", down, ok, "C:in 46", Raised("C", CheckBox::kOnCheckBoxUnchecked), up}));
  // Two toggles leave the box where it started.
  EXPECT_FALSE(box.IsChecked());
}

TEST_F(CheckBoxTest, ADisabledBoxIgnoresInput) {
  Window& menu = AddMenu({});
  CheckBox& box = AddBox(menu);
  Send<std::int32_t>(box, Window::kSetWindowEnable, 0);
  // Logged records these two codes before the disabled base ignores them, so only those entries
  // appear. Logged does not override OnPointerEnter, so that call adds nothing.
  box.OnNavigate({}, kWidgetOk);
  box.OnInput({}, kWidgetOk);
  box.OnPointerEnter({});
  EXPECT_EQ(TakeLog(), (EventLog{"C:nav 46", "C:in 46"}));
  EXPECT_FALSE(box.IsChecked());
}

TEST_F(CheckBoxTest, SettingCheckedShowsTheMarkWithoutAnEventAndDimmedWhenDisabled) {
  AddMaterial("Mark");
  Window& menu = AddMenu({});
  CheckBox& box = AddBox(menu);
  RunScriptText(box, "this.SetUseStandardCheckBoxCheckedSprite(0); this.SetCheckBoxCheckedSprite(Mark); "
                     "this.SetCheckBoxCheckedDimension(10, 12, 1);", nullptr);
  box.Draw();
  // Nothing is drawn while the box is unchecked.
  EXPECT_TRUE(Quads().empty());
  Send<std::uint32_t>(box, CheckBox::kSetCheckBoxChecked, 1);
  // Checking through the property raises no checked event, unlike an Ok release.
  EXPECT_TRUE(TakeLog().empty());
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    // The queue is reset on each pass so only this pass's quad is counted.
    Queue().Reset();
    Send<std::int32_t>(box, Window::kSetWindowEnable, enabled ? 1 : 0);
    box.Draw();
    ASSERT_EQ(Quads().size(), 1u);
    const ScreenVertex& corner = Quads()[0]->vertices[0];
    EXPECT_EQ(corner.colour, enabled ? 0xFFFFFFFFu : 0xB3B3B3B3u);
    // Vertex 3 minus vertex 0 gives the quad's extent: 10 by 12, from the dimension set above.
    EXPECT_FLOAT_EQ(Quads()[0]->vertices[3].x - corner.x, 10.0f);
    EXPECT_FLOAT_EQ(Quads()[0]->vertices[3].y - corner.y, 12.0f);
  }
}

TEST_F(CheckBoxTest, StandardSpriteEmptiesTheSpriteName) {
  CheckBox& box = Add<CheckBox>(kClassCheckBox);
  RunScriptText(box, "this.SetUseStandardCheckBoxCheckedSprite(0); this.SetCheckBoxCheckedSprite(Mark); "
                     "this.SetUseStandardCheckBoxCheckedSprite(1);", nullptr);
  std::string name = "unchanged";
  // The seed shows that the getter wrote: the standard sprite leaves an empty name.
  box.ExecuteCommand(CheckBox::kGetCheckBoxCheckedSprite, &name);
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace tge::test
