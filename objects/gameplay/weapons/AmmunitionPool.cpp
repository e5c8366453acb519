// AmmunitionPool's command table, counters and file record.
#include "objects/gameplay/weapons/AmmunitionPool.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

// The ceiling of each counter, held as a 64-bit value so that a sum such as a count plus a delta
// is formed and clamped before it is narrowed back to 32 bits.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// Takes a 64-bit index so a pool number already lowered by one, possibly to -1, is checked without
// wrapping; valid indexes run from 0 to 31.
bool ValidIndex(std::int64_t index) { return index >= 0 && index < AmmunitionPool::kCounters; }

// Saturates instead of wrapping: 2147483000 + 1000 gives 2147483647, and -5 gives 0.
std::int32_t Clamped(std::int64_t count) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, kMaxCount));
}

// The 0-based index of a block's 1-based pool number; -1 for none.
int PoolIndex(CommandArgs args) {
  // The pool number is widened before the subtraction, so pool 0 gives -1 instead of wrapping to a
  // huge unsigned value; pool 1 gives 0 and pool 32 gives 31.
  const std::int64_t index = std::int64_t{args.Get<std::uint32_t>()} - 1;
  // Pool 33 gives index 32, which fails the check; -1 makes SetCount and AddCount change nothing
  // and GetCount read 0.
  return ValidIndex(index) ? static_cast<int>(index) : -1;
}


// Each name buffer holds the stem, up to two digits and a terminating zero, hence the extra 3.
constexpr std::string_view kChangeStem = "OnAmmunitionPoolChange";
using ChangeName = std::array<char, kChangeStem.size() + 3>;

// "OnAmmunitionPoolChange1" to "OnAmmunitionPoolChange32", each ended by a 0.
constexpr std::array<ChangeName, AmmunitionPool::kCounters> kChangeNames = [] {
  // Value-initialised, so any byte after the digits is already zero; "OnAmmunitionPoolChange7"
  // ends with two zero bytes.
  std::array<ChangeName, AmmunitionPool::kCounters> names{};
  for (int i = 0; i < AmmunitionPool::kCounters; ++i) {
    ChangeName& name = names[static_cast<std::size_t>(i)];
    // copy returns the number of characters written, the stem's length, so at points just past the
    // stem.
    std::size_t at = kChangeStem.copy(name.data(), kChangeStem.size());
    const int number = i + 1;
    // Only numbers 10 to 32 get a tens digit; for i = 11 the number is 12, so '1' is written, then
    // '2'.
    if (number >= 10) name[at++] = static_cast<char>('0' + number / 10);
    name[at] = static_cast<char>('0' + number % 10);
  }
  return names;
}();

// One event row per counter, with ids from kOnAmmunitionPoolChange1 upward; the names point into
// kChangeNames, which lives for the whole program.
constexpr std::array<CommandEntry<AmmunitionPool>, AmmunitionPool::kCounters> kChangeEvents = [] {
  std::array<CommandEntry<AmmunitionPool>, AmmunitionPool::kCounters> events{};
  for (int i = 0; i < AmmunitionPool::kCounters; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // An event row: kind E, no flags, no argument types and no handlers.
    events[at] = {AmmunitionPool::kOnAmmunitionPoolChange1 + i, kChangeNames[at].data(), E, 0, {}};
  }
  return events;
}();

}  // namespace

// clang-format off
constexpr CommandEntry<AmmunitionPool> AmmunitionPool::kCommands[] = {
    {kSetAmmunitionPool, "AmmunitionPool", P, 0, {kValueDword}, Member<&AmmunitionPool::SetCurrentCommand>, Member<&AmmunitionPool::GetCurrentCommand>},
    {kSetAmmunitionPoolCurrentCount, "AmmunitionPoolCurrentCount", P, 0, {kValueDword}, Member<&AmmunitionPool::SetCurrentCountCommand>, Member<&AmmunitionPool::GetCurrentCountCommand>},
    {kSetAmmunitionPoolCount, "SetAmmunitionPoolCount", C, 0, {kValueDword, kValueInt}, Member<&AmmunitionPool::SetPoolCountCommand>},
    {kGetAmmunitionPoolCount, "GetAmmunitionPoolCount", C, kCommandGetter, {kValueDword, kValueInt}, Member<&AmmunitionPool::GetPoolCountCommand>},
    {kAddAmmunitionPoolCount, "AddAmmunitionPoolCount", C, 0, {kValueDword, kValueInt}, Member<&AmmunitionPool::AddPoolCountCommand>},
};
// clang-format on

