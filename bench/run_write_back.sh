#!/bin/sh
# Builds the write-back benchmark and times writing a generated GBK text of
# MB megabytes (default 100) back over a file, by rename and in place, beside
# a plain truncating write and a hand-made backup copy in the same run. The
# files are removed afterwards.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BENCH_DIR:-$ROOT/build-bench}"
MB="${1:-100}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/scribbet-write-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

LOCK=
if command -v flock >/dev/null; then LOCK="flock /tmp/scribbet-build.lock"; fi
$LOCK sh -c "cmake -S '$ROOT' -B '$BUILD' -DCMAKE_BUILD_TYPE=Release -DSCRIBBET_BUILD_TESTS=OFF >/dev/null &&
    cmake --build '$BUILD' -j 2 --target bench_write_back >/dev/null"
"$BUILD/bench/bench_write_back" "$WORK" "$MB"
