// The latch against a player's hands on a clock the test steps: events land
// between two frames at the rates a player meets, and each frame reads what
// the game would, in both views: each button held on its own, and the
// focus's, in order.
#include "platform/input/ButtonLatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tge::platform {
namespace {

constexpr std::int64_t kSecond = 1'000'000;  // the clock counts microseconds
constexpr std::size_t kKey = 38;             // L
constexpr std::size_t kEscape = 1;

struct Event {
  std::int64_t at;
  std::size_t button;
  bool down;
};

// Taps of `button` from `from`, `perSecond` of them, each held half its
// period.
std::vector<Event> Taps(std::size_t button, std::int64_t from, double perSecond, int count) {
  std::vector<Event> events;
  const auto period = static_cast<std::int64_t>(kSecond / perSecond);
  for (int tap = 0; tap < count; ++tap) {
    events.push_back({from + tap * period, button, true});
    events.push_back({from + tap * period + period / 2, button, false});
  }
  return events;
}

// What each frame read of one button, beside what the device held then.
struct Frame {
  std::int64_t at;
  bool read;
  bool held;
};

// Frames at `fps` until `until`, each event fed before the first frame at
// or after it, as the pump hands them on.
std::vector<Frame> Play(double fps, std::vector<Event> events, std::int64_t until, std::size_t watched,
                        ButtonView view) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  ButtonLatch latch;
  std::vector<bool> held(ButtonLatch::kMaxButtons);
  std::vector<Frame> frames;
  std::size_t next = 0;
  for (int frame = 0;; ++frame) {
    const auto at = static_cast<std::int64_t>(frame * (kSecond / fps));
    if (at > until) break;
    for (; next < events.size() && events[next].at <= at; ++next) {
      held[events[next].button] = events[next].down;
      latch.Change(events[next].button, events[next].down);
    }
    latch.NextFrame();
    for (std::size_t button = 0; button < 256; ++button) latch.Read(button, held[button], view);
    frames.push_back({at, latch.Read(watched, held[watched], view), held[watched]});
  }
  return frames;
}

int Presses(const std::vector<Frame>& frames) {
  int presses = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) presses += frames[i].read && (i == 0 || !frames[i - 1].read);
  return presses;
}

// The first frame at or after `at`.
std::size_t FrameAt(const std::vector<Frame>& frames, std::int64_t at) {
  return static_cast<std::size_t>(
      std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.at >= at; }) - frames.begin());
}

// The first frame from `from` that reads `down`; frames.size() for none.
std::size_t FirstReading(const std::vector<Frame>& frames, std::size_t from, bool down) {
  while (from < frames.size() && frames[from].read != down) ++from;
  return from;
}

constexpr ButtonView kViews[] = {ButtonView::kHeld, ButtonView::kInOrder};

const char* Name(ButtonView view) { return view == ButtonView::kHeld ? "held" : "in order"; }

// Taps at 10 a second: frames that can read every tap (two frames a tap)
// read each, held in the frame the device holds it; slower frames read as
// many as they can, the rest merged, and fall no further behind.
TEST(PlatformButtonLatch, TapsAtTenASecondAtFiveTenAndSixtyFrames) {
  constexpr int kTaps = 30;
  for (const ButtonView view : kViews) {
    for (const double fps : {5.0, 10.0, 60.0}) {
      SCOPED_TRACE(testing::Message() << Name(view) << ", " << fps << " frames a second");
      const std::vector<Frame> frames = Play(fps, Taps(kKey, kSecond / 100, 10, kTaps), 4 * kSecond, kKey, view);
      const int readable = std::min(kTaps, static_cast<int>(3 * fps / 2));
      EXPECT_GE(Presses(frames), readable - 1);
      EXPECT_LE(Presses(frames), kTaps);
      EXPECT_FALSE(frames.back().read);
      if (fps == 60.0) {
        for (const Frame& f : frames) EXPECT_EQ(f.read, f.held) << f.at;
      }
    }
  }
}

// A key mashed for a minute, faster than the frames read it, then Escape:
// its press and its release are read within a few frames of their coming
// in the focus's view; held on its own, its press is read in the first
// frame after it came, and its release then or, when the tap fell inside
// one frame, in the next.
TEST(PlatformButtonLatch, AMinuteOfMashingNeverHoldsUpEscape) {
  struct Case {
    double fps;
    double tapsPerSecond;
  };
  for (const ButtonView view : kViews) {
    const bool held = view == ButtonView::kHeld;
    const std::size_t pressWait = held ? 0 : 6;
    const std::size_t releaseWait = held ? 1 : 6;
    for (const Case c : {Case{6.4, 6.7}, Case{5, 10}, Case{10, 10}, Case{60, 10}, Case{60, 30}}) {
      SCOPED_TRACE(testing::Message() << Name(view) << ", " << c.fps << " frames, " << c.tapsPerSecond
                                      << " taps a second");
      std::vector<Event> events = Taps(kKey, 0, c.tapsPerSecond, static_cast<int>(60 * c.tapsPerSecond));
      const std::int64_t escape = 60 * kSecond + kSecond / 20;
      events.push_back({escape, kEscape, true});
      events.push_back({escape + kSecond / 10, kEscape, false});
      const std::vector<Frame> frames = Play(c.fps, events, 62 * kSecond, kEscape, view);
      const std::size_t pressCame = FrameAt(frames, escape);
      const std::size_t pressed = FirstReading(frames, pressCame, true);
      const std::size_t released = FirstReading(frames, pressed, false);
      ASSERT_LT(released, frames.size());
      EXPECT_LE(pressed - pressCame, pressWait);
      EXPECT_LE(released - FrameAt(frames, escape + kSecond / 10), releaseWait);
    }
  }
}

