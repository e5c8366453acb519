// A command sent from data: a script's statement, a posted call (a
// TimerCommand, a delayed or repeated call). Such a block holds plain
// values, never an object, so a command registered with kCommandObjectBlock
// is left undone (answer 1).
//
// Every data send is checked against the command's reference line
// (core/registry/CommandDoc.h), the same line docs/COMMANDS.md is written
// from, so the reference and the check cannot disagree. Each rule broken is
// said once for the object and the command, in one line naming the object,
// the value and the rule (core/object/ObjectMistake.h):
// - a command whose line begins "Does nothing" says its line, which names
//   what to use instead;
// - a value outside the range of its line ("0 to 3", "0 and up", "above 0",
//   "SliderMin to SliderMax") says the range and what the object holds
//   after it: the value kept as it is, or brought within.
#pragma once
#include <cstdint>

namespace tge {

class Object;
struct CommandRecord;

// The handler's answer: 1 done, 0 failed.
[[nodiscard]] int ExecuteDataCommand(Object& target, std::uint32_t id, void* block);
// The same for a record already found, as a script statement keeps it.
[[nodiscard]] int ExecuteDataCommand(Object& target, const CommandRecord& record, void* block);

// A data send of one record as ExecuteDataCommand makes it, with what it
// checks resolved once: a caller that sends the record again and again (a
// statement's plan) keeps one, and makes it again once the registry
// changes.
class DataSend {
 public:
  DataSend() = default;
  explicit DataSend(const CommandRecord& record);
  // Whether the send is the command's ExecuteCommand itself: a block the
  // command may read, and no rule of its line to check.
  bool IsPlain() const { return plain_; }
  [[nodiscard]] int operator()(Object& target, void* block) const;

 private:
  const CommandRecord* record_ = nullptr;
  std::int32_t code_ = 0;
  bool plain_ = false;
};

// The range check alone, for a value that reaches a setter's field another
// way (read from a file).
void SayIfOutsideDocumentedRange(Object& object, int setterId, double value);

}  // namespace tge
