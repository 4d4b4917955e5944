#!/bin/sh
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, then runs each for
# SECONDS seconds, one after the other, from its seed corpus. A finding
# stops the script with the crashing input left in the build folder.
# Usage: tests/fuzz/run.sh SECONDS [TARGET...]
set -eu
SECONDS_EACH=${1:?usage: run.sh SECONDS [TARGET...]}
shift
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD="${SCRIBBET_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
TARGETS=${*:-"code_page text_ops search_tools reshape_tools regex read_text_file file_encoding tool_command_line"}

# Every finding must stop the run: undefined behaviour aborts like a crash.
FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DSCRIBBET_FUZZ=ON -DSCRIBBET_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$FLAGS" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
names=""
for target in $TARGETS; do names="$names ${target}_fuzz"; done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$(nproc)" --target $names

for target in $TARGETS; do
  work="$BUILD/corpus/$target"
  mkdir -p "$work" "$BUILD/findings/$target"
  log="$BUILD/findings/$target/last.log"
  echo "== $target: $SECONDS_EACH s"
  # New inputs go to the build folder; the seeds in the repository stay few.
  # The log of each new input stays there too unless the target fails.
  if ! "$BUILD/tests/fuzz/${target}_fuzz" "$work" "$HERE/corpus/$target" \
    -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$BUILD/findings/$target/" -print_final_stats=1 >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' "$log"
done