// Two keys' changes made inside one frame, in every order: each frame hands
// on at most one press and one release, the press made first, and the
// frames read them all in the order they were made.
TEST(PlatformButtonLatch, InOrderChangesInsideOneFrameAreReadInTheirOrderOnePressAndOneReleaseAFrame) {
  constexpr std::size_t kA = 200;
  constexpr std::size_t kB = 208;
  const std::vector<std::vector<Event>> orders = {
      {{0, kA, true}, {0, kA, false}, {0, kB, true}, {0, kB, false}},
      {{0, kA, true}, {0, kB, true}, {0, kA, false}, {0, kB, false}},
      {{0, kA, true}, {0, kB, true}, {0, kB, false}, {0, kA, false}},
      {{0, kA, true}, {0, kA, false}, {0, kA, true}, {0, kA, false}, {0, kB, true}, {0, kB, false}},
  };
  for (const std::vector<Event>& order : orders) {
    ButtonLatch latch;
    for (const Event& e : order) latch.Change(e.button, e.down);
    std::vector<Event> read;
    bool was[2] = {};
    for (int frame = 0; frame < 8; ++frame) {
      latch.NextFrame();
      for (const std::size_t button : {kA, kB}) {
        bool& before = was[button == kB];
        const bool now = latch.Read(button, false, ButtonView::kInOrder);
        if (now != before) read.push_back({frame, button, now});
        before = now;
      }
      const auto inFrame = std::count_if(read.begin(), read.end(), [&](const Event& e) { return e.at == frame; });
      const auto pressesInFrame =
          std::count_if(read.begin(), read.end(), [&](const Event& e) { return e.at == frame && e.down; });
      EXPECT_LE(pressesInFrame, 1);
      EXPECT_LE(inFrame - pressesInFrame, 1);
    }
    // Within a frame the press goes first.
    std::stable_sort(read.begin(), read.end(), [](const Event& a, const Event& b) {
      return a.at != b.at ? a.at < b.at : a.down && !b.down;
    });
    ASSERT_EQ(read.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(read[i].button, order[i].button) << i;
      EXPECT_EQ(read[i].down, order[i].down) << i;
    }
  }
}

// Each button held on its own: whatever order two keys' changes inside one
// frame came in, each key reads its own changes one a frame from the frame
// after, so keys pressed together are held together (a chord), and a key
// tapped twice is held in two frames.
TEST(PlatformButtonLatch, HeldKeysChangedInsideOneFrameTakeTheirOwnChangesOneAFrame) {
  constexpr std::size_t kA = 31;   // S
  constexpr std::size_t kB = 57;   // Space
  struct Case {
    std::vector<Event> changes;
    const char* a;  // what A reads frame by frame, 'x' held
    const char* b;
  };
  const Case cases[] = {
      {{{0, kA, true}, {0, kB, true}}, "xxx", "xxx"},
      {{{0, kA, true}, {0, kA, false}, {0, kB, true}, {0, kB, false}}, "x--", "x--"},
      {{{0, kA, true}, {0, kB, true}, {0, kA, false}, {0, kB, false}}, "x--", "x--"},
      {{{0, kA, true}, {0, kA, false}, {0, kA, true}, {0, kA, false}, {0, kB, true}}, "x-x-", "xxxx"},
  };
  for (const Case& c : cases) {
    ButtonLatch latch;
    bool held[2] = {};
    for (const Event& e : c.changes) {
      held[e.button == kB] = e.down;
      latch.Change(e.button, e.down);
    }
    std::string a;
    std::string b;
    for (std::size_t frame = 0; frame < std::strlen(c.a); ++frame) {
      latch.NextFrame();
      a += latch.Read(kA, held[0]) ? 'x' : '-';
      b += latch.Read(kB, held[1]) ? 'x' : '-';
    }
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

// A wheel step is down for one frame with no release of its own, and a
// direction keeps six steps waiting, the ones past them merged. Held, each
// direction reads its steps one a frame; in order, the two directions'
// steps come one a frame in the order they were made.
TEST(PlatformButtonLatch, WheelStepsAreReadOneAFrame) {
  constexpr std::size_t kUp = 300;
  constexpr std::size_t kDown = 301;
  const std::pair<ButtonView, const char*> cases[] = {{ButtonView::kHeld, "BBDDDD---"},
                                                      {ButtonView::kInOrder, "UDUDDDDD-"}};
  for (const auto& [view, expected] : cases) {
    ButtonLatch latch;
    latch.Step(kUp);
    latch.Step(kDown);
    latch.Step(kUp);
    for (int step = 0; step < 9; ++step) latch.Step(kDown);
    std::string read;
    for (int frame = 0; frame < 9; ++frame) {
      latch.NextFrame();
      const bool up = latch.Read(kUp, false, view);
      const bool down = latch.Read(kDown, false, view);
      read += up ? (down ? 'B' : 'U') : (down ? 'D' : '-');
    }
    EXPECT_EQ(read, expected) << Name(view);
  }
}

}  // namespace
}  // namespace tge::platform
