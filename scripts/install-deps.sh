#!/usr/bin/env bash
# Installs the Debian packages MOBI-RUN needs to build, run and test, when any is missing:
# the last two lines' are the desktop checks' (tests/desktop, the CTest tests labelled desktop).
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n qt6-image-formats-plugins qt6-svg-dev libxcb1-dev libgtest-dev libgmock-dev libboost-dev libeigen3-dev libtiff-dev
          fonts-noto-cjk fonts-dejavu-core poppler-utils
          dpkg-dev file desktop-file-utils appstream shared-mime-info
          libreoffice-calc libreoffice-dev
          xvfb openbox xdotool imagemagick x11-utils wmctrl python3 python3-uno
          python3-pytest python3-xlib python3-numpy python3-pil)
if [[ "${1:-}" == "--with-tools" ]]; then
  packages+=(ccache librsvg2-bin)
fi
# clang with libFuzzer and the sanitizers' runtimes, for scripts/fuzz.sh.
if [[ "${1:-}" == "--with-fuzzer" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ "$(id -u)" -ne 0 ]]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
