#!/usr/bin/env bash
# tools/fuzz_long.sh MINUTES [BUILD_DIR]: runs every fuzz target of a
# TGE_FUZZ build (BUILD_DIR, by default build/, as test.sh makes it) for
# MINUTES at once, all in parallel, then prints each target's executions,
# coverage and findings. Each target keeps what it learns in
# BUILD_DIR/fuzz-long/<name>/corpus, so the next run starts from there;
# the crashes, leaks, timeouts (a minute) and memory overruns (2 GB) of the
# last run go to .../findings, with the inputs that took over 10 seconds.
# A target that fails is started again on its corpus until its time is up.
set -euo pipefail
minutes=${1:?usage: tools/fuzz_long.sh MINUTES [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
out="$build/fuzz-long"
seconds=$((minutes * 60))
shopt -s nullglob
programs=("$build"/tests/fuzz/fuzz_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz: configure with -DTGE_FUZZ=ON and build" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sanitizers split their options at blanks, so the path is quoted for them too.
export LSAN_OPTIONS="suppressions='$root/tests/lsan.supp'"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# run_target PROGRAM: fuzzes until the time is up; a run that fails within
# seconds of its start fails on its corpus, so there is no point in another.
run_target() {
  local program=$1 name=${1##*/fuzz_}
  local dir="$out/$name" end=$((SECONDS + seconds))
  rm -rf "$dir/findings"
  mkdir -p "$dir/corpus" "$dir/findings"
  : >"$dir/log"
  local left started
  while left=$((end - SECONDS)); [ "$left" -gt 0 ]; do
    started=$SECONDS
    "$program" -max_total_time="$left" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/" "$dir/corpus" "$root/tests/fuzz/corpus/$name" >>"$dir/log" 2>&1 && break
    [ $((SECONDS - started)) -lt 10 ] && break
  done
}

echo "Fuzzing ${#programs[@]} targets for $minutes minutes each, in parallel; logs in $out/<name>/log"
for program in "${programs[@]}"; do run_target "$program" & done
wait

printf '%-18s %14s %8s %8s %8s %9s %6s\n' target executions cov ft corpus findings slow
for program in "${programs[@]}"; do
  name=${program##*/fuzz_}
  dir="$out/$name"
  runs=$(awk '/stat::number_of_executed_units/ { sum += $2 } END { print sum + 0 }' "$dir/log")
  cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  findings=$(find "$dir/findings" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$dir/findings" -type f -name 'slow-unit-*' | wc -l)
  printf '%-18s %14s %8s %8s %8s %9s %6s\n' "$name" "$runs" "${cov:--}" "${ft:--}" "$corpus" "$findings" "$slow"
done
slow=$(find "$out" -path '*/findings/slow-unit-*' -type f | sort)
if [ -n "$slow" ]; then
  echo "Inputs that took over 10 seconds (on a busy machine, time one alone before counting it):"
  echo "$slow"
fi
found=$(find "$out" -path '*/findings/*' -type f ! -name 'slow-unit-*' | sort)
if [ -n "$found" ]; then
  echo "Findings (run the target on one to see its report):"
  echo "$found"
  exit 1
fi
