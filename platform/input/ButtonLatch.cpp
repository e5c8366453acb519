#include "platform/input/ButtonLatch.h"

#include <algorithm>

namespace tge::platform {

void ButtonLatch::Change(std::size_t button, bool down) {
  if (button >= kMaxButtons) return;
  if (button >= buttons_.size()) buttons_.resize(button + 1);
  Button& b = buttons_[button];
  if (down == b.last || waiting_.size() >= kMaxWaiting) return;
  b.last = down;
  ++b.waiting;
  waiting_.push_back({button, down});
}

void ButtonLatch::NextFrame() {
  ++frame_;
  while (!waiting_.empty()) {
    const Waiting next = waiting_.front();
    Button& b = buttons_[next.button];
    if (b.handedIn == frame_) break;
    waiting_.pop_front();
    b.read = next.down;
    --b.waiting;
    b.handedIn = frame_;
  }
}

bool ButtonLatch::Read(std::size_t button, bool now) {
  if (button >= buttons_.size()) return now;
  Button& b = buttons_[button];
  if (b.waiting == 0 && b.handedIn != frame_) b.read = b.last = now;
  return b.read;
}

void ButtonLatch::Forget(std::size_t first, std::size_t count) {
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
