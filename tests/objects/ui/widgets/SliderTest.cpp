// Slider: limits of its position properties, steps beside the knob and by
// Left and Right, and dragging the knob.
#include "core/script/ScriptInterpreter.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/Slider.h"
#include "objects/ui/widgets/Window.h"
#include "tests/objects/ui/UiFixture.h"

namespace tge::test {
namespace {

class SliderTest : public UiFixture {
 protected:
  // A 0..100 slider with step 10 at (100, 100), 200 x 20 with a 20-wide
  // knob, at position 50, focused in a started menu and drawn once so the
  // knob has its place.
  Slider& AddSlider(Window& menu, float position = 50) {
    AddMaterial("Knob");
    Slider& slider = Place(menu, std::make_unique<Logged<Slider>>(log), "S", {100, 100, 2});
    slider.SetWidth(200);
    Send(slider, Window::kSetWindowHeight, 20.0f);
    RunScriptText(slider, "this.SetSliderPositionSprite(Knob); this.SetSliderPositionDimension(20, 20, 1);", nullptr);
    Send(slider, Slider::kSetSliderPosition, position);
    slider.Precalculate();
    slider.Draw();
    menu.SetFocus();
    log.clear();
    return slider;
  }
  // The knob's left edge for a position on the 180-unit track.
  static float KnobLeft(float position) { return 100 + position / 100 * 180; }
  // The engine's cursor shows: the pointer the slider is given is a place.
  void ShowCursor() { RunScriptText(*engine, "this.SetCursorActive(1);", nullptr); }
  // The slider's entries in the log.
  const std::string change = Raised("S", Slider::kOnSliderSelectionChange);
  const std::string down = Raised("S", kEventOnInputDown);
};

TEST_F(SliderTest, PositionPropertiesLimitOrNot) {
  Slider& slider = Add<Slider>(kClassSlider);
  Send(slider, Slider::kSetSliderPosition, 150.0f);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 100.0f);
  Send(slider, Slider::kSetSliderPosition, -5.0f);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 0.0f);
  Send<std::int32_t>(slider, Slider::kSetSliderPositionINT, 150);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 150.0f);
  Send<std::int32_t>(slider, Slider::kSetSliderPositionINT, -7);
  EXPECT_EQ(Get<std::int32_t>(slider, Slider::kGetSliderPositionINT), -7);
  EXPECT_EQ(Get<std::uint32_t>(slider, Slider::kGetSliderPositionUINT), 0u);
  Send(slider, Slider::kSetSliderMin, 50.0f);
  Send(slider, Slider::kSetSliderMax, 150.0f);
  Send(slider, Slider::kSetSliderPosition, 100.0f);
  EXPECT_FLOAT_EQ(Get<float>(slider, Slider::kGetSliderPositionNormalized), 1.0f);
  Send(slider, Slider::kSetSliderMax, 50.0f);
  float unchanged = 9;
  slider.ExecuteCommand(Slider::kGetSliderPositionNormalized, &unchanged);
  EXPECT_FLOAT_EQ(unchanged, 9.0f);
}

TEST_F(SliderTest, OkOnTheSliderBesideTheKnobStepsTowardsThePointer) {
  ShowCursor();
  Window& menu = AddMenu({});
  Slider& slider = AddSlider(menu);
  slider.OnNavigate({KnobLeft(50) - 5, 110, 0}, kWidgetOk);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 40.0f);
  EXPECT_EQ(TakeLog(), (EventLog{"S:nav 46", change, down}));
  slider.OnNavigate({KnobLeft(40) + 45, 110, 0}, kWidgetOk);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 50.0f);
  // With the pointer on no part of it (Return, the pointer elsewhere) Ok
  // has nothing to step towards: it steps up.
  Send(slider, Slider::kSetSliderPosition, 0.0f);
  TakeLog();
  slider.OnNavigate({50, 110, 0}, kWidgetOk);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 10.0f);
  EXPECT_EQ(TakeLog(), (EventLog{"S:nav 46", change, down}));
}

// Without the cursor no pointer shows, and the one the engine gives is no
// place: Ok steps up whatever it says, and from the top back to the bottom.
TEST_F(SliderTest, OkWithoutTheCursorStepsUpAndFromTheTopToTheBottom) {
  Window& menu = AddMenu({});
  Slider& slider = AddSlider(menu, 90);
  menu.InputDown({0, 0, 0}, kWidgetOk);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 100.0f);
  EXPECT_FALSE(slider.IsDragging());
  menu.InputDown({KnobLeft(100) + 10, 110, 0}, kWidgetOk);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 0.0f);
  EXPECT_FALSE(slider.IsDragging()) << "no drag without a pointer";
  EXPECT_EQ(TakeLog(), (EventLog{"S:nav 46", change, down, "S:nav 46", change, down}));
}

// Left lowers and Right raises wherever the pointer is.
TEST_F(SliderTest, LeftAndRightThroughTheWindowStepDownAndUp) {
  Window& menu = AddMenu({});
  Slider& slider = AddSlider(menu);
  menu.InputDown({0, 0, 0}, kWidgetRight);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 60.0f);
  menu.InputDown({790, 590, 0}, kWidgetLeft);
  menu.InputDown({790, 590, 0}, kWidgetLeft);
  EXPECT_FLOAT_EQ(slider.GetPosition(), 40.0f);
  EXPECT_EQ(TakeLog(), (EventLog{"S:nav 51", change, down, "S:nav 50", change, down, "S:nav 50", change, down}));
}

TEST_F(SliderTest, DraggingTheKnobToTheRightEdgeGivesTheMaximum) {
  ShowCursor();
  Window& menu = AddMenu({});
  Slider& slider = AddSlider(menu);
  slider.OnNavigate({KnobLeft(50) + 10, 110, 0}, kWidgetOk);
  EXPECT_TRUE(slider.IsDragging());
  EXPECT_EQ(TakeLog(), (EventLog{"S:nav 46", down}));
  slider.OnPointerMove({KnobLeft(75) + 10, 110, 0}, {});
  EXPECT_NEAR(slider.GetPosition(), 75.0f, 1e-3);
  slider.OnPointerMove({290, 110, 0}, {});
  EXPECT_FLOAT_EQ(slider.GetPosition(), 100.0f);
  slider.OnPointerMove({500, 110, 0}, {});
  EXPECT_EQ(TakeLog(), (EventLog{change, change}));
  slider.OnInput({}, kWidgetOk);
  EXPECT_FALSE(slider.IsDragging());
  slider.OnPointerMove({100, 110, 0}, {});
  EXPECT_FLOAT_EQ(slider.GetPosition(), 100.0f);
}

TEST_F(SliderTest, AKnobAsWideAsTheSliderKeepsThePosition) {
  ShowCursor();
  Window& menu = AddMenu({});
  Slider& slider = AddSlider(menu);
  RunScriptText(slider, "this.SetSliderPositionDimension(200, 20, 1);", nullptr);
  slider.Draw();
  slider.OnNavigate({150, 110, 0}, kWidgetOk);
  ASSERT_TRUE(slider.IsDragging());
  slider.OnPointerMove({250, 110, 0}, {});
  EXPECT_FLOAT_EQ(slider.GetPosition(), 50.0f);
}

}  // namespace
}  // namespace tge::test
