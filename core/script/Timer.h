// Timer (class 40): a time line of named keys. Started, it posts on its
// World's scheduler one delayed call per key, an optional repeating tick and
// an end call; each runs a script of the Timer. Keys are edited by index:
// select one, then set its time or name.
//
// Every key owns one script record, named as the key. The records of the
// "OnTimer" and "OnTimerEnd" events come first while their flags are on, so
// key i's record sits at i + the number of those flags that are on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NotCopied.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"
#include "core/registry/CommandTable.h"

namespace tge {

struct TimerKey {
  float time = 0;  // seconds from the start
  std::int32_t reserved[2] = {0, 0};
};

class Timer : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetTimerLength = 10000,
    kGetTimerLength = 10001,
    kAddTimerKey = 10002,
    kSetTimerKeyList = 10003,
    kGetTimerKeyList = 10004,
    kDeleteTimerKey = 10005,
    kSetTimerKeyTime = 10006,
    kGetTimerKeyTime = 10007,
    kSetTimerKeyName = 10008,
    kGetTimerKeyName = 10009,
    kTimerStart = 10010,
    kTimerStop = 10011,
    kTimerKeyCallback = 10012,
    kTimerCallback = 10013,
    kTimerEndCallback = 10014,
    kSetTimerEvent = 10015,
    kGetTimerEvent = 10016,
    kSetTimerEndEvent = 10017,
    kGetTimerEndEvent = 10018,
    kSetTimerEventTime = 10019,
    kGetTimerEventTime = 10020,
    kAddTimerTime = 10021,
    kSetTimerTime = 10022,
    kGetTimerTime = 10023,
    kGetTimerInverseTime = 10024,
    kOnTimer = 10025,
    kOnTimerEnd = 10026,
  };

  static const CommandEntry<Timer> kCommands[];
  // The most keys AddTimerKey grows a Timer to; more are refused.
  static constexpr std::size_t kMaxTimerKeys = 65536;

  Timer();
  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  std::size_t GetChargedBytes() const override {
    return Object::GetChargedBytes() + keys_.ChargedBytes() + recordBytes_.Bytes();
  }

  const std::vector<TimerKey>& GetKeys() const { return keys_.Items(); }
  bool IsRunning() const;
  // Seconds since the time line began; 0 when it never began.
  float GetTimerTime() const;

  int SetTimerLength(CommandArgs args);
  int GetTimerLength(CommandArgs args);
  int AddTimerKey(CommandArgs args);
  int SetTimerKeyList(CommandArgs args);
  int GetTimerKeyList(CommandArgs args);
  int DeleteTimerKey(CommandArgs args);
  int SetTimerKeyTime(CommandArgs args);
  int GetTimerKeyTime(CommandArgs args);
  int SetTimerKeyName(CommandArgs args);
  int GetTimerKeyName(CommandArgs args);
  int TimerStart(CommandArgs args);
  int TimerStop(CommandArgs args);
  int TimerKeyCallback(CommandArgs args);
  int TimerCallback(CommandArgs args);
  int TimerEndCallback(CommandArgs args);
  int SetTimerEvent(CommandArgs args);
  int GetTimerEvent(CommandArgs args);
  int SetTimerEndEvent(CommandArgs args);
  int GetTimerEndEvent(CommandArgs args);
  int SetTimerEventTime(CommandArgs args);
  int GetTimerEventTime(CommandArgs args);
  int AddTimerTime(CommandArgs args);
  int SetTimerTime(CommandArgs args);
  int GetTimerTimeCommand(CommandArgs args);
  int GetTimerInverseTime(CommandArgs args);

 protected:
  friend class ObjectFactory;
  Timer(const Timer&) = default;

 private:
  static constexpr std::uint32_t kTimerEvent = 0x1;
  static constexpr std::uint32_t kTimerEndEvent = 0x2;
  // Where older files may hold whether the timer ran: read and dropped.
  static constexpr std::uint32_t kTimerRunning = 0x8;

  // Starts the time line as if elapsed seconds had passed: keys before that
  // are left out.
  void Begin(float elapsed);
  void Stop();
  void SetTime(float time);
  // Turns an event flag on or off, adding or removing its record only when
  // the flag changes.
  void SetEventFlag(std::uint32_t flag, const char* eventName, bool on);
  int RecordsBeforeKeys() const;
  // Orders the keys that fall due by their times, of equal times by index,
  // into run_.order.
  void OrderKeys();
  // Key i's script record; null for an index with no key or no record.
  ObjectScript* KeyRecord(int index) const;
  bool HasSelectedKey() const;
  // Charges the key records as they stand.
  void ChargeLoadedRecords();

  ChargedList<TimerKey> keys_;
  // What the keys' script records hold, charged beside the keys.
  MemoryCharge recordBytes_;
  float timerLength_ = 0;
  std::int32_t selectedKey_ = -1;
  float eventTime_ = 0;
  std::uint32_t timerFlags_ = 0;

  // The running time line. A copy has no calls posted for it: it starts
  // stopped.
  struct Runtime {
    bool running = false;
    // The World time at which the running time line began; valid once
    // started.
    double startTime = 0;
    bool started = false;
    // The keys in the order of their times, kept from start to start so
    // that a restart allocates nothing; charged as it grows.
    std::vector<std::uint32_t> order;
    MemoryCharge orderBytes;
  };
  NotCopied<Runtime> run_;
};

// Adds Timer's commands to the registry and Timer to the object factory.
void RegisterTimerCommands();
// Hands the type's reference text (TimerDocs.cpp) to the registry.
void DescribeTimer();

}  // namespace tge
