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

run_suite relwithdebinfo -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DGLINTMERE_SANITIZE=ON \
  -DGLINTMERE_BENCH=OFF
exit $status
