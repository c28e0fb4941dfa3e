#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and
# one under AddressSanitizer + UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
# Let ccache share its cache between checkouts in different folders (CI builds a fresh
# clone each time): paths under the checkout are hashed relative to it.
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export ZQ_MIDI_BACKEND=sim
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== build and test =="
run_suite build
echo "== build and test under address and undefined-behaviour sanitizers =="
run_suite build-asan -DZQ_SANITIZE=ON
