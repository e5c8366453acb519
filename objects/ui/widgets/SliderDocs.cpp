// The reference text of Slider's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/widgets/Slider.h"

namespace tge {
namespace {

// Each entry pairs a Slider command id (a setter, a getter or an event) with the text that
// describes it. Properties carry a third string giving the values they take and their default. The
// two position getters and the event have only two strings, so they get no value line.
constexpr CommandDoc kSliderDocs[] = {
    {Slider::kSetSliderMin, "The lowest position.", "number; default 0"},
    {Slider::kSetSliderMax, "The highest position.", "number; default 100"},
    {Slider::kSetSliderPosition, "The knob's position: a value outside is taken as the nearer end, and said; setting it raises no event.", "SliderMin to SliderMax, kept within; default 0"},
    {Slider::kSetSliderStepSize, "How far a click beside the knob (or Left and Right) moves it.", "number; default 10"},
    {Slider::kSetSliderShowLabel, "Kept and saved; the label is the window text, always drawn left of the slider.", "on or off; default on"},
    {Slider::kSetSliderVertical, "Kept and saved; the slider is always laid out across.", "on or off; default off"},
    {Slider::kSetSliderPositionUINT, "The position as a whole number from 0 (not kept in range when set).", "number; default 0"},
    {Slider::kSetSliderPositionINT, "The position as a whole number (not kept in range when set).", "number; default 0"},
    {Slider::kGetSliderPositionNormalized, "The position over the range (max - min)."},
    {Slider::kGetSliderPositionAsRotation, "The position over the range as an angle (a full range is 2 pi)."},
    {Slider::kSetUseStandardSliderPositionSprite, "On: the knob is the skin's UISliderPositionSprite (setting it forgets SliderPositionSprite).", "on or off; default off"},
    {Slider::kSetSliderPositionSprite, "The material of the knob; no knob is drawn without one (or the skin's).", "resource name; default empty"},
    {Slider::kSetSliderPositionDimension, "The knob's width and height, and how far above the slider it lies.", "screen units; default 16, 16, 1"},
    {Slider::kSetUseStandardSliderFocusHilite, "On: the skin's highlight frames the slider while it has the focus.", "on or off; default on"},
    {Slider::kSetUseStandardSliderOverHilite, "On: the highlight frames it at half strength under the pointer.", "on or off; default on"},
    {Slider::kSetUseStandardSliderHilitSound, "On: the skin's UIButtonHiliteSound plays when the pointer comes over it.", "on or off; default on"},
    {Slider::kSetUseStandardSliderActionSound, "Kept and saved.", "on or off; default on"},
    {Slider::kOnSliderSelectionChange, "Raised when a click, a drag or Left and Right move the knob."},
};

// The type's page. The class id and the base class id (Window) tie the text to the registry's
// classes. about, initialize and events are free text, and commands points at the table above.
constexpr TypeDoc kSliderType = {
    .classId = kClassSlider,
    .baseClassId = kClassWindow,
    .about = "A value between a minimum and a maximum shown as a knob along the widget (128 x 16 by default): drag "
             "the knob, or click beside it (or press Left and Right while it has the focus) to step it. Its window "
             "text is a label left of it. It registers with the top-level Window above it, like a Button.",
    .initialize = "As Window's: its own transform at (0, 0, 1). Not needed.",
    .events = "OnSliderSelectionChange; OnInputOver, OnInputOut, OnInputDown and OnInputUp as a Button.",
    .commands = kSliderDocs,
};

}  // namespace

// Hands kSliderType to the registry that BuildCommandRegistry returns, whose Describe records the
// page. Both tables are constexpr, so the text itself is fixed when compiled.
void DescribeSlider() { BuildCommandRegistry().Describe(kSliderType); }

}  // namespace tge
