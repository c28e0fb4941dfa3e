#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer and runs each for a bounded time.
#   fuzz/run.sh [seconds-per-target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${1:-60}; shift || true
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZQ_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in build-fuzz/fuzz/fuzz_*; do
        [ -f "$f" ] && [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')")
    done
fi
status=0
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    echo "== fuzz $t for ${seconds}s =="
    ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/fuzz_$t" \
        -max_total_time="$seconds" -rss_limit_mb=2048 "build-fuzz/corpus/$t" "fuzz/corpus/$t" || status=1
done
exit $status
