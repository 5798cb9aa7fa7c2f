#!/usr/bin/env bash
# Peak memory of a headless run through the splash and a minute of the built-in player's play, with
# the Java host and without: the largest resident set the process reached (its high-water mark, as the
# kernel counts it), median of several runs. The window's memory is measured by bench/idle_window.sh.
#
#   bench/peak_memory.sh BUILD_DIR [RUNS] [-- launcher options...]
set -euo pipefail
build=${1:?usage: bench/peak_memory.sh BUILD_DIR [RUNS] [-- launcher options]}
runs=${2:-3}
shift $(( $# >= 2 ? 2 : 1 ))
[[ ${1:-} == -- ]] && shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 7\nautoplay 60\n' > "$work/play.script"

for host in none jvm; do
  peaks=()
  for ((run = 1; run <= runs; ++run)); do
    peak=$(python3 - "$build/glintmere" --host "$host" --data-dir "$work/$host$run" --script "$work/play.script" "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
)
    peaks+=("$peak")
  done
  median=$(printf '%s\n' "${peaks[@]}" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
  echo "headless, --host $host: peak ${median} MiB (runs: ${peaks[*]})"
done
