#!/usr/bin/env bash
# Fuzzes one reader of outside data for SECONDS: builds the libFuzzer targets with clang under ASan and
# UBSan in build/fuzz, then runs fuzz_TARGET from its committed seeds (tests/fuzz/corpus/TARGET/).
# Inputs that reach new code go to build/fuzz/corpus/TARGET/; a crash, a leak or a timeout is saved
# as build/fuzz/crashes/TARGET-* and fails the run. Targets: the *_fuzz.cpp files of tests/fuzz/.
#
#   scripts/fuzz.sh script 600      # ten minutes on the launcher's script parser
set -euo pipefail
cd "$(dirname "$0")/.." || exit 1

if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS (targets: $(ls tests/fuzz/*_fuzz.cpp | sed 's|.*/||; s|_fuzz.cpp||' | tr '\n' ' '))" >&2
  exit 2
fi
target=$1
seconds=$2
if [ ! -f "tests/fuzz/${target}_fuzz.cpp" ]; then
  echo "fuzz.sh: no target '$target'" >&2
  exit 2
fi

scripts/install-deps.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build/fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DGLINTMERE_FUZZ=ON -DGLINTMERE_TESTS=OFF -DGLINTMERE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target "fuzz_$target"

mkdir -p "build/fuzz/corpus/$target" build/fuzz/crashes
# A run that ends by its time limit exits 0; anything it found exits otherwise.
exec "build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix="build/fuzz/crashes/$target-" -print_final_stats=1 \
  "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target"
