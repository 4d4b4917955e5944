#!/bin/sh
# Builds scribbet-tool in Release and times, as whole processes in the same
# run, its paragraph sorting and de-duplication beside the programs users
# reach for, on text made of Chinese messages installed on this machine:
#   - pinyin sort of 1,000,000 lines (GBK) beside `sort` in zh_CN.UTF-8 on
#     the UTF-8 copy (LF line ends);
#   - code point sort of the same lines beside `LC_ALL=C sort` on the UTF-8
#     copy, with the outputs compared line by line;
#   - unique-paragraphs of 10,000,000 lines beside awk '!seen[$0]++' on the
#     same GBK bytes, with the outputs compared and peak memory against the
#     file's size.
# Each figure is the median of RUNS runs (3 unless given); ratios are ours /
# reference.
#
#   bench/run_paragraph_order.sh [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BENCH_DIR:-$ROOT/build-bench}"
RUNS="${1:-3}"
WORK=$(mktemp -d /tmp/scribbet-order-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

flock /tmp/scribbet-build.lock sh -c "
  cmake -S '$ROOT' -B '$BUILD' -DCMAKE_BUILD_TYPE=Release -DSCRIBBET_BUILD_TESTS=OFF >/dev/null &&
  cmake --build '$BUILD' -j2 --target scribbet-tool >/dev/null"

python3 "$ROOT/bench/paragraph_order_bench.py" "$BUILD/src/cli/scribbet-tool" "$WORK" "$RUNS"
