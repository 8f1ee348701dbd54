#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG, after the drawing was changed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-tools
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" packaging/mobirun.svg -o "packaging/mobirun-$size.png"
done
