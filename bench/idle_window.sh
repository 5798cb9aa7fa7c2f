#!/usr/bin/env bash
# A window at rest on the board: the launcher in a window under Xvfb, left alone through the splash and
# the drop-in of the first board, then measured for 10 s: the processor time it took (percent of one
# core) and its memory (resident set now and at its peak). Needs Xvfb (Debian package xvfb), which the
# build and the tests do not.
#
#   bench/idle_window.sh BUILD_DIR [RUNS] [-- launcher options...]
#
# Prints one line per run and the medians. Example: bench/idle_window.sh build/rel 3 -- --host none
set -euo pipefail
build=${1:?usage: bench/idle_window.sh BUILD_DIR [RUNS] [-- launcher options]}
runs=${2:-3}
shift $(( $# >= 2 ? 2 : 1 ))
[[ ${1:-} == -- ]] && shift
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

settle=${SETTLE_SECONDS:-12}
measure=${MEASURE_SECONDS:-10}
ticks=$(getconf CLK_TCK)
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }

cpus=() rss=() peaks=()
for ((run = 1; run <= runs; ++run)); do
  DISPLAY=$display "$build/glintmere" --data-dir "$data/run$run" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  before=$(cpu_ticks $pid)
  sleep "$measure"
  after=$(cpu_ticks $pid)
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$measure" 'BEGIN {printf "%.1f", 100 * t / hz / s}')
  resident=$(( $(status_kib $pid VmRSS) / 1024 ))
  peak=$(( $(status_kib $pid VmHWM) / 1024 ))
  kill -TERM $pid; wait $pid 2>/dev/null || true
  echo "run $run: cpu ${cpu}% of a core over ${measure} s, resident ${resident} MiB, peak ${peak} MiB"
  cpus+=("$cpu") rss+=("$resident") peaks+=("$peak")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "median: cpu $(median "${cpus[@]}")% of a core, resident $(median "${rss[@]}") MiB, peak $(median "${peaks[@]}") MiB"
