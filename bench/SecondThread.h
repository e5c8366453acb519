// A game always has a second thread alive (sound, loading), and once one
// exists libstdc++ counts shared owners with atomic operations: the rows
// that time the script path and the scheduler run with one, started before
// the first row and asleep until the program ends.
#pragma once
#include <unistd.h>

#include <thread>

namespace tge {

inline bool StartSecondThread() {
  std::thread([] {
    for (;;) pause();
  }).detach();
  return true;
}

inline const bool kSecondThreadAlive = StartSecondThread();

}  // namespace tge
