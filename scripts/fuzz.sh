#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) in build-fuzz and runs one of them.
#   scripts/fuzz.sh TARGET SECONDS   run fuzz_TARGET for SECONDS
#   scripts/fuzz.sh all SECONDS      run every target for SECONDS each
# Targets: catalogue mofile archive numberreading versioncheck textconversion.
# New inputs collect in build-fuzz/corpus/TARGET; the committed seeds in
# fuzz/corpus/TARGET are read, never written. A crash stops the run with its
# input in build-fuzz/crashes/: fix the fault and add the input to the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(catalogue mofile archive numberreading versioncheck textconversion)
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS (targets: ${targets[*]})" >&2
  exit 2
fi
if [ "$1" = all ]; then
  chosen=("${targets[@]}")
else
  chosen=("$1")
fi
seconds="$2"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_FUZZ=ON \
  -DTAVIK_BUILD_GUI=OFF -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${chosen[@]/#/fuzz_}"

mkdir -p build-fuzz/crashes
for target in "${chosen[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="build-fuzz/crashes/$target-")
  if [ -f "fuzz/$target.dict" ]; then
    options+=(-dict="fuzz/$target.dict")
  fi
  echo "== fuzz_$target for $seconds s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/fuzz_$target" "${options[@]}" "build-fuzz/corpus/$target" "fuzz/corpus/$target"
done
