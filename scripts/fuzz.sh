#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs the data file target for a while.
#   scripts/fuzz.sh [seconds]   (default 300)
# The corpus grows in build-fuzz/corpus, seeded from tests/data/fuzz; a finding is written
# as build-fuzz/crash-* (or leak-*, timeout-*) and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"

scripts/install-deps.sh --with-fuzzer
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DBUILD_TESTING=OFF -DMOBIRUN_FUZZ=ON -DMOBIRUN_WARNINGS=ON
cmake --build build-fuzz --target datafile_fuzz -j"$(nproc)"

mkdir -p build-fuzz/corpus
cd build-fuzz
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/../tests/fuzz/lsan.supp}"
tests/fuzz/datafile_fuzz corpus ../tests/data/fuzz -max_total_time="$seconds" -timeout=10 \
                -print_final_stats=1
