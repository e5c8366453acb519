// The reference text of Input's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/ui/Input.h"

namespace tge {
namespace {

// Each row pairs a command id with its reference text and, for properties, a second text giving
// the value range and default. Rows are keyed by command ids and setter ids. Among the get ids,
// only GetInputEventList and GetInputAxisList have rows of their own; the other getters share
// their setter's row.
constexpr CommandDoc kInputDocs[] = {
    {Input::kAddInputEvent, "Adds an input event (action -1, named Unknown) and selects it; the argument is not used."},
    {Input::kDeleteInputEvent, "Removes the selected input event."},
    {Input::kSetInputEventList, "Selects input event number n (from 0)."},
    {Input::kGetInputEventList, "Lists the events' names (code only)."},
    {Input::kSetInputEventID, "The action the selected event watches (values below); setting it names the event OnInput + the input's name (+ Release), the name of the script it runs.", "action 0 to 511; default -1 (none)"},
    {Input::kSetInputEventName, "The name of the stored script the selected event runs; set it after InputEventID, which renames.", "text; default Unknown"},
    {Input::kSetInputEventOnRelease, "On: the selected event fires when the action is released, not pressed (and its name gets Release).", "on or off; default off"},
    {Input::kCreateInputEventScript, "Stores an empty script under the selected event's name (needs UseScript)."},
    {Input::kAddInputAxis, "Adds an input axis (a value sent every frame) and selects it; the argument is not used."},
    {Input::kDeleteInputAxis, "Removes the selected axis."},
    {Input::kSetInputAxisList, "Selects axis number n (from 0)."},
    {Input::kGetInputAxisList, "Lists the axes as PATH.COMMAND(Axis) (code only)."},
    {Input::kSetInputAxisID, "The action whose value the selected axis sends.", "action 0 to 511; default -1"},
    {Input::kSetInputAxisTreePath, "The object the selected axis sends to, by path from the Input object.", "object path; default Unknown"},
    {Input::kSetInputAxisCommand, "The command (taking one Float) the selected axis sends every frame.", "command name; default Unknown"},
    {Input::kSetInputAxisMul, "Multiplies the action's value before it is sent.", "factor; default 1"},
    {Input::kSetInputEnableDebugInput, "Kept and saved; nothing reads it.", "on or off; default off"},
};

// Each row expands the action values for kSetInputEventID: the first text gives an action number
// or range, the second gives what is bound to it. Rows are in ascending order of action number. In
// the last row, 272 is 255 + 17, and 17 is the 0x11 given beside it.
constexpr ValueDoc kInputValues[] = {
    {Input::kSetInputEventID, "0, 1", "left stick x, y (W is also 1)"},
    {Input::kSetInputEventID, "2, 3", "right stick x, y; also the mouse's x and y movement"},
    {Input::kSetInputEventID, "4 to 7", "pad up, down, left, right; also the Up arrow, S, A and D (S, A and D replace the Down, Left and Right arrows)"},
    {Input::kSetInputEventID, "8", "pad Start; also Escape"},
    {Input::kSetInputEventID, "9", "pad Select"},
    {Input::kSetInputEventID, "10, 11", "pad L1 (also the right mouse button), L2 (also C)"},
    {Input::kSetInputEventID, "12, 13", "pad R1, R2 (both also the left mouse button)"},
    {Input::kSetInputEventID, "14 to 17", "pad Triangle, Circle, Cross, Square"},
    {Input::kSetInputEventID, "46", "Ok: Return"},
    {Input::kSetInputEventID, "48 to 51", "Up, Down, Left and Right arrows (menus)"},
    {Input::kSetInputEventID, "52", "Tab"},
    {Input::kSetInputEventID, "60", "exit to menu: Escape"},
    {Input::kSetInputEventID, "128 to 130", "left, right and middle mouse buttons"},
    {Input::kSetInputEventID, "160, 161", "mouse wheel up, down"},
    {Input::kSetInputEventID, "255 + k", "the key of scan code k: 272 W (0x11), 273 E, 286 S, 312 Space, 456 Page Up, 464 Page Down ..."},
};

// The full description handed to the registry: the class and base ids, the prose for the type, its
// initialisation and its events, and the two tables above by reference. The values field links the
// action table to the commands that take an action number.
constexpr TypeDoc kInputType = {
    .classId = kClassInput,
    .baseClassId = kClassObject,
    .about = "Turns player 0's controls into scripts and commands: each input event runs a stored script of the "
             "Input object when its action is pressed (or released); each input axis sends an action's value to an "
             "object's command every frame. An action is the sum of two bound inputs: the pad input of the same "
             "number and a key or mouse binding (the values below); the bindings are fixed.",
    .initialize = "Turns UseScript on, so event scripts can be stored; call it for an Input a game makes, or "
                  "SetUseScript(1).",
    .events = "None of its own: an event runs the stored script of its name (OnInputButtonCross, "
              "OnInputMouseLButtonRelease and so on).",
    .commands = kInputDocs,
    .values = kInputValues,
};

}  // namespace

// Passes kInputType to the registry object that BuildCommandRegistry returns. This function adds
// nothing to the description itself; all of the text comes from the constant tables in this file.
void DescribeInput() { BuildCommandRegistry().Describe(kInputType); }

}  // namespace tge
