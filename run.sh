#!/usr/bin/env bash
# Installs what MOBI-RUN needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build --target mobirun -j"$(nproc)"
exec build/mobirun
