// Input objects read player 0 of the input service fed by a headless
// window: events run their "OnInput" scripts once per edge, axes send the
// action value times their multiplier every frame to a command of one Float.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ObjectRef.h"
#include "objects/ui/Input.h"
#include "services/input/InputActions.h"
#include "tests/objects/ui/UiObjectFixture.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// W is bound on both action maps as its own id, so it reads 2 while held.
constexpr int kKeyW = kActionForward;

// Reads the name of the currently selected event. The helpers rely on a newly added event being
// the selected one.
std::string SelectedEventName(Input& input) {
  std::string name;
  input.ExecuteCommand(Input::kGetInputEventName, &name);
  return name;
}

class InputTest : public UiObjectTest {
 protected:
  void SetUp() override { Start(true); }

  // Initialised as a new object before any of its lists are edited.
  Input& AddInput() {
    Input& input = Add<Input>(kClassInput, "Keys");
    Send(input, kCommandInitializeNewObject);
    return input;
  }
  // An event on an action; its script adds `step` to the counter's position.
  void AddEvent(Input& input, int action, bool onRelease, const std::string& script) {
    // The id and the on-release flag are set before the name is read, because each of them
    // rebuilds the name. The script is stored under that final name.
    Send(input, Input::kAddInputEvent, "");
    Send(input, Input::kSetInputEventID, action);
    Send(input, Input::kSetInputEventOnRelease, onRelease ? 1 : 0);
    input.GetScripts()->push_back({SelectedEventName(input), script, -1, 0});
  }
  // Sets the action, target path, command and multiplier on the axis that was just added.
  void AddAxis(Input& input, int action, const char* path, const char* command, float mul) {
    Send(input, Input::kAddInputAxis, "");
    Send(input, Input::kSetInputAxisID, action);
    Send(input, Input::kSetInputAxisTreePath, path);
    Send(input, Input::kSetInputAxisCommand, command);
    Send(input, Input::kSetInputAxisMul, mul);
  }
  // A single frame runs after the key change, so each call is exactly one press or release edge.
  void Key(bool down) {
    platform::PushKey(SDL_SCANCODE_W, down);
    Frame();
  }
};

TEST_F(InputTest, PressAndReleaseEventsRunTheirScriptsOncePerEdge) {
  Object& counter = AddPlaced("Counter");
  Input& input = AddInput();
  AddEvent(input, kKeyW, false, "/Counter.AddPosition(1, 0, 0);");
  AddEvent(input, kKeyW, true, "/Counter.AddPosition(0, 1, 0);");
  EXPECT_EQ(input.GetEvents()[0].name, "OnInputW");
  EXPECT_EQ(input.GetEvents()[1].name, "OnInputWRelease");
  // Precalculated after the events are set up and before any key is pressed.
  input.Precalculate();
  Key(true);
  // Two further frames with W held leave x at 1, so the press script ran only on the edge.
  Frame();
  Frame();
  EXPECT_EQ(PositionOf(counter), (std::array<float, 3>{1, 0, 0}));
  Key(false);
  Frame();
  // The release adds y once; the press script does not run again.
  EXPECT_EQ(PositionOf(counter), (std::array<float, 3>{1, 1, 0}));
}

TEST_F(InputTest, AxisSendsValueTimesMultiplierEveryFrameAndZeroAfterRelease) {
  Object& target = AddPlaced("Target");
  Input& input = AddInput();
  AddAxis(input, kKeyW, "/Target", "SetPositionY", -1.5f);
  input.Precalculate();
  Key(true);
  // W reads 2 and the multiplier is -1.5, so the target gets -3.
  EXPECT_FLOAT_EQ(target.GetPosition().y, -3.0f);
  target.SetPosition({0, 7, 0}, false);
  // Overwriting y with 7 does not last, because the next frame sends -3 again.
  Frame();
  EXPECT_FLOAT_EQ(target.GetPosition().y, -3.0f);
  Key(false);
  // After release the action reads 0, so 0 is sent.
  EXPECT_FLOAT_EQ(target.GetPosition().y, 0.0f);
}

// SetName takes a String: a Float block read as one would be read past its
// end, so such an axis stays inactive, as one naming no command does.
TEST_F(InputTest, AxisSendsNothingToACommandThatIsNotOneFloatNorToADeletedTarget) {
  Object& target = AddPlaced("Target");
  Input& input = AddInput();
  AddAxis(input, kKeyW, "/Target", "SetName", 1);
  AddAxis(input, kKeyW, "/Target", "NoSuchCommand", 1);
  AddAxis(input, kKeyW, "/Nobody", "SetPositionX", 1);
  AddAxis(input, kKeyW, "/Target", "SetPositionZ", 1);
  input.Precalculate();
  // SetName takes a String, NoSuchCommand does not exist and /Nobody has no object, so none of
  // these three axes gets a target.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(input.GetAxes()[i].target) << i;
  Key(true);
  EXPECT_EQ(target.GetName(), "Target");
  // The fourth axis sends 2 × 1.
  EXPECT_FLOAT_EQ(target.GetPosition().z, 2.0f);
  ObjectRef<Object> watched(&target);
  target.Delete(false);
  ASSERT_FALSE(watched);
  Frame();
  // After the target is deleted, one frame is enough to clear the axis target.
  EXPECT_FALSE(input.GetAxes()[3].target);
}

