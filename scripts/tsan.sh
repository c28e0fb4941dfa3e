#!/usr/bin/env bash
# Builds the communication, MIDI, transfer and shell tests with ThreadSanitizer and runs
# them. Not part of the test command: the build and the runs take long. Exits non-zero
# when a test fails or ThreadSanitizer reports anything.
#
#   scripts/tsan.sh [gtest filter]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=${ZQ_JOBS:-$(nproc)}
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export ZQ_MIDI_BACKEND=sim
# A report fails the program that found it; the history is deep enough that both sides
# of a race in a long transfer still have their stacks. The start-up tests fork to run
# the program; the child only executes it.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp exitcode=66 halt_on_error=0 history_size=4 second_deadlock_stack=1 die_after_fork=0 ${TSAN_OPTIONS:-}"

dir=build-tsan
programs=(test_comm test_midi test_midisim test_midialsa test_transfer test_shell)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_TSAN=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target "${programs[@]}" BrenvoM4

filter=${1:-*}
failed=()
for program in "${programs[@]}"; do
    path=$(find "$dir/tests" -name "$program" -type f -perm -u+x | head -n 1)
    echo "== $program =="
    if ! "$path" --gtest_brief=1 --gtest_filter="$filter"; then
        failed+=("$program")
    fi
done
if ((${#failed[@]})); then
    echo "failed under ThreadSanitizer: ${failed[*]}"
    exit 1
fi
echo "no failure and no ThreadSanitizer report"
