#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include "core/registry/CommandArgs.h"
#include "core/script/ProcessorClock.h"
#include "tests/core/script/ScriptProbe.h"

namespace tge::scripttest {
namespace {

constexpr int kOnSpawn = kProbeFirst + 200;

class ObjectScriptsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    RegisterEvent(kOnSpawn, "OnProbeSpawn", kProbeClass, 0);
  }

  // Adds a record to the object's list with its event id looked up as a load does.
  void AddScript(Object& object, const std::string& name, const std::string& text, std::int32_t flags = 0) {
    object.SetUseScript(true);
    object.GetScripts()->push_back({name, text, FindCommandId(&object, name), flags});
  }

  std::size_t CountSent(std::uint32_t id) const {
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [id](const Call& c) { return c.id == id; }));
  }
};

TEST_F(ObjectScriptsTest, EventRunsTheFirstRecordWithItsId) {
  AddScript(*door, "OnProbeSpawn", "this.ProbeInt(1);");
  AddScript(*door, "OnProbeSpawn", "this.ProbeInt(2);");
  EXPECT_EQ(door->FireEvent(kOnSpawn, nullptr), 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].bytes, Pack(std::int32_t{1}));

  // Disabling the first silences the event; the second is never tried.
  log.clear();
  door->GetScripts()->At(0).flags = kScriptDisabled;
  EXPECT_EQ(door->FireEvent(kOnSpawn, nullptr), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(door->FireEvent(kOnSpawn + 1, nullptr), 0);
}

