#!/usr/bin/env bash
# Installs what is missing, builds Tavik and starts it on its bundled catalogue.
# Arguments are passed on to the program (for example -o for off-line mode).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tavik tavik_data tavik_messages
exec build/tavik "$@"