AmmunitionPool::AmmunitionPool() : Object(kClassAmmunitionPool) {}

int AmmunitionPool::ExecuteCommand(std::uint32_t id, void* args) {
  // One handler table covers both the fixed commands and the 32 change events; it is built once as
  // a constant.
  static constexpr CommandHandlers<AmmunitionPool> handlers(kClassAmmunitionPool, {kCommands, kChangeEvents});
  // An id in neither table gives no answer and goes on to the base Object.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

// The change event is raised even when the new count equals the old one.
void AmmunitionPool::SetCount(int index, std::int64_t count) {
  if (!ValidIndex(index)) return;
  // A negative count from a script is stored as 0.
  counts_[index] = Clamped(count);
  FireEvent(kOnAmmunitionPoolChange1 + index, nullptr);
}

void AmmunitionPool::AddCount(int index, std::int64_t delta) {
  if (!ValidIndex(index)) return;
  // The sum is formed in 64 bits before clamping: a counter of 10 with delta -25 gives -15, which
  // becomes 0.
  counts_[index] = Clamped(std::int64_t{counts_[index]} + delta);
  FireEvent(kOnAmmunitionPoolChange1 + index, nullptr);
}

std::int32_t AmmunitionPool::GetCount(int index) const { return ValidIndex(index) ? counts_[index] : 0; }

// No change event here, so a weapon loading a clip is not reported as a pickup.
std::int32_t AmmunitionPool::Take(int index, std::int32_t n) {
  if (!ValidIndex(index) || n <= 0) return 0;
  // Gives what the counter has, at most n: with 7 in the counter and n = 10 it takes 7 and leaves
  // 0; with 30 it takes 10 and leaves 20.
  const std::int32_t taken = std::clamp(counts_[index], 0, n);
  counts_[index] -= taken;
  return taken;
}

int AmmunitionPool::SetCurrentCommand(CommandArgs args) {
  // Stored without a range check; an index outside 0 to 31 makes the current-count property read 0
  // and ignore sets.
  current_ = args.Get<std::int32_t>();
  return 1;
}

int AmmunitionPool::GetCurrentCommand(CommandArgs args) {
  args.Set(current_);
  return 1;
}

int AmmunitionPool::SetCurrentCountCommand(CommandArgs args) {
  // Goes through SetCount, so the clamp and the change event apply as they do for the other
  // setters.
  SetCount(current_, args.Get<std::int32_t>());
  return 1;
}

int AmmunitionPool::GetCurrentCountCommand(CommandArgs args) {
  args.Set(GetCount(current_));
  return 1;
}

int AmmunitionPool::SetPoolCountCommand(CommandArgs args) {
  // The pool number is the first argument and the count sits 4 bytes in.
  SetCount(PoolIndex(args), args.Get<std::int32_t>(4));
  return 1;
}

// The count goes over the pool number and into the Int argument too, where
// a script reads a getter's value when its arguments start with inputs.
int AmmunitionPool::GetPoolCountCommand(CommandArgs args) {
  // An invalid pool number reads as 0 here.
  const std::int32_t count = GetCount(PoolIndex(args));
  args.Set(count);
  args.Set(count, 4);
  return 1;
}

int AmmunitionPool::AddPoolCountCommand(CommandArgs args) {
  AddCount(PoolIndex(args), args.Get<std::int32_t>(4));
  return 1;
}

// The base object's record comes first; a failure there stops before the counters are read.
bool AmmunitionPool::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Version 0 records hold no counters, so those pools keep all 32 counts at 0; counts that are
  // read are not clamped.
  if (stream.GetVersion() >= 1) {
    stream.Serialize(reserved_);
    stream.Serialize(counts_);
  }
  return !stream.Failed();
}

// The fixed commands register with the type and its describe function; the change events are
// registered on their own because kCommands does not hold them.
void RegisterAmmunitionPoolCommands() {
  RegisterTableType<AmmunitionPool>(kClassAmmunitionPool, AmmunitionPool::kCommands, &DescribeAmmunitionPool);
  RegisterCommandTable<AmmunitionPool>(BuildCommandRegistry(), kClassAmmunitionPool, kChangeEvents);
}

}  // namespace tge