TEST_F(ObjectScriptsTest, DeactivatingStopsLaterEvents) {
  AddScript(*door, "OnProbeSpawn", "this.SetActive(0); this.ProbeInt(1);");
  EXPECT_EQ(door->FireEvent(kOnSpawn, nullptr), 1);
  EXPECT_FALSE(door->GetActive());
  EXPECT_EQ(CountSent(kProbeInt), 1u);
  log.clear();
  EXPECT_EQ(door->FireEvent(kOnSpawn, nullptr), 0);
  EXPECT_EQ(door->RunScript("OnProbeSpawn", nullptr), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(ObjectScriptsTest, ScriptCommandsRunByNameAndDisable) {
  AddScript(*door, "Open", "local.ProbeInt(5);");
  AddScript(*door, "NoEvent", "this.ProbeInt(6);");
  EXPECT_EQ((*door->GetScripts())[1].eventId, -1);
  ArgumentBlock run;
  run.PushText128("Open").PushPointer(player);
  door->ExecuteCommand(FindCommandId(door, "RunScriptEx"), run.Data());
  ASSERT_EQ(CountSent(kProbeInt), 1u);
  EXPECT_EQ(log.back().target, player);

  EXPECT_EQ(door->RunScript("open", nullptr), 0);  // names are case-sensitive
  EXPECT_EQ(door->RunScript("NoEvent", nullptr), 1);

  log.clear();
  RunScriptText(*level, "/Level/Door.DeleteScript(Open); /Level/Door.RunScript(Open);", nullptr);
  EXPECT_EQ(CountSent(kProbeInt), 0u);
  EXPECT_EQ((*door->GetScripts())[0].flags, kScriptDisabled);
}

TEST_F(ObjectScriptsTest, ScriptMayFreeItsOwnText) {
  AddScript(*door, "Drop", "this.ProbeDropScripts(); this.ProbeInt(1); this.ProbeInt(2);");
  EXPECT_EQ(door->RunScript("Drop", nullptr), 1);
  EXPECT_EQ(door->GetScripts(), nullptr);
  EXPECT_EQ(CountSent(kProbeInt), 2u);
}

// An object deleted at once under its own script, here from a nested run,
// leaves the tree there: its path finds nothing more and its own run stops.
TEST_F(ObjectScriptsTest, DeletionUnderTheScriptTakesTheObjectOutAtOnce) {
  AddScript(*door, "Die", "/Level.RunScript(Last); this.ProbeInt(1);");
  AddScript(*level, "Last", "/Level/Door.ProbeDelete(); /Level/Door.ProbeInt(2); this.ProbeInt(3);");
  EXPECT_EQ(door->RunScript("Die", nullptr), 1);
  EXPECT_EQ(CountSent(kProbeInt), 1u);
  EXPECT_EQ(level->GetChildCount(), 1);
  EXPECT_EQ(level->GetChild(0), player);
}

// Without a hold (no object services installed) an object can only go by
// other means than Delete; a run whose context or sender is destroyed under
// it stops or finds "local" empty instead of touching freed memory.
TEST_F(ObjectScriptsTest, RunSurvivesItsObjectsBeingDestroyed) {
  SetObjectHooks(nullptr);
  struct Destroyer : Object {
    int ExecuteCommand(std::uint32_t id, void* args) override {
      if (id != kProbeNone) return Object::ExecuteCommand(id, args);
      DestroyObjectTree(GetParent()->DetachChild(*this));
      return 1;
    }
  };
  auto add = [](Object& parent, const char* name) {
    Object* object = parent.AddChild(std::make_unique<Destroyer>());
    object->SetName(name);
    return object;
  };
  Object* self = add(*level, "Self");
  RunScriptText(*self, "this.ProbeNone(); /Level.ProbeInt(1);", nullptr);
  EXPECT_EQ(CountSent(kProbeInt), 0u);
  Object* sender = add(*level, "Sender");
  RunScriptText(*level, "local.ProbeNone(); local.ProbeInt(1); this.ProbeInt(2);", sender);
  ASSERT_EQ(CountSent(kProbeInt), 1u);
  EXPECT_EQ(log.back().target, level);
}

// A script that runs itself ends where the stack has no more room, not
// before a thousand runs; one that runs itself twice ends when the work
// under the outermost run is spent, here a bound of 300 lowered to be met
// quickly: 100 runs of three units each (the run, ProbeNone, the first
// RunScript), whether the last unit starts a run or runs a step. Each says
// so in one line, and the next outermost run starts afresh (ending the same,
// it says nothing new). A run stopped at a step names the statement.
// The first record of a name and of an event id is found whether the list
// is searched in place or through its index: records are appended,
// inserted (many at one place, which lays the order numbers out again),
// erased, renamed and edited wholesale at random, the list swinging across
// the size searched in place, and every name and id is looked up after each
// step against a plain list.
TEST(ScriptRecords, TheFirstRecordOfANameOrAnEventIsFoundThroughEveryEdit) {
  ScriptRecords records;
  std::vector<std::pair<std::string, std::int32_t>> plain;
  const std::string names[] = {"a", "b", "c", "On"};
  std::mt19937 random(5);
  const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t target = (step / 300) % 2 == 0 ? 3 * ScriptRecords::kScannedRecords : 3;
    const std::size_t action = pick(6);
    const std::string name = names[pick(4)];
    const auto eventId = static_cast<std::int32_t>(pick(3)) - 1;
    if (plain.empty() || (action <= 1 && (action == 0 ? plain.size() < target : pick(2) == 0))) {
      // Half of the insertions go second, so the numbers there run out.
      const std::size_t at = pick(2) == 0 ? std::min<std::size_t>(1, plain.size()) : pick(plain.size() + 1);
      records.Insert(at, ObjectScript(name, "", eventId));
      plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), {name, eventId});
    } else if (action <= 1) {
      const std::size_t at = pick(plain.size());
      records.Erase(at);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (action <= 3) {
      const std::size_t at = pick(plain.size());
      records.Rename(at, name, eventId);
      plain[at] = {name, eventId};
    } else if (action == 4) {
      records.push_back(ObjectScript(name, "", eventId));
      plain.emplace_back(name, eventId);
    } else {
      const std::size_t at = pick(plain.size());
      records.Edit()[at].name = name;
      plain[at].first = name;
    }
    ASSERT_EQ(records.size(), plain.size());
    for (const std::string& sought : names) {
      const auto first = std::find_if(plain.begin(), plain.end(), [&](const auto& p) { return p.first == sought; });
      const ObjectScript* found = records.FindByName(sought);
      ASSERT_EQ(found == nullptr, first == plain.end()) << "step " << step << ", " << sought;
      if (found != nullptr) ASSERT_EQ(records.IndexOf(*found), static_cast<std::size_t>(first - plain.begin()));
    }
    for (std::int32_t sought = -1; sought <= 2; ++sought) {
      const auto first = std::find_if(plain.begin(), plain.end(), [&](const auto& p) { return p.second == sought; });
      const ObjectScript* found = records.FindByEvent(sought);
      ASSERT_EQ(found == nullptr, first == plain.end()) << "step " << step << ", event " << sought;
      if (found != nullptr) ASSERT_EQ(records.IndexOf(*found), static_cast<std::size_t>(first - plain.begin()));
    }
  }
  ScriptRecords copy(records);
  for (const std::string& sought : names) {
    const ObjectScript* original = records.FindByName(sought);
    const ObjectScript* copied = copy.FindByName(sought);
    ASSERT_EQ(copied == nullptr, original == nullptr) << "copied, " << sought;
    if (copied != nullptr) EXPECT_EQ(copy.IndexOf(*copied), records.IndexOf(*original)) << "copied";
  }
}

