/*
 * Reports a broken command table on stderr, then aborts.
 */
#include "core/CommandTable.h"

#include <cstdio>
#include <cstdlib>

namespace tge {

void FailCommandTable(const char* mistake) {
  std::fprintf(stderr, "command table: %s\n", mistake);
  std::abort();
}

}  // namespace tge
