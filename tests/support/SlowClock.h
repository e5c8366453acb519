// How many times slower than this machine the tests run the scripts' time
// watch (ProcessorClock.h, the shell's -slowclock): ten, as on a machine ten
// times slower. A sanitized build already runs the engine's own code ten
// or more times slower than a release build, so there the watch reads the
// thread's own time: the slower machine is the build itself.
#pragma once

namespace tge::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kSlowClock = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int kSlowClock = 1;
#else
inline constexpr int kSlowClock = 10;
#endif
#else
inline constexpr int kSlowClock = 10;
#endif

}  // namespace tge::test
