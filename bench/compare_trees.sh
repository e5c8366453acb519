#!/usr/bin/env bash
# bench/compare_trees.sh [-r ROUNDS] [-c CORE] [-t MIN_TIME] OLD_BUILD NEW_BUILD [FILTER]
# Every Google Benchmark row of two release trees side by side. Each row runs
# alone, old then new, ROUNDS times (5) on one core (CORE, 3) for MIN_TIME
# seconds (0.2) a run, so that a busy machine weighs on both alike; the
# figure is processor time, not wall time. Prints per row the median time of
# each tree and the median of the rounds' new/old ratios, marked SLOWER above
# 1.10, then the rows only one tree has. FILTER (an extended regex on
# "Program/row") re-runs a single group with, say, -r 21. The whole table
# takes about 12 minutes. ROUNDS, CORE and MIN_TIME may also come from the
# environment. DemoFrameBench (a whole frame on the software rasteriser,
# which demo_frame_times.sh covers) is left out, and so are the timing
# programs with a main of their own, which would take the list flag for an
# argument of theirs: a program counts only if it calls the library's
# Initialize.
set -euo pipefail
rounds=${ROUNDS:-5} core=${CORE:-3} min_time=${MIN_TIME:-0.2}
while getopts "r:c:t:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    c) core=$OPTARG ;;
    t) min_time=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || { echo "usage: $0 [-r ROUNDS] [-c CORE] [-t MIN_TIME] OLD_BUILD NEW_BUILD [FILTER]" >&2; exit 2; }
old=$(cd "$1/bench" && pwd) new=$(cd "$2/bench" && pwd) filter=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Lists "Program/row" for each Google Benchmark row of a tree's bench folder.
rows() {
  local program
  for program in "$1"/*; do
    [ -f "$program" ] && [ -x "$program" ] && [ "${program##*/}" != DemoFrameBench ] || continue
    [[ $(nm "$program" 2>/dev/null) == *benchmark10Initialize* ]] || continue
    "$program" --benchmark_list_tests | sed "s|^|${program##*/}/|"
  done | grep -E -- "${filter:-.}" || true
}

# Processor time in ns of one row of one tree, or nothing if it failed.
cpu_ns() {
  local name=${2#*/} csv="$scratch/run.csv"
  rm -f "$csv"
  taskset -c "$core" "$1/${2%%/*}" --benchmark_filter="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<< "$name")\$" \
    --benchmark_min_time="$min_time" --benchmark_out_format=csv --benchmark_out="$csv" >/dev/null 2>&1 || true
  [ -f "$csv" ] || return 0
  awk -F, '/^"/ { sub(/^"([^"]|"")*",/, ""); split("ns 1 us 1e3 ms 1e6 s 1e9", u, " ")
    for (i = 1; i < 8; i += 2) if ($4 == u[i] && $8 != "true") print $3 * u[i + 1] }' "$csv"
}

summary() {
  awk -v name="$1" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function time(ns) {
      return ns >= 1e6 ? sprintf("%.3f ms", ns / 1e6) : ns >= 1e3 ? sprintf("%.3f us", ns / 1e3) : sprintf("%.1f ns", ns)
    }
    $1 > 0 && $2 > 0 { n++; a[n] = $1; b[n] = $2; r[n] = $2 / $1 }
    END {
      if (!n) { printf "%-58s %s\n", name, "failed"; exit }
      ratio = median(r, n)
      printf "%-58s %12s %12s %6.3f%s\n", name, time(median(a, n)), time(median(b, n)), ratio, (ratio > 1.10 ? "  SLOWER" : "")
    }'
}

started=$SECONDS
echo "# $(uptime)"
rows "$old" | sort > "$scratch/old"
rows "$new" | sort > "$scratch/new"
echo "# old $old, new $new: $rounds rounds on core $core, $min_time s a run, processor time"
printf "%-58s %12s %12s %6s\n" row old new ratio
while read -r row; do
  for round in $(seq "$rounds"); do
    echo "$(cpu_ns "$old" "$row") $(cpu_ns "$new" "$row")"
  done | summary "$row"
done < <(comm -12 "$scratch/old" "$scratch/new")
comm -23 "$scratch/old" "$scratch/new" | sed 's/$/  only in old/'
comm -13 "$scratch/old" "$scratch/new" | sed 's/$/  only in new/'
echo "# $(uptime)"
echo "# $((SECONDS - started)) s"
