/*
 * Holds every button's waiting changes in one deque in the order they came, beside a count and
 * latest state per button, and hands them on from the front in NextFrame. Change and Step append,
 * TakeBackLatest merges taps once a button is full, and Read answers from the handed-on state or,
 * with nothing waiting, from the device.
 */
#include "platform/input/ButtonQueue.h"

#include <algorithm>

namespace tge::platform {

ButtonQueue::Button* ButtonQueue::Find(std::size_t button) {
  if (button >= kMaxButtons) return nullptr;
  if (button >= buttons_.size()) buttons_.resize(button + 1);
  return &buttons_[button];
}

void ButtonQueue::Change(std::size_t button, bool down) {
  Button* b = Find(button);
  if (b == nullptr || down == b->last) return;
  // The change undoes the latest one waiting instead of queueing, so the count stays at
  // kMaxButtonWaiting and the button's queue still alternates and ends in `last`.
  if (b->waiting == kMaxButtonWaiting) {
    TakeBackLatest(button);
    b->last = down;
    return;
  }
  if (waiting_.size() >= kMaxWaiting) return;
  b->last = down;
  ++b->waiting;
  waiting_.push_back({button, down, false, frame_});
}

void ButtonQueue::Step(std::size_t button) {
  Button* b = Find(button);
  if (b == nullptr || b->waiting == kMaxButtonWaiting || waiting_.size() >= kMaxWaiting) return;
  ++b->waiting;
  waiting_.push_back({button, true, true, frame_});
}

void ButtonQueue::TakeBackLatest(std::size_t button) {
  const auto latest = std::find_if(waiting_.rbegin(), waiting_.rend(), [&](const Waiting& w) { return w.button == button; });
  // std::next(latest).base() is the forward iterator to the element the reverse iterator names.
  waiting_.erase(std::next(latest).base());
  --buttons_[button].waiting;
}

bool ButtonQueue::Takes(const Waiting& change, bool pressed, bool released) const {
  // A change that came in frame 3 is taken in frame 10 (10 - 3 = 7 > kPatience), even after a
  // press and a release.
  if (frame_ - change.came > kPatience) return true;
  return change.down ? !pressed && !released : !released;
}

void ButtonQueue::NextFrame() {
  ++frame_;
  for (const std::size_t button : stepped_) buttons_[button].read = false;
  stepped_.clear();
  bool pressed = false;
  bool released = false;
  while (!waiting_.empty()) {
    const Waiting next = waiting_.front();
    Button& b = buttons_[next.button];
    // Stopping at the first change not taken keeps every later change behind it, other buttons'
    // included.
    if (b.handedIn == frame_ || !Takes(next, pressed, released)) break;
    waiting_.pop_front();
    b.read = next.down;
    --b.waiting;
    b.handedIn = frame_;
    if (next.step) stepped_.push_back(next.button);
    (next.down ? pressed : released) = true;
  }
}

bool ButtonQueue::Read(std::size_t button, bool now) {
  if (button >= buttons_.size()) return now;
  Button& b = buttons_[button];
  if (b.waiting == 0 && b.handedIn != frame_) b.read = b.last = now;
  return b.read;
}

void ButtonQueue::Forget(std::size_t first, std::size_t count) {
  // Written as button - first < count so that first + count cannot overflow with the default
  // count.
  const auto inRange = [&](std::size_t button) { return button >= first && button - first < count; };
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return inRange(w.button); }),
                 waiting_.end());
  for (std::size_t button = 0; button < buttons_.size(); ++button) {
    if (!inRange(button)) continue;
    buttons_[button].waiting = 0;
    buttons_[button].last = buttons_[button].read;
  }
}

}  // namespace tge::platform
