// The reference text of AmmunitionPool's commands (docs/COMMANDS.md).
#include <array>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"

namespace tge {
namespace {

// One sentence shared by all 32 change events.
constexpr const char* kPoolChangeDoc =
    "Raised when counter n (1 to 32, the Ammunition group n) is set or added to.";

constexpr CommandDoc kAmmunitionPoolDocs[] = {
    {AmmunitionPool::kSetAmmunitionPool, "Which counter AmmunitionPoolCurrentCount reads and sets, from 0 (counter n is group n + 1).", "0 to 31; default -1 (none)"},
    {AmmunitionPool::kSetAmmunitionPoolCurrentCount, "The selected counter's rounds.", "count; default 0"},
    {AmmunitionPool::kSetAmmunitionPoolCount, "Sets counter n (1 to 32) to a count (below 0 gives 0)."},
    {AmmunitionPool::kGetAmmunitionPoolCount, "The rounds of counter n (1 to 32)."},
    {AmmunitionPool::kAddAmmunitionPoolCount, "Adds to counter n (1 to 32); negative takes, never below 0."},
};

// Builds 32 entries at compile time, with ids from kOnAmmunitionPoolChange1 upward, each pointing
// at the shared text.
constexpr auto MakeAmmunitionPoolChangeDocs() {
  std::array<CommandDoc, AmmunitionPool::kCounters> docs{};
  for (int i = 0; i < AmmunitionPool::kCounters; ++i) {
    docs[static_cast<std::size_t>(i)] = {AmmunitionPool::kOnAmmunitionPoolChange1 + i, kPoolChangeDoc};
  }
  return docs;
}

constexpr auto kAmmunitionPoolChangeDocs = MakeAmmunitionPoolChangeDocs();

// The events field names all 32 change events in one phrase; their per-id text is filed separately
// by DescribeAmmunitionPool.
constexpr TypeDoc kAmmunitionPoolType = {
    .classId = kClassAmmunitionPool,
    .baseClassId = kClassObject,
    .about = "A player's spare rounds: 32 counters, one per ammunition group. A weapon takes rounds from it when it "
             "changes clips; scripts set and add counts (a pickup) and react to the change events. A PlayerFPS has "
             "one as a child.",
    .initialize = "Nothing.",
    .events = "OnAmmunitionPoolChange1 to 32 when a script or a pickup changes a counter (not when a weapon takes).",
    .commands = kAmmunitionPoolDocs,
};

}  // namespace

// The type's page is filed first, then the 32 per-event entries into the same registry.
void DescribeAmmunitionPool() {
  BuildCommandRegistry().Describe(kAmmunitionPoolType);
  BuildCommandRegistry().Describe(kAmmunitionPoolChangeDocs);
}

}  // namespace tge
