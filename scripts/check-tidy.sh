#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every source of the
# libraries and programs (tests and benchmarks are left out), using the
# compile commands of a configured build folder; fails on any finding.
#   scripts/check-tidy.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
mapfile -t files < <(git ls-files 'text/*.cpp' 'catalogue/*.cpp' 'export/*.cpp' 'update/*.cpp' 'app/*.cpp' \
  'forms/*.cpp' 'programs/*.cpp')
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${files[@]/#/$PWD/}" >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u >&2
  echo "check-tidy: findings above (whole output in $build/clang-tidy.log)" >&2
  exit 1
}