TEST_F(ObjectScriptsTest, RunawayScriptsEndAndSaySoOnce) {
  AddScript(*door, "Loop", "this.ProbeNone(); this.RunScript(Loop);");
  AddScript(*door, "Fan", "this.ProbeNone(); this.RunScript(Fan); this.RunScript(Fan);");
  struct Case {
    const char* script;
    long long workBound;
    const char* said;
  };
  const Case cases[] = {
      {"Loop", kMaxScriptWork, "not run at depth "},
      {"Fan", 300, "stopped at depth 101: the work under one outermost script reached its bound of 300"},
      {"Fan", 301,
       "stopped at depth 101 before \"this.ProbeNone()\": the work under one outermost script reached its bound of "
       "301"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workBound);
    SetScriptWorkBound(c.workBound);
    for (int outermost = 0; outermost < 2; ++outermost) {
      log.clear();
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(door->RunScript(c.script, nullptr), 1);
      const std::string said = ::testing::internal::GetCapturedStderr();
      const std::size_t runs = CountSent(kProbeNone);
      if (c.workBound == kMaxScriptWork) {
        EXPECT_GT(runs, 1000u);
      } else {
        EXPECT_EQ(runs, 100u);
      }
      if (outermost == 1) {
        EXPECT_EQ(said, "");
        continue;
      }
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find(std::string("\"") + c.script + "\" on /Level/Door " + c.said), std::string::npos) << said;
      if (c.workBound == kMaxScriptWork) {
        EXPECT_NE(said.find("at depth " + std::to_string(runs + 1) + ": scripts nest only as deep as the thread's"),
                  std::string::npos)
            << said;
      }
    }
  }
  SetScriptWorkBound(kMaxScriptWork);
}

// A runaway whose statements walk a tree is charged the objects walked, so
// a bound of 3,000 lets it start no more runs than walks of the 111-object
// tree fit in it, where a unit for each statement alone would let it start
// hundreds. Each says one line. The walk comes before the self-calls, and
// the OnStartGame script stands last in the tree, so that every run walks
// before it runs the next.
TEST_F(ObjectScriptsTest, RunawaysAreChargedWhatTheirCommandsWalk) {
  Probe* tree = Add(*level, "Tree");
  for (int i = 0; i < 10; ++i) {
    Probe* branch = Add(*tree, "B" + std::to_string(i));
    for (int j = 0; j < 10; ++j) Add(*branch, "L" + std::to_string(j));
  }
  Object* last = tree->GetChild(9)->GetChild(9);
  constexpr long long kBound = 3000;
  constexpr std::size_t kTreeObjects = 111;
  struct Case {
    const char* name;
    Object* object;  // where "Go" (or OnStartGame) is stored; Door's "Go" is run
    const char* script;
    Object* partner;  // another object that gets the same script, or null
  };
  const std::string twice = " this.RunScript(Go); this.RunScript(Go);";
  const std::string find = "this.ProbeInt(1); /Level/Tree.FindObject(Nowhere);" + twice;
  const std::string condition = "this.ProbeInt(1); if ( /Level/Tree.FindObject(Nowhere) ) { this.ProbeNone(); }" + twice;
  const std::string send = "this.ProbeInt(1); /Level/Tree.SendRecursiveCommand(ProbeNone);" + twice;
  const std::string across = "this.ProbeInt(1); /Level/Tree.FindObject(Nowhere); /Level/Player.RunScript(Go); /Level/Player.RunScript(Go);";
  const std::string back = "this.ProbeInt(1); /Level/Tree.FindObject(Nowhere); /Level/Door.RunScript(Go); /Level/Door.RunScript(Go);";
  const std::string game = "this.ProbeInt(1); /Level/Tree.StartGame(); /Level/Tree.StartGame();";
  const Case cases[] = {{"FindObject", door, find.c_str(), nullptr},
                        {"FindObject in a condition", door, condition.c_str(), nullptr},
                        {"SendRecursiveCommand", door, send.c_str(), nullptr},
                        {"two objects", door, across.c_str(), player},
                        {"OnStartGame", last, game.c_str(), nullptr}};
  // Each case runs under a bound of its own, so that its line is not one
  // an earlier case has said already.
  long long bound = kBound;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetScriptWorkBound(++bound);
    for (Object* object : {static_cast<Object*>(door), static_cast<Object*>(player), last}) object->SetUseScript(false);
    const bool onStart = c.object == last;
    AddScript(*c.object, onStart ? "OnStartGame" : "Go", c.script);
    if (c.partner != nullptr) AddScript(*c.partner, "Go", back);
    if (onStart) AddScript(*door, "Go", "/Level/Tree.StartGame();");
    log.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(door->RunScript("Go", nullptr), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the work under one outermost script reached its bound of " + std::to_string(bound)),
              std::string::npos)
        << said;
    const std::size_t runs = CountSent(kProbeInt);
    EXPECT_GE(runs, 1u);
    EXPECT_LE(runs, kBound / kTreeObjects + 1);
  }
  SetScriptWorkBound(kMaxScriptWork);
}

