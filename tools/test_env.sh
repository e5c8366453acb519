#!/usr/bin/env bash
# The settings every test runs under, sourced by test.sh and by the suite's
# check that they hold in a checkout whose path has a blank.
# tge_test_env ROOT: ROOT is the checkout, whose tests/lsan.supp is used.
tge_test_env() {
  local root=$1
  # intercept_tls_get_addr=0: this runtime's leak checker misreads the thread-local
  # storage of the software GL driver it loads at run time and crashes; leaks are still checked.
  # detect_stack_use_after_return=1: a pointer to a local read after its function returned
  # (a draw queued with a colour on the stack) fails instead of reading stale stack.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The sanitizers split their options at blanks, so the path is quoted for them too.
  export LSAN_OPTIONS="suppressions='$root/tests/lsan.supp'"
  export ALSOFT_DRIVERS=null
  export SDL_AUDIODRIVER=dummy
  export LIBGL_ALWAYS_SOFTWARE=1
  # CTest runs a test per core already: one rasteriser thread each spends no
  # time handing tiny pictures between threads.
  export LP_NUM_THREADS=1
}
