#!/bin/sh
# Measures the encoding detection candidates on the translations installed
# on this machine: writes the samples (tools/detection_corpus.py), converts
# the Chinese ones to GBK with iconv, and prints each candidate's misread
# rate per kind of sample (bench_detection).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BENCH_DIR:-$ROOT/build-bench}"
CORPUS=$(mktemp -d /tmp/scribbet-detection-XXXXXX)
trap 'rm -rf "$CORPUS"' EXIT

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSCRIBBET_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target bench_detection >/dev/null

python3 "$ROOT/tools/detection_corpus.py" "$CORPUS"
for name in zh_phrases zh_messages zh_tw_phrases; do
    iconv -f UTF-8 -t GBK "$CORPUS/$name.txt" >"$CORPUS/$name.gbk"
done
"$BUILD/bench/bench_detection" "$CORPUS" "${1:-10}"
