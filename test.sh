#!/usr/bin/env bash
# Installs what MOBI-RUN needs, builds it with warnings on, fuzzes Data open for a minute
# under the sanitizers (see README; MOBIRUN_FUZZ_SECONDS=0 leaves it out), runs the tests of the
# files under the sanitizers (MOBIRUN_SANITIZE_TESTS=0 leaves them out) and runs every test
# through CTest on the offscreen platform (no display needed). CTest's summary comes last.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DMOBIRUN_WARNINGS=ON
cmake --build build-tests -j"$(nproc)"
fuzz_seconds="${MOBIRUN_FUZZ_SECONDS:-60}"
if [[ "$fuzz_seconds" -gt 0 ]]; then
  scripts/fuzz.sh "$fuzz_seconds"
fi
if [[ "${MOBIRUN_SANITIZE_TESTS:-1}" != 0 ]]; then
  scripts/sanitize.sh
fi
cd build-tests
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
