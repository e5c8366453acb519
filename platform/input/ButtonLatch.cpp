#include "platform/input/ButtonLatch.h"

namespace tge::platform {

ButtonLatch::Button* ButtonLatch::Find(std::size_t button) {
  if (button >= kMaxButtons) return nullptr;
  if (button >= buttons_.size()) buttons_.resize(button + 1);
  return &buttons_[button];
}

// A change past the ones a button keeps takes back the latest waiting: the
// tap it ended and the one now coming merge.
void ButtonLatch::Change(std::size_t button, bool down) {
  Button* b = Find(button);
  if (b == nullptr) return;
  if (b->inOrder) inOrder_.Change(button, down);
  if (down == b->last) return;
  b->last = down;
  if (b->changes == kMaxButtonWaiting) {
    --b->changes;
  } else {
    ++b->changes;
  }
}

void ButtonLatch::Step(std::size_t button) {
  Button* b = Find(button);
  if (b == nullptr) return;
  if (b->inOrder) inOrder_.Step(button);
  if (b->steps < kMaxButtonWaiting) ++b->steps;
}

void ButtonLatch::SetInOrder(std::size_t button, bool inOrder) {
  Button* b = Find(button);
  if (b == nullptr || b->inOrder == inOrder) return;
  b->inOrder = inOrder;
  inOrder_.Forget(button, 1);
}

// The oldest change waiting is `last` when an odd number wait, since they
// alternate.
void ButtonLatch::NextFrame() {
  ++frame_;
  inOrder_.NextFrame();
  for (Button& b : buttons_) {
    if (b.steps > 0) {
      b.read = true;
      --b.steps;
    } else if (b.changes > 0) {
      b.read = b.changes % 2 == 1 ? b.last : !b.last;
      --b.changes;
    } else {
      continue;
    }
    b.handedIn = frame_;
  }
}

bool ButtonLatch::Read(std::size_t button, bool now, ButtonView view) {
  if (button >= buttons_.size()) return now;
  Button& b = buttons_[button];
  if (view == ButtonView::kInOrder && b.inOrder) return inOrder_.Read(button, now);
  if (b.changes == 0 && b.steps == 0 && b.handedIn != frame_) b.read = b.last = now;
  return b.read;
}

void ButtonLatch::Forget(std::size_t first, std::size_t count) {
  inOrder_.Forget(first, count);
  for (std::size_t button = first; button < buttons_.size() && button - first < count; ++button) {
    Button& b = buttons_[button];
    b.changes = 0;
    b.steps = 0;
    b.last = b.read;
  }
}

}  // namespace tge::platform
