#!/bin/sh
# Builds the benchmark and times the status bar's counts of a whole 100 MB
# GBK document (its UTF-8 form) beside a character-start loop, memcpy and
# wc -m on the same bytes.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BENCH_DIR:-$ROOT/build-bench}"
MB="${1:-100}"
TEXT=$(mktemp /tmp/scribbet-bench-XXXXXX.txt)
trap 'rm -f "$TEXT"' EXIT

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSCRIBBET_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target bench_text_counts >/dev/null
"$BUILD/bench/bench_text_counts" "$MB" "$TEXT"
best=""
for _ in 1 2 3; do
    start=$(date +%s.%N)
    LC_ALL=C.UTF-8 wc -m <"$TEXT" >/dev/null
    took=$(echo "$(date +%s.%N) - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
done
echo "wc -m (C.UTF-8)      $best s"