// The first script deletes both events and the Input itself; the second
// event, gone, never runs and the object goes once the update is done.
TEST_F(InputTest, AScriptMayEditTheListsAndDeleteItsInputDuringTheUpdate) {
  Object& counter = AddPlaced("Counter");
  Input& input = AddInput();
  AddEvent(input, kKeyW, false,
           "this.SetInputEventList(0); this.DeleteInputEvent(); this.SetInputEventList(0); "
           "this.DeleteInputEvent(); this.Delete();");
  AddEvent(input, kKeyW, false, "/Counter.AddPosition(1, 0, 0);");
  // Both events share the id, and so the generated name OnInputW. Renaming the second event and
  // its script keeps the two scripts apart.
  input.GetScripts()->Edit().at(1).name = "Second";
  Send(input, Input::kSetInputEventList, 1);
  Send(input, Input::kSetInputEventName, "Second");
  // The axis would set y to 2 if it ran, so the zero position below shows that no axis ran once
  // the Input had gone.
  AddAxis(input, kKeyW, "/Counter", "SetPositionY", 1);
  input.Precalculate();
  ObjectRef<Object> watched(&input);
  Key(true);
  Frame();
  EXPECT_FALSE(watched);
  EXPECT_EQ(PositionOf(counter), (std::array<float, 3>{0, 0, 0}));
}

// Three events fire on one press; the first one's script edits the list.
// Each event there when the walk began and still there is run once; one
// added meanwhile waits for the next press.
TEST_F(InputTest, AScriptEditingTheEventsRunsEachRemainingEventOnce) {
  struct Case {
    const char* edit;
    float expected;
  };
  // The scripts add 1, 10 and 100. Deleting OnA, which is running, keeps 111; deleting OnB gives
  // 101; deleting index 1 twice removes OnB then OnC, giving 1; deleting OnC then OnA gives 11;
  // and an event added during the walk gives 111.
  const Case cases[] = {
      {"", 111},
      {"this.SetInputEventList(0); this.DeleteInputEvent();", 111},
      {"this.SetInputEventList(1); this.DeleteInputEvent();", 101},
      {"this.SetInputEventList(1); this.DeleteInputEvent(); this.SetInputEventList(1); this.DeleteInputEvent();", 1},
      {"this.SetInputEventList(2); this.DeleteInputEvent(); this.SetInputEventList(0); this.DeleteInputEvent();", 11},
      {"this.AddInputEvent(\"\"); this.SetInputEventID(272); this.SetInputEventName(\"OnB\");", 111},
  };
  for (const Case& test : cases) {
    Object& counter = AddPlaced("Counter");
    Input& input = AddInput();
    const char* names[] = {"OnA", "OnB", "OnC"};
    const std::string scripts[] = {std::string("/Counter.AddPosition(1, 0, 0); ") + test.edit,
                                   "/Counter.AddPosition(10, 0, 0);", "/Counter.AddPosition(100, 0, 0);"};
    for (int i = 0; i < 3; ++i) {
      AddEvent(input, kKeyW, false, scripts[i]);
      // Each event and its script get the same name, so every event runs its own script.
      input.GetScripts()->Edit().back().name = names[i];
      Send(input, Input::kSetInputEventName, names[i]);
    }
    input.Precalculate();
    Key(true);
    EXPECT_EQ(counter.GetPosition().x, test.expected) << test.edit;
    // Releasing and deleting both objects lets the next case add a fresh Counter under the same
    // path.
    Key(false);
    input.Delete(false);
    counter.Delete(false);
  }
}

TEST_F(InputTest, AnInactiveInputRunsNoScriptsAndSendsNothingButStaysRegistered) {
  Object& counter = AddPlaced("Counter");
  Input& input = AddInput();
  AddEvent(input, kKeyW, false, "/Counter.AddPosition(1, 0, 0);");
  AddAxis(input, kKeyW, "/Counter", "SetPositionY", 1);
  input.Precalculate();
  // Made inactive after Precalculate, so registration has already taken place.
  input.SetActive(false);
  Key(true);
  EXPECT_EQ(PositionOf(counter), (std::array<float, 3>{0, 0, 0}));
  EXPECT_TRUE(input.HasFlag(kFlagUpdateRegistered));
}

