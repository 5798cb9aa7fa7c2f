#!/usr/bin/env bash
# Soaks the game under AddressSanitizer and UndefinedBehaviorSanitizer: the launcher's built-in player
# plays the whole game for MINUTES of game time in four runs at once, each beginning with a game of
# one of the four modes (`start-game MODE`, then `autoplay`): after every game it goes back through the
# menu into a game of the next mode, so each run plays every mode, its levels, game overs, games left
# from the pause popup and the interstitials between them. Fails on any sanitizer report (leaks at exit
# included), on memory that keeps growing once the first minutes are past, or on a state dump over
# 1 MB.
#
#   scripts/soak.sh MINUTES [BUILD_DIR]
#
# BUILD_DIR (default build/sanitize, as scripts/test.sh makes it) is configured as a sanitizer build
# when it does not exist yet, and the launcher and the assets are brought up to date. MINUTES may be
# a fraction. Every 30 s of game time the game is dumped, and the process's resident memory is read as
# each dump appears (headless play runs far faster than real time, so a reading may come a little
# after its dump). The memory check needs at least 6 minutes: it compares the last reading with the one
# at the end of the first third of the run.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

usage() {
  echo "usage: scripts/soak.sh MINUTES [BUILD_DIR]" >&2
  exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
minutes=$1
build=${2:-build/sanitize}
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
chunks=$(awk -v m="$minutes" 'BEGIN { c = m * 2; n = int(c); if (n < c) n++; print n }')
((chunks > 0)) || usage

readonly kChunkSeconds=30
readonly kMaxDumpBytes=1048576
readonly kMinChunksForMemory=12
# Allowed growth after the warm-up: the larger of 32 MiB and a fifth of the reading then.
readonly kGrowthFloorKb=32768

if [[ ! -f $build/CMakeCache.txt ]]; then
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DGLINTMERE_SANITIZE=ON -DGLINTMERE_BENCH=OFF >/dev/null || exit 1
fi
if ! grep -q '^GLINTMERE_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "soak: $build is not a sanitizer build" >&2
  exit 2
fi
cmake --build "$build" --target glintmere glintmere_assets >/dev/null || exit 1
launcher=$(realpath "$build/glintmere")

work=$(mktemp -d "${TMPDIR:-/tmp}/glintmere-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The script of one run: its first game, then the player on its own, a dump after every chunk.
write_script() {
  local mode=$1 dir=$2 chunk seconds left
  left=$(awk -v m="$minutes" 'BEGIN { print m * 60 }')
  echo "start-game $mode"
  for ((chunk = 1; chunk <= chunks; chunk++)); do
    seconds=$(awk -v l="$left" -v c=$kChunkSeconds 'BEGIN { print (l < c ? l : c) }')
    left=$(awk -v l="$left" -v s="$seconds" 'BEGIN { print l - s }')
    echo "autoplay $seconds"
    echo "dump $dir/dump-$chunk.json"
  done
  # A minute more of idle frames, so that the last dump's memory is read before the launcher exits.
  echo "wait 60"
}

# Plays one run; reads the resident memory as each dump appears; writes its verdict to $dir/verdict.
soak_mode() {
  local mode=$1 seed=$2 dir=$work/$1 pid seen=0 rss status=0
  mkdir -p "$dir/data"
  write_script "$mode" "$dir" >"$dir/soak.script"
  ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16:${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    "$launcher" --headless --host none --data-dir "$dir/data" --seed "$seed" \
    --script "$dir/soak.script" >"$dir/output.log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [[ -f $dir/dump-$((seen + 1)).json ]]; then
      seen=$((seen + 1))
      rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
      echo "$seen ${rss:-0}" >>"$dir/memory"
    else
      sleep 0.05
    fi
  done
  wait "$pid" || status=$?

  local problems=()
  ((status == 0)) || problems+=("the launcher exited with status $status")
  if grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' \
    "$dir/output.log"; then
    problems+=("a sanitizer report")
  fi
  local dump size count=0
  for dump in "$dir"/dump-*.json; do
    [[ -f $dump ]] || continue
    count=$((count + 1))
    size=$(stat -c %s "$dump")
    ((size <= kMaxDumpBytes)) || problems+=("$(basename "$dump") is $size bytes")
  done
  ((count == chunks)) || problems+=("$count of $chunks dumps written")
  if ((chunks >= kMinChunksForMemory)) && [[ -f $dir/memory ]]; then
    local warm=$((chunks / 3)) before after allowed
    before=$(awk -v c=$warm '$1 == c { print $2 }' "$dir/memory")
    after=$(awk 'END { print $2 }' "$dir/memory")
    allowed=$(((before / 5) > kGrowthFloorKb ? before / 5 : kGrowthFloorKb))
    if [[ -n $before && -n $after ]] && ((after - before > allowed)); then
      problems+=("memory grew from ${before} kB to ${after} kB after the first $((warm / 2)) minutes")
    fi
  fi

  if ((${#problems[@]} == 0)); then
    echo "ok" >"$dir/verdict"
  else
    printf '%s\n' "${problems[@]}" >"$dir/verdict"
  fi
}

modes=(classic arcade time-attack endless)
seed=1
for mode in "${modes[@]}"; do
  soak_mode "$mode" "$seed" &
  seed=$((seed + 1))
done
wait

failed=0
for mode in "${modes[@]}"; do
  dir=$work/$mode
  memory=$(awk '{ printf "%s%s", sep, $2; sep = " " } END { print "" }' "$dir/memory" 2>/dev/null)
  if [[ $(cat "$dir/verdict" 2>/dev/null) == ok ]]; then
    echo "soak $mode: ok (resident kB per 30 s: ${memory:-none})"
  else
    failed=1
    echo "soak $mode: FAILED"
    sed 's/^/  /' "$dir/verdict" 2>/dev/null
    echo "  resident kB per 30 s: ${memory:-none}"
    echo "  last lines of its output:"
    tail -n 40 "$dir/output.log" | sed 's/^/    /'
  fi
done
exit $failed
