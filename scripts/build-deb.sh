#!/usr/bin/env bash
# Builds the Debian package build-deb/mobirun_<version>_amd64.deb: installs what is missing,
# builds the program for /usr and packs it with CPack, the dependencies computed from the
# libraries it links. Install it with: sudo apt-get install ./build-deb/mobirun_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-deb --target mobirun -j"$(nproc)"
(cd build-deb && cpack -G DEB)
ls build-deb/mobirun_*.deb