// Ids outside the action maps never fire and read 0; their name has no
// input part.
TEST_F(InputTest, IdsOutsideTheActionMapsNeverFireAndSendZero) {
  Object& counter = AddPlaced("Counter");
  // Starting y at 5 shows that the out-of-range axis still sends 0.
  counter.SetPosition({0, 5, 0}, false);
  Input& input = AddInput();
  for (int id : {-1, 512, 100000}) {
    AddEvent(input, id, false, "/Counter.AddPosition(1, 0, 0);");
    EXPECT_EQ(input.GetEvents().back().name, "OnInput");
  }
  AddAxis(input, 600, "/Counter", "SetPositionY", 1);
  input.Precalculate();
  Key(true);
  EXPECT_EQ(PositionOf(counter), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(InputTest, OnReleaseRebuildsTheNameFromTheId) {
  Input& input = AddInput();
  Send(input, Input::kAddInputEvent, "");
  Send(input, Input::kSetInputEventName, "Mine");
  Send(input, Input::kSetInputEventID, kActionPadCross);
  // A custom name is replaced as soon as the id changes.
  EXPECT_EQ(SelectedEventName(input), "OnInputButtonCross");
  Send(input, Input::kSetInputEventName, "Mine");
  Send(input, Input::kSetInputEventOnRelease, 1);
  EXPECT_EQ(SelectedEventName(input), "OnInputButtonCrossRelease");
  Send(input, Input::kSetInputEventOnRelease, 0);
  EXPECT_EQ(SelectedEventName(input), "OnInputButtonCross");
}

TEST_F(InputTest, ListsSelectionsAndEventScripts) {
  Input& input = AddInput();
  Send(input, Input::kAddInputEvent, "");
  Send(input, Input::kAddInputEvent, "");
  Send(input, Input::kSetInputEventName, "Second");
  // A script is made for the selected event, Second, with flags 1.
  Send(input, Input::kCreateInputEventScript);
  ASSERT_EQ(input.GetScripts()->size(), 1u);
  EXPECT_EQ(input.GetScripts()->back().name, "Second");
  EXPECT_EQ(input.GetScripts()->back().flags, 1);
  Send(input, Input::kDeleteInputEvent);
  Send(input, Input::kDeleteInputEvent);
  std::vector<std::string> names;
  input.ExecuteCommand(Input::kGetInputEventList, &names);
  // Deleting both events leaves the list reading Unknown, not an empty list.
  EXPECT_EQ(names, std::vector<std::string>{"Unknown"});
  Send(input, Input::kSetInputEventList, 5);
  Send(input, Input::kSetInputEventName, "Nowhere");
  AddAxis(input, 1, "/Target", "SetPositionY", 2);
  names.clear();
  input.ExecuteCommand(Input::kGetInputAxisList, &names);
  // Each axis is listed as path.command(Axis).
  EXPECT_EQ(names, std::vector<std::string>{"/Target.SetPositionY(Axis)"});
}

TEST_F(InputTest, MovieSkipAnswersReturnPressed) {
  EXPECT_FALSE(Input::MovieSkipCallback());
  platform::PushKey(SDL_SCANCODE_RETURN, true);
  pump_->PumpEvents();
  EXPECT_TRUE(Input::MovieSkipCallback());
  // A RETURN press is answered once; a second call in the same frame gets false.
  EXPECT_FALSE(Input::MovieSkipCallback());
}

TEST_F(InputTest, SaveLoadSaveGivesTheSameBytesAndAVersion25FileHasNoLists) {
  Input& input = AddInput();
  AddEvent(input, kKeyW, true, "");
  AddAxis(input, kKeyW, "/Target", "SetPositionY", -2);
  Send(input, Input::kSetInputEnableDebugInput, 1);
  const std::vector<std::uint8_t> bytes = SaveRecord(input);
  std::unique_ptr<Input> loaded = LoadRecord<Input>(kClassInput, bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SaveRecord(*loaded), bytes);
  EXPECT_EQ(loaded->GetEvents()[0].name, "OnInputWRelease");
  EXPECT_EQ(loaded->GetAxes()[0].mul, -2.0f);

  // A version 25 record carries no event or axis lists, and saving that copy at 25 matches the
  // original.
  std::unique_ptr<Input> old = LoadRecord<Input>(kClassInput, SaveRecord(input, 25), 25);
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->GetEvents().empty());
  EXPECT_TRUE(old->GetAxes().empty());
  EXPECT_EQ(SaveRecord(*old, 25), SaveRecord(input, 25));

  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
  // A record cut 3 bytes short is refused.
  EXPECT_EQ(LoadRecord<Input>(kClassInput, cut), nullptr);
}

// Without an input service no event fires and names take no input part.
TEST_F(UiObjectTest, InputWithoutAnInputServiceNamesEventsWithoutTheInput) {
  // This uses the base UiObjectTest without Start, so no input service exists.
  auto& input = Add<Input>(kClassInput);
  Send(input, Input::kAddInputEvent, "");
  Send(input, Input::kSetInputEventID, kActionPadCross);
  EXPECT_EQ(SelectedEventName(input), "OnInput");
}

}  // namespace
}  // namespace tge::test
