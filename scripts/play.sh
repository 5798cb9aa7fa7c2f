#!/usr/bin/env bash
# Builds the game (optimised with debug information) and plays it: in a window when there is a
# display, otherwise a short headless demo that writes a screenshot of each moment of the game into
# a folder it names. The build is quiet: its progress on one line on a terminal, nothing elsewhere,
# and the whole output of whatever fails. CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/release
scripts/install-deps.sh

mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTMERE_TESTS=OFF \
  -DGLINTMERE_BENCH=OFF >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  echo "play.sh: configuring $build failed" >&2
  exit 1
fi

# Ninja's progress, a line a step ("[12/306] Building ..."), becomes one line rewritten in place on a
# terminal and is dropped elsewhere; every other line (what a failing command printed) passes in full.
one_line_progress() {
  local line shown=false on_terminal=false width=80
  if [ -t 1 ] && [ "${TERM:-dumb}" != dumb ]; then
    on_terminal=true
    width=$( (stty size </dev/tty | cut -d' ' -f2) 2>/dev/null || true)
    [[ $width =~ ^[0-9]+$ ]] && [ "$width" -gt 1 ] || width=80
  fi
  while IFS= read -r line; do
    if [[ $line =~ ^\[[0-9]+/[0-9]+\]\  ]]; then
      $on_terminal || continue
      printf '\r\033[K%s' "${line:0:width-1}"
      shown=true
    elif [ "$line" != "ninja: no work to do." ]; then
      $shown && printf '\n'
      shown=false
      printf '%s\n' "$line"
    fi
  done
  if $shown; then printf '\r\033[K'; fi
}

build_status=0
cmake --build "$build" 2>&1 | one_line_progress || build_status=$?
if [ "$build_status" -ne 0 ]; then
  echo "play.sh: the build failed" >&2
  exit "$build_status"
fi
echo "Built $build/glintmere"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/glintmere" "$@"
fi

# A folder of the demo's own, made afresh: the demo plays the same every time, its screenshots are
# the ones it took, and the player's saved games are left alone.
out="$root/$build/demo"
rm -rf "$out"
mkdir -p "$out"
echo "No display: playing a short headless demo (scripts/demo.script) instead"
if ! (cd "$out" && "$root/$build/glintmere" --headless --data-dir "$out/data" \
  --script "$root/scripts/demo.script" "$@" >"$out/demo.log" 2>&1); then
  cat "$out/demo.log" >&2
  echo "play.sh: the demo failed; its log is $out/demo.log" >&2
  exit 1
fi
shopt -s nullglob
shots=("$out"/*.png)
echo "The demo wrote ${#shots[@]} screenshots to $out"
