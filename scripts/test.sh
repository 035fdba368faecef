#!/usr/bin/env bash
# Installs what is missing, checks the house rules (clang-format first, then
# clang-tidy over the configured build), builds Tavik with warnings as errors
# and runs every test: the core tests, the window tests (offscreen, the command
# wiring test among them) and the program entry, then all of them again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and last every fuzz target
# for 20 seconds (scripts/fuzz.sh) when clang is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs="$(nproc)"
scripts/check-format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_WERROR=ON
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"
scripts/check-tidy.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIK_WERROR=ON \
  -DTAVIK_SANITIZE=ON -DTAVIK_BUILD_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

if command -v clang++ >/dev/null 2>&1; then
  scripts/fuzz.sh all 20
fi
