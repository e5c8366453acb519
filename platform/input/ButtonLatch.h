// The buttons of every input device (keys, mouse buttons and wheel steps,
// pad buttons), whose events come faster than the frames that read them.
// A frame reads them in one of two views:
// - held: each button on its own, as gameplay reads it. A button's changes
//   wait in their order and it takes one a frame, whatever the others do:
//   a tap between two reads is down in one read and up in the next, two
//   taps are two presses, and keys pressed together (a chord) are down in
//   the same frame. A wheel step is a press that lasts one read.
// - in order: the focus's view (ButtonQueue), one press and one release a
//   frame in the order they came, of the buttons the focus reads; the
//   others read there as held, so that they hold none of its changes up.
// A button keeps at most three taps (six wheel steps) waiting: taps beyond
// them merge into the last, as the frames cannot read them apart, so no
// change waits more than a few frames. A button with no change waiting
// reads as the device holds it now. Each device has its own run of button
// numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/input/ButtonQueue.h"

namespace tge::platform {

enum class ButtonView { kHeld, kInOrder };

class ButtonLatch {
 public:
  // Button numbers above this are ignored.
  static constexpr std::size_t kMaxButtons = ButtonQueue::kMaxButtons;
  // The changes (or steps) one button keeps waiting: three taps.
  static constexpr std::uint32_t kMaxButtonWaiting = ButtonQueue::kMaxButtonWaiting;

  // A button event.
  void Change(std::size_t button, bool down);
  // A press that reads down for one frame and needs no release (a wheel
  // step).
  void Step(std::size_t button);
  // Starts a frame's read: hands on the changes this frame reads.
  void NextFrame();
  // The frame's read of the button in `view`, given its state now.
  bool Read(std::size_t button, bool now, ButtonView view = ButtonView::kHeld);
  // Whether the button's changes join the in-order view (all do until
  // told otherwise); one that does not reads there as held.
  void SetInOrder(std::size_t button, bool inOrder);
  // The changes not yet handed on of buttons first .. first + count - 1 go
  // (all buttons by default): they next read as they are.
  void Forget(std::size_t first = 0, std::size_t count = kMaxButtons);

 private:
  struct Button {
    // What the frame reads, and what the last change waiting leaves.
    bool read = false;
    bool last = false;
    // The changes waiting, which alternate and end in `last`, and the
    // wheel steps.
    std::uint32_t changes = 0;
    std::uint32_t steps = 0;
    // The frame that last handed on a change of this button.
    std::uint64_t handedIn = 0;
    bool inOrder = true;
  };

  Button* Find(std::size_t button);

  std::vector<Button> buttons_;
  ButtonQueue inOrder_;
  std::uint64_t frame_ = 0;
};

}  // namespace tge::platform
