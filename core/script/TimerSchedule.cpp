// Timer's time line on its World's scheduler: starting posts one delayed
// call per key, the repeating tick and the end call (all in group 2, so
// stopping cancels exactly these); the calls come back as the callback
// commands, which run the Timer's scripts.
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/object/ElementsMoved.h"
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
  OrderKeys();
  for (auto key = run_.order.rbegin(); key != run_.order.rend(); ++key) {
    const float time = keys_[*key].time;
    if (elapsed > 0 && time < elapsed) break;
    std::uint32_t index = *key;
    world->DelayCommand(*this, Timer::kTimerKeyCallback, &index, time, kTimerCallGroup, elapsed);
  }
  if ((timerFlags_ & kTimerEvent) != 0) world->RepeatCommand(*this, Timer::kTimerCallback, nullptr, eventTime_, 0, elapsed);
  run_.startTime = world->GetTime() - static_cast<double>(elapsed);
  run_.started = true;
  run_.running = true;
}

// A key whose time is no number comes nowhere (it would never be due). The
// ordering touches each key about log2 of their count times, charged as
// elements moved.
void Timer::OrderKeys() {
  std::vector<std::uint32_t>& order = run_.order;
  order.clear();
  order.reserve(keys_.size());
  run_.orderBytes.Set(order.capacity() * sizeof(std::uint32_t));
  for (std::uint32_t i = 0; i < keys_.size(); ++i) {
    if (!std::isnan(keys_[i].time)) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return keys_[a].time < keys_[b].time || (keys_[a].time == keys_[b].time && a < b);
  });
  const auto touched = order.size() * static_cast<std::size_t>(std::bit_width(order.size()));
  ChargeElementsMoved<TimerKey>(touched);
}

void Timer::Stop() {
  if (!IsRunning()) return;
  for (int id : {Timer::kTimerKeyCallback, Timer::kTimerCallback, Timer::kTimerEndCallback}) World::CancelCommands(*this, id, kTimerCallGroup);
  run_.running = false;
}

void Timer::SetTime(float time) {
  Stop();
  if (time < timerLength_) Begin(time);
}

float Timer::GetTimerTime() const {
  const World* world = GetWorld();
  return run_.started && world != nullptr ? static_cast<float>(world->GetTime() - run_.startTime) : 0.0f;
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
