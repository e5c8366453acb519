#!/usr/bin/env bash
# bench/demo_frame_times.sh [-r ROUNDS] [-s WIDTHxHEIGHT] [-f FRAMES] [-c CPUS] BUILD_DIR...
# The demo's median processor time per frame on the software rasteriser, for
# each release tree given (each with app/tarnwick and demo/ built), run in
# turn ROUNDS times (A, B, A, B, ...) so that a busy machine weighs on all
# alike. Each run steps the clock 0.033 s a frame for FRAMES frames (300)
# without sound on the CPUS given (2,3: two cores, as many rasteriser
# threads) and takes the median of the frames after the first 20. Prints
# one line per run and the median of each tree's runs. Needs a display
# (DISPLAY, e.g. under xvfb-run -a) or uses SDL's offscreen driver.
set -euo pipefail
rounds=3 size=1024x768 frames=300 cpus=2,3
while getopts "r:s:f:c:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    s) size=$OPTARG ;;
    f) frames=$OPTARG ;;
    c) cpus=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-r ROUNDS] [-s WxH] [-f FRAMES] [-c CPUS] BUILD_DIR..." >&2; exit 2; }
width=${size%x*} height=${size#*x}
threads=$(echo "$cpus" | tr ',' '\n' | wc -l)
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=$threads
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

for round in $(seq "$rounds"); do
  for index in $(seq $#); do
    build=$(cd "${!index}" && pwd)
    report="$results/$index-$round.txt"
    # A run that wrote no frame times (another copy of the demo on this
    # desktop, a start-up error) is shown with what the program said.
    if ! (cd "$build/demo" && taskset -c "$cpus" ../app/tarnwick -g_fs=0 -g_w="$width" -g_h="$height" -s_e=0 \
      -shotstep=0.033 -shot="$results/shot.bmp" -shotframe="$frames" -frametimes="$report" >"$results/out.txt" 2>&1) ||
      [ ! -s "$report" ]; then
      echo "round $round  $build: the demo wrote no frame times; it said:" >&2
      cat "$results/out.txt" >&2
      exit 1
    fi
    ms=$(awk 'NR > 21 { print $3 }' "$report" | median)
    echo "$ms" >> "$results/$index.txt"
    echo "round $round  $build  ${ms} ms"
  done
done
for index in $(seq $#); do
  echo "median of $rounds runs at $size: $(median < "$results/$index.txt") ms  ${!index}"
done
