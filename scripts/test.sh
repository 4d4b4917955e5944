#!/bin/sh
# Installs what is missing, configures, builds and runs every test; then
# builds everything again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test once more (pure logic, windows, scribbet-tool), so that
# a memory error or undefined behaviour fails the run even where the result
# looked right; last, each fuzz target searches for a breaking input for
# SCRIBBET_FUZZ_SECONDS seconds (45 unless set).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SCRIBBET_BUILD_DIR:-$ROOT/build}"
SANITIZED="${SCRIBBET_ASAN_BUILD_DIR:-$ROOT/build-asan}"
FUZZ_SECONDS="${SCRIBBET_FUZZ_SECONDS:-45}"

# Each stage says how long it took, so that the run's share of CI's time
# limit is on record.
stage() {
  now=$(date +%s)
  if [ -n "${stage_name:-}" ]; then echo "== $stage_name: $((now - stage_start)) s"; fi
  stage_name=$1
  stage_start=$now
}

"$ROOT/scripts/install-deps.sh"
stage "build"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
stage "tests"
(cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$(nproc)")

# Any report stops the test that made it: no finding passes as a warning.
stage "sanitized build"
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$SANITIZED" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIBBET_BUILD_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$SANITIZE" "-DCMAKE_EXE_LINKER_FLAGS=$SANITIZE" >/dev/null
cmake --build "$SANITIZED" -j "$(nproc)"
stage "sanitized tests"
(cd "$SANITIZED" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --timeout 300 -j "$(nproc)")

stage "fuzzing"
SCRIBBET_FUZZ_BUILD_DIR="${SCRIBBET_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}" \
  "$ROOT/tests/fuzz/run.sh" "$FUZZ_SECONDS"
stage ""
