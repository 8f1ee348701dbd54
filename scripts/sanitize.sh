#!/usr/bin/env bash
# Builds the program and the tests of its files (the data file, Save and Data open, the ladder
# files, the command line) under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs them: a report of either sanitizer fails the script.
#   scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."
programs=(test_datafile_model test_datafile test_ladder_model test_app_model)
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DMOBIRUN_SANITIZE=ON
cmake --build build-sanitize --target mobirun "${programs[@]}" -j"$(nproc)"
cd build-sanitize
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/../tests/fuzz/lsan.supp}"
for program in "${programs[@]}"; do
  echo "== $program under the sanitizers"
  "tests/$program" --gtest_brief=1
done
