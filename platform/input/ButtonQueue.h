// The buttons' changes as the focus reads them (see ButtonLatch, which
// keeps them beside each button's own): one change after another, in the
// order they came, so that what a frame reads can be answered in that order.
// Each frame's read hands on changes from the front:
// - a button changes at most once a frame: a press and release between two
//   reads is down in one read and up in the next;
// - a frame hands on at most one press and one release, the press first:
//   two keys rolled inside one frame are two presses, and a key pressed
//   after another's release comes after whatever that release did (a
//   focus it moved);
// - a wheel step is a press that lasts one read.
// So that no change waits long behind a busy button, a button keeps at most
// three taps waiting (taps beyond them are merged into the last, held or
// dropped, as the frames cannot read them apart), and a change that has
// waited kPatience frames is handed on whatever the frame has handed on
// already, a button still changing once a frame. A button with no change
// waiting reads as the device holds it now.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace tge::platform {

class ButtonQueue {
 public:
  // Button numbers above this are ignored.
  static constexpr std::size_t kMaxButtons = 4096;
  // The changes (or steps) one button keeps waiting: three taps.
  static constexpr std::uint32_t kMaxButtonWaiting = 6;
  // At most this many changes wait; the ones past it, a flood no hand
  // makes, are not kept: the buttons read as their devices hold them once
  // the waiting ones are read.
  static constexpr std::size_t kMaxWaiting = 1024;
  // The frames a change waits before a frame takes it beside a press or a
  // release: enough for four taps made inside one frame to be read in their
  // order, one change a frame.
  static constexpr std::uint64_t kPatience = 6;

  // A button event.
  void Change(std::size_t button, bool down);
  // A press that reads down for one frame and needs no release (a wheel
  // step).
  void Step(std::size_t button);
  // Starts a frame's read: hands on the changes this frame reads.
  void NextFrame();
  // The frame's read of the button, given its state now.
  bool Read(std::size_t button, bool now);
  // The changes not yet handed on of buttons first .. first + count - 1 go
  // (all buttons by default): they next read as they are.
  void Forget(std::size_t first = 0, std::size_t count = kMaxButtons);

 private:
  struct Button {
    // What the frame reads, and what the last change waiting leaves.
    bool read = false;
    bool last = false;
    std::uint32_t waiting = 0;
    // The frame that last handed on a change of this button.
    std::uint64_t handedIn = 0;
  };
  struct Waiting {
    std::size_t button;
    bool down;
    bool step;
    // The frame read last when it came.
    std::uint64_t came;
  };

  Button* Find(std::size_t button);
  // Takes back the button's latest change waiting: the tap it ended and the
  // one now coming merge.
  void TakeBackLatest(std::size_t button);
  // Whether the frame, having handed on a press or a release already, takes
  // this change too.
  bool Takes(const Waiting& change, bool pressed, bool released) const;

  std::vector<Button> buttons_;
  std::deque<Waiting> waiting_;
  // The buttons whose step the previous frame read.
  std::vector<std::size_t> stepped_;
  std::uint64_t frame_ = 0;
};

}  // namespace tge::platform
