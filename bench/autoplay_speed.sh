#!/usr/bin/env bash
# Headless play against the clock: ten minutes of game time of the built-in player (the launcher's
# `autoplay`), reported as game seconds per wall second, the whole process counted (start-up, splash,
# play, shut-down). The board is dealt afresh every 30 s of play (`set-board`), so that the player
# always has moves to make.
#
#   bench/autoplay_speed.sh BUILD_DIR [RUNS] [-- launcher options...]
#
# Prints one line per run and the median. Examples:
#   bench/autoplay_speed.sh build/rel 5 -- --host none
#   bench/autoplay_speed.sh build/rel 3 -- --host none --draw-every-frame
set -euo pipefail
build=${1:?usage: bench/autoplay_speed.sh BUILD_DIR [RUNS] [-- launcher options]}
runs=${2:-5}
shift $(( $# >= 2 ? 2 : 1 ))
[[ ${1:-} == -- ]] && shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "wait 7"
  for ((i = 0; i < 20; ++i)); do
    echo "set-board"
    # Two colours in a checker pattern: no line, and a line one swap away almost anywhere.
    for ((row = 7; row >= 0; --row)); do
      line=""
      for ((col = 0; col < 8; ++col)); do
        if (( (row + col + i) % 2 )); then line+="R "; else line+="B "; fi
      done
      echo "${line% }"
    done
    echo "autoplay 30"
  done
  echo "dump -"
} > "$work/play.script"

speeds=()
for ((run = 1; run <= runs; ++run)); do
  start=$(date +%s.%N)
  "$build/glintmere" --data-dir "$work/data$run" --script "$work/play.script" "$@" > "$work/dump$run.json" 2>/dev/null
  end=$(date +%s.%N)
  game=$(grep -m1 '"time"' "$work/dump$run.json" | tr -dc '0-9.')
  score=$(grep -m1 '"score"' "$work/dump$run.json" | tr -dc '0-9')
  speed=$(awk -v g="$game" -v s="$start" -v e="$end" 'BEGIN {printf "%.0f", g / (e - s)}')
  echo "run $run: ${game%.*} game seconds in $(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.2f", e - s}') s, score $score: $speed game seconds per second"
  speeds+=("$speed")
done
printf '%s\n' "${speeds[@]}" | sort -g | awk '{v[NR] = $1} END {print "median: " v[int((NR + 1) / 2)] " game seconds per wall second"}'
