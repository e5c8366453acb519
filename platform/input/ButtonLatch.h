// The buttons of every input device (keys, mouse buttons, pad buttons),
// whose events come faster than the frames that read them. Their changes
// wait in the order they came, and each frame's read hands on changes from
// the front, stopping before a second change of a button it has changed: a
// press and release between two reads is down in one read and up in the
// next, two taps are two presses, and presses are read in the order they
// were made (a Return tapped after two arrows comes after both). A button
// with no change waiting reads as the device holds it now. Each device has
// its own run of button numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace tge::platform {

class ButtonLatch {
 public:
  // Button numbers above this are ignored.
  static constexpr std::size_t kMaxButtons = 4096;
  // At most this many changes wait; the ones past it, a flood no hand
  // makes, are not kept: the buttons read as their devices hold them once
  // the waiting ones are read.
  static constexpr std::size_t kMaxWaiting = 1024;

  // A button event.
  void Change(std::size_t button, bool down);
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
  };

  std::vector<Button> buttons_;
  std::deque<Waiting> waiting_;
  std::uint64_t frame_ = 0;
};

}  // namespace tge::platform