// A text of empty statements ends at the bound like any other, and says so
// in one line besides the one for the empty statement.
TEST_F(ObjectScriptsTest, EmptyStatementsEndAtTheBound) {
  AddScript(*door, "Go", "this.ProbeInt(1);" + std::string(10'000, ';') + "this.ProbeInt(2);");
  SetScriptWorkBound(3000);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(door->RunScript("Go", nullptr), 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetScriptWorkBound(kMaxScriptWork);
  EXPECT_EQ(CountSent(kProbeInt), 1u);
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("reached its bound of 3000"), std::string::npos) << said;
}

// A probe whose ProbeInt(n) takes n tenths of a second of the processor
// clock scripts see, as a statement the work bound does not see might: it
// steps the test's clock when given one, else spins. With n below 0, it
// takes -n tenths in a load it makes (a level read), in which what
// duringLoad does runs as the load's scripts.
class SlowProbe : public Probe {
 public:
  SlowProbe(std::vector<Call>* log, ProcessorClock* stepped) : Probe(log), stepped_(stepped) {}
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kProbeInt) {
      const std::int32_t tenths = CommandArgs(args).Get<std::int32_t>();
      std::optional<LoadedScripts> load;
      if (tenths < 0) load.emplace(*this);
      Take(std::abs(tenths) * std::int64_t{100'000'000});
      if (load && duringLoad) duringLoad();
    }
    return Probe::ExecuteCommand(id, args);
  }

  std::function<void()> duringLoad;

 private:
  void Take(std::int64_t nanoseconds) {
    if (stepped_ != nullptr) {
      *stepped_ += nanoseconds;
      return;
    }
    const std::int64_t end = ReadThreadProcessorClock() + nanoseconds;
    while (ReadThreadProcessorClock() < end) {
    }
  }

  ProcessorClock* stepped_;
};

class TimeWatchTest : public ObjectScriptsTest {
 protected:
  void SetUp() override {
    ObjectScriptsTest::SetUp();
    SetThreadProcessorClock(&clock);
    slow = static_cast<SlowProbe*>(level->AddChild(std::make_unique<SlowProbe>(&log, &clock)));
    slow->SetName("Slow");
  }
  void TearDown() override {
    SetThreadProcessorClock(nullptr);
    ObjectScriptsTest::TearDown();
  }
  // Runs the script and gives what was said.
  std::string RunSaying(const std::string& name) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(slow->RunScript(name, nullptr), 1);
    return ::testing::internal::GetCapturedStderr();
  }
  // The arguments of the ProbeInt calls received, in order.
  std::vector<std::int32_t> ProbedInts() const {
    std::vector<std::int32_t> ints;
    for (const Call& call : log) {
      if (call.id != kProbeInt) continue;
      std::int32_t value = 0;
      std::memcpy(&value, call.bytes.data(), sizeof value);
      ints.push_back(value);
    }
    return ints;
  }

  ProcessorClock clock{0};
  SlowProbe* slow = nullptr;
};

// Each run takes 3 s, far below the work bound: the outermost run stops at
// the first step after 30 s, after ten runs, naming the statement, and the
// next outermost run starts afresh.
TEST_F(TimeWatchTest, AnOutermostRunStopsAtTheWatchNamingItsStatement) {
  AddScript(*slow, "Go", "this.ProbeInt(30); this.RunScript(Go);");
  for (int outermost = 0; outermost < 2; ++outermost) {
    log.clear();
    const std::string said = RunSaying("Go");
    EXPECT_EQ(CountSent(kProbeInt), 10u);
    EXPECT_EQ(said, outermost == 0 ? "Script: \"Go\" on /Level/Slow stopped at depth 10 before \"this.RunScript(Go)\": "
                                     "the scripts under one outermost script used 30 s of the thread's processor "
                                     "time; the rest is not run\n"
                                   : "");
  }
}

