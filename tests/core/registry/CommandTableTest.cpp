/*
 * Tests that one class's command table drives both command registration and the class's own
 * dispatch. Counter declares its commands once in kCommands. RegisterCommandTable turns each entry
 * into records in a CommandRegistry, with names, argument sizes, offsets and event flags.
 * Counter::ExecuteCommand looks ids up in handlers built from the same table and hands unknown ids
 * to Object. The tests cover registry contents, setter and getter dispatch, unaligned argument
 * reads, fallback ids, and the 128-byte text field.
 */
#include "core/registry/CommandTable.h"

#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/object/Object.h"

namespace tge {
namespace {

// A type with its commands in one table, dispatched through it.
class Counter : public Object {
 public:
  static constexpr int kClassId = 70;
  enum CommandId {
    kSetCounterStep = 17500,
    kGetCounterStep = 17501,
    kCounterAddMany = 17502,
    kOnCounterFull = 17503,
  };
  // Read both by RegisterCommandTable in the first test and by the handlers in ExecuteCommand.
  static const CommandEntry<Counter> kCommands[];

  Counter() : Object(kClassId) {}

  int ExecuteCommand(std::uint32_t id, void* args) override;

  int SetStep(CommandArgs args) {
    step_ = args.Get<float>();
    return 1;
  }
  int GetStep(CommandArgs args) {
    args.Set(step_);
    return 1;
  }
  // Dword, Vector3 and Dword: the Vector3 and the last Dword sit unaligned
  // in a block that starts at an odd address.
  int AddMany(CommandArgs args) {
    // Offsets follow the table's types: a Dword takes 4 bytes and a Vector3 12, so the arguments
    // sit at 0, 4 and 16. With 2, {1, 2, 3} and 5 the total grows by 2 × (1 + 2 + 3) + 5 = 17.
    const auto times = args.Get<std::uint32_t>(0);
    const auto delta = args.Get<Vector3>(4);
    const auto extra = args.Get<std::uint32_t>(16);
    total_ += static_cast<float>(times) * (delta.x + delta.y + delta.z) + static_cast<float>(extra);
    return 1;
  }

  float step_ = 0;
  float total_ = 0;
};

constexpr CommandEntry<Counter> Counter::kCommands[] = {
    {kSetCounterStep, "CounterStep", CommandKind::kProperty, 0, {kValueFloat}, Member<&Counter::SetStep>, Member<&Counter::GetStep>},
    {kCounterAddMany, "CounterAddMany", CommandKind::kCommand, 0, {kValueDword, kValueVector3, kValueDword},
     Member<&Counter::AddMany>},
    {kOnCounterFull, "OnCounterFull", CommandKind::kEvent, 0, {}},
};

int Counter::ExecuteCommand(std::uint32_t id, void* args) {
  // Static, so it is built once, on the first call, from the same kCommands the registration test
  // reads.
  static constexpr CommandHandlers<Counter> handlers(kClassId, {kCommands});
  // An id with no handler, such as the event entry or any id missing from the table, falls through
  // to Object's handler.
  if (const auto handler = handlers.Find(id, args)) return handler(*this, CommandArgs(args));
  return Object::ExecuteCommand(id, args);
}

TEST(CommandTable, RegistersEveryEntryFromTheTable) {
  CommandRegistry registry;
  ASSERT_TRUE(RegisterCommandTable<Counter>(registry, Counter::kClassId, Counter::kCommands));
  // The property entry yields two commands: its name prefixed with Set under the entry's id, and
  // prefixed with Get under kGetCounterStep.
  EXPECT_EQ(registry.FindCommand(Counter::kSetCounterStep)->name, "SetCounterStep");
  EXPECT_EQ(registry.FindCommand(Counter::kGetCounterStep)->name, "GetCounterStep");
  // 4 + 12 + 4 bytes for Dword, Vector3 and Dword.
  EXPECT_EQ(registry.FindCommand(Counter::kCounterAddMany)->argumentBytes, 20);
  EXPECT_EQ(registry.FindCommand(Counter::kCounterAddMany)->ArgumentOffset(2), 16u);
  EXPECT_EQ(registry.FindCommand(Counter::kOnCounterFull)->flags, kCommandEvent);
  EXPECT_EQ(registry.FindCommandId(Counter::kClassId, "GetCounterStep"), Counter::kGetCounterStep);
}

TEST(CommandTable, DispatchesSetterGetterAndUnalignedArguments) {
  Counter counter;
  float step = 0.25f;
  EXPECT_EQ(counter.ExecuteCommand(Counter::kSetCounterStep, &step), 1);
  float read = 0;
  counter.ExecuteCommand(Counter::kGetCounterStep, &read);
  EXPECT_EQ(read, 0.25f);

  ArgumentBlock block;
  block.Push<std::uint8_t>(0).Push<std::uint32_t>(2).Push(Vector3{1, 2, 3}).Push<std::uint32_t>(5);
  // One leading byte was pushed, so the arguments start one byte past the block's data and the
  // Vector3 and last Dword are read from unaligned addresses.
  counter.ExecuteCommand(Counter::kCounterAddMany, static_cast<std::uint8_t*>(block.Data()) + 1);
  EXPECT_EQ(counter.total_, 17.0f);
  // Ids the table does not answer reach the base handler.
  EXPECT_EQ(counter.ExecuteCommand(Counter::kOnCounterFull, nullptr), 1);
  EXPECT_EQ(counter.ExecuteCommand(kCommandSetActive, nullptr), 1);
}

TEST(CommandArgs, Text128StopsAtTheFieldEnd) {
  ArgumentBlock block;
  block.PushText128(std::string(200, 'a')).Push<std::uint32_t>(7);
  CommandArgs args = block.Args();
  // The text field is 128 bytes, so a 200-character text keeps 127 characters, and the Dword
  // pushed after it is read from offset 128.
  EXPECT_EQ(args.GetText128(), std::string(127, 'a'));
  EXPECT_EQ(args.Get<std::uint32_t>(128), 7u);
}

}  // namespace
}  // namespace tge
