#!/usr/bin/env bash
# Checks that every C++ file git tracks is in the house format (.clang-format). Needs no build.
# Prints the files that are off and exits 1; `clang-format -i FILE` puts one right. A clang-format that
# is missing or fails is a failure too, never a pass.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
command -v clang-format >/dev/null || {
  echo "format: clang-format is not installed"
  exit 1
}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
report=$(printf '%s\n' "${files[@]}" | xargs -r -P "$(nproc)" -n 40 clang-format --dry-run 2>&1) || {
  echo "format: clang-format failed:"
  echo "$report" | tail -n 20
  exit 1
}
off=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' <<<"$report" | sort -u)
if [ -n "$off" ]; then
  echo "These files are off the house format (clang-format -i them):"
  echo "$off"
  exit 1
fi
echo "format: ${#files[@]} files in the house format"
