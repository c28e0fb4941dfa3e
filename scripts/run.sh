#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the
# program. ZQ_MIDI_BACKEND=sim scripts/run.sh talks to the built-in simulated keyboard.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target BrenvoM4
exec build/src/app/BrenvoM4 "$@"
