// Timer's time line on its World's scheduler: starting posts one delayed
// call per key, the repeating tick and the end call (all in group 2, so
// stopping cancels exactly these); the calls come back as the callback
// commands, which run the Timer's scripts.
#include <limits>

#include "core/world/World.h"
#include "core/script/Timer.h"

namespace tge {
namespace {

constexpr int kTimerCallGroup = 2;

}  // namespace

// The scheduler walks the calls posted last first. So that a long frame
// that reaches several keys and the end runs the keys in the order of their
// times and the end after them (the end stops the Timer, which would cancel
// a key still waiting), the end is posted first and the keys latest first.
void Timer::Begin(float elapsed) {
  World* world = GetWorld();
  if (world == nullptr) return;
  world->DelayCommand(*this, Timer::kTimerEndCallback, nullptr, timerLength_, kTimerCallGroup, elapsed);
  const auto none = static_cast<std::uint32_t>(keys_.size());
  for (std::uint32_t i = KeyBefore(std::numeric_limits<float>::infinity(), none); i != none;
       i = KeyBefore(keys_[i].time, i)) {
    if (elapsed > 0 && keys_[i].time < elapsed) break;
    std::uint32_t index = i;
    world->DelayCommand(*this, Timer::kTimerKeyCallback, &index, keys_[i].time, kTimerCallGroup, elapsed);
  }
  if ((timerFlags_ & kTimerEvent) != 0) world->RepeatCommand(*this, Timer::kTimerCallback, nullptr, eventTime_, 0, elapsed);
  startTime_ = world->GetTime() - static_cast<double>(elapsed);
  started_ = true;
  timerFlags_ |= kTimerRunning;
}

// The key that comes just before (time, index) in the order of times, of
// equal times by index; keys_.size() when there is none. A key whose time
// is no number comes nowhere (it would never be due). A Timer has few keys,
// and the search allocates nothing.
std::uint32_t Timer::KeyBefore(float time, std::uint32_t index) const {
  auto found = static_cast<std::uint32_t>(keys_.size());
  for (std::uint32_t i = 0; i < keys_.size(); ++i) {
    const float t = keys_[i].time;
    if (!(t < time || (t == time && i < index))) continue;
    if (found == keys_.size() || t > keys_[found].time || (t == keys_[found].time && i > found)) found = i;
  }
  return found;
}

void Timer::Stop() {
  if (!IsRunning()) return;
  for (int id : {Timer::kTimerKeyCallback, Timer::kTimerCallback, Timer::kTimerEndCallback}) World::CancelCommands(*this, id, kTimerCallGroup);
  timerFlags_ &= ~kTimerRunning;
}

void Timer::SetTime(float time) {
  Stop();
  if (time < timerLength_) Begin(time);
}

float Timer::GetTimerTime() const {
  const World* world = GetWorld();
  return started_ && world != nullptr ? static_cast<float>(world->GetTime() - startTime_) : 0.0f;
}

int Timer::TimerStart(CommandArgs) {
  if (GetActive() && !IsRunning()) Begin(0);
  return 1;
}

int Timer::TimerStop(CommandArgs) {
  Stop();
  return 1;
}

int Timer::AddTimerTime(CommandArgs args) {
  SetTime(GetTimerTime() + args.Get<float>());
  return 1;
}

int Timer::SetTimerTime(CommandArgs args) {
  SetTime(args.Get<float>());
  return 1;
}

int Timer::GetTimerTimeCommand(CommandArgs args) {
  args.Set(GetTimerTime());
  return 1;
}

int Timer::GetTimerInverseTime(CommandArgs args) {
  args.Set(timerLength_ - GetTimerTime());
  return 1;
}

// A key's script is found by the key record's name, as stored scenes expect.
// The name is only read while the record is looked for, before anything
// runs, so it needs no copy.
int Timer::TimerKeyCallback(CommandArgs args) {
  if (const ObjectScript* record = KeyRecord(args.Get<std::int32_t>())) RunScript(record->name, nullptr);
  return 1;
}

int Timer::TimerCallback(CommandArgs) {
  FireEvent(Timer::kOnTimer, nullptr);
  return 1;
}

int Timer::TimerEndCallback(CommandArgs) {
  Stop();
  FireEvent(Timer::kOnTimerEnd, nullptr);
  return 1;
}

}  // namespace tge
