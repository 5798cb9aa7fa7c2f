#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build with debug information, and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. Fails when either fails.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
scripts/install-deps.sh || exit 1

status=0
echo "== format"
scripts/check-format.sh || status=1

jobs=$(nproc)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

run_suite() {
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "build/$dir" "${generator[@]}" "$@" >/dev/null &&
    cmake --build "build/$dir" -j "$jobs" &&
    ctest --test-dir "build/$dir" --output-on-failure -j "$jobs" --timeout 900 || status=1
}

# Every fuzz target for about 20 s, from its seeds (scripts/fuzz.sh runs one for longer).
run_fuzz() {
  local source target
  for source in tests/fuzz/*_fuzz.cpp; do
    target=$(basename "$source" _fuzz.cpp)
    echo "== fuzz $target"
    scripts/fuzz.sh "$target" 20 >"build/fuzz-$target.log" 2>&1 || {
      tail -n 60 "build/fuzz-$target.log"
      status=1
    }
  done
}

run_suite relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DGLINTMERE_SANITIZE=ON \
  -DGLINTMERE_BENCH=OFF
# The built-in player under the sanitizers, four runs beginning in each of the four modes: 2 minutes of
# game time each.
echo "== soak"
scripts/soak.sh 2 build/sanitize || status=1
run_fuzz
exit $status
