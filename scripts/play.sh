#!/usr/bin/env bash
# Builds the game (optimised with debug information, the configuration the tests build) and plays
# it: in a window when there is a display, otherwise a short headless demo that writes screenshots
# into a folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTMERE_TESTS=OFF \
  -DGLINTMERE_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/glintmere "$@"
fi
out="$PWD/build/release/demo"
mkdir -p "$out"
# A data directory of the demo's own, made afresh: the demo plays the same every time, and leaves the
# player's saved games alone.
rm -rf "$out/data"
echo "No display found: playing a short headless demo instead; its screenshots go to $out"
cd "$out"
exec ../glintmere --headless --data-dir "$out/data" --script "$OLDPWD/scripts/demo.script" "$@"