// However dear each statement's command, the run stops at the first step
// once 30 s are used: within the watch and one command. The watch starts
// with the run, not at its first look: time the clock ran before counts
// for nothing.
TEST_F(TimeWatchTest, ARunOfDearStatementsStopsWithinTheWatchAndOneCommand) {
  struct Case {
    int tenths;  // of one command
    std::size_t commands;
  };
  for (const Case c : {Case{1, 300}, Case{70, 5}, Case{299, 2}, Case{300, 1}, Case{450, 1}}) {
    const std::string name = "Go" + std::to_string(c.tenths);
    AddScript(*slow, name, "this.ProbeInt(" + std::to_string(c.tenths) + "); this.RunScript(" + name + ");");
    log.clear();
    clock += 1'000'000'000'000;
    const std::int64_t start = clock;
    RunSaying(name);
    EXPECT_EQ(CountSent(kProbeInt), c.commands) << c.tenths;
    EXPECT_LT(clock - start, 30'000'000'000 + c.tenths * std::int64_t{100'000'000}) << c.tenths;
  }
}

// What a load a script makes takes counts against the script: 27 s of its
// own, and a load of 4 s, leave the statement after the load unrun.
TEST_F(TimeWatchTest, ALoadAScriptMakesCountsAgainstIt) {
  AddScript(*slow, "Go", "this.ProbeInt(270); this.ProbeInt(-40); this.ProbeInt(1);");
  const std::string said = RunSaying("Go");
  EXPECT_EQ(ProbedInts(), (std::vector<std::int32_t>{270, -40}));
  EXPECT_NE(said.find("stopped at depth 1 before \"this.ProbeInt(1)\""), std::string::npos) << said;
}

// The scripts a load raises run under a watch of their own: the starter's
// 30 s run out while they run (25 s, then a load whose script takes 10 s),
// and the load's script runs whole; the starter stops after the load.
TEST_F(TimeWatchTest, TheScriptsOfALoadRunOnWhenTheStartersTimeRunsOut) {
  AddScript(*slow, "Go", "this.ProbeInt(250); this.ProbeInt(-1); this.ProbeInt(3);");
  AddScript(*slow, "Level", "this.ProbeInt(100); this.ProbeInt(2);");
  slow->duringLoad = [this] { slow->RunScript("Level", nullptr); };
  const std::string said = RunSaying("Go");
  EXPECT_EQ(ProbedInts(), (std::vector<std::int32_t>{250, 100, 2, -1}));
  EXPECT_NE(said.find("stopped at depth 1 before \"this.ProbeInt(3)\""), std::string::npos) << said;
}

// A load started by code reads under no watch; the scripts it raises share
// one of their own from the first of them: the first runs whole, the second
// stops where the two have used 30 s, the third is not run.
TEST_F(TimeWatchTest, TheScriptsOfALoadShareAWatchOfTheirOwn) {
  AddScript(*slow, "Sixty", "this.ProbeInt(180); this.ProbeInt(1);");
  std::vector<std::size_t> runs;
  {
    const LoadedScripts load(*level);
    clock += 500'000'000'000;  // the reading
    ::testing::internal::CaptureStderr();
    for (int run = 0; run < 3; ++run) {
      log.clear();
      slow->RunScript("Sixty", nullptr);
      runs.push_back(CountSent(kProbeInt));
    }
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(runs, (std::vector<std::size_t>{2, 1, 0}));
}

// On the thread's own time, made a hundred times as fast (the watch's 30 s
// are 0.3 s of it), each command spinning 25 ms of it: the kernel's timer
// rings while a command runs, and the run stops at a step after it, at
// about 12 commands. How the kernel's timer and the clock the probe spins on
// agree on a thread's time depends on the machine's load (a run on a loaded
// machine stopped at 10), so the bounds only say the run was not stopped at
// once and ended well short of the endless run it is (the stepped clock
// above holds the watch to one command).
TEST_F(ObjectScriptsTest, OnTheThreadsOwnTimeARunOfDearCommandsStopsWithinTheWatchAndOneCommand) {
  WatchThreadProcessorTime();
  SetThreadProcessorClockScale(100);
  auto& dear = static_cast<SlowProbe&>(*level->AddChild(std::make_unique<SlowProbe>(&log, nullptr)));
  AddScript(dear, "Go", "this.ProbeInt(25); this.RunScript(Go);");
  ::testing::internal::CaptureStderr();
  dear.RunScript("Go", nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  SetThreadProcessorClockScale(1);
  EXPECT_GE(CountSent(kProbeInt), 6u);
  EXPECT_LE(CountSent(kProbeInt), 120u);
  EXPECT_NE(said.find("used 30 s of the thread's processor time"), std::string::npos) << said;
}

}  // namespace
}  // namespace tge::scripttest
