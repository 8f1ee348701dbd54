#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack and checks its name, its
# dependencies and its files. Arguments: the build folder.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$(dirname "$0")/check.sh"

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null)
deb=$out/mobirun_2.2_amd64.deb
check "the package's name" test -f "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
check "the package" test "$(field Package) $(field Version) $(field Architecture)" = "mobirun 2.2 amd64"
check "the description" test "$(field Description)" = "estimate molecular masses from the bands of a gel
 MOBI-RUN measures how far the bands of an electrophoresis gel have migrated and
 estimates their molecular mass from marker bands of known mass."
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libxcb1 qt6-qpa-plugins; do
  check "depends on $package" grep -qxF "$package" <<<"$names"
done
check "LibreOffice only suggested" test "$(field Suggests)" = "libreoffice-calc"
check "LibreOffice not depended on" test "$(grep -c libreoffice <<<"$depends$(field Recommends)")" = 0

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected="./usr/bin/mobirun
./usr/share/applications/mobirun.desktop
./usr/share/icons/hicolor/256x256/apps/mobirun.png
./usr/share/icons/hicolor/48x48/apps/mobirun.png
./usr/share/icons/hicolor/scalable/apps/mobirun.svg
./usr/share/metainfo/org.mobirun.mobirun.metainfo.xml
./usr/share/mime/packages/mobirun.xml
./usr/share/mobirun/help.txt
./usr/share/mobirun/ladders/generuler-1kb.txt
./usr/share/mobirun/ladders/invitrogen-1kb-plus.txt
./usr/share/mobirun/ladders/neb-100bp.txt
./usr/share/mobirun/ladders/neb-1kb-plus.txt
./usr/share/mobirun/ladders/pageruler-plus-prestained.txt
./usr/share/mobirun/ladders/pageruler-prestained.txt
./usr/share/mobirun/ladders/pageruler-unstained.txt
./usr/share/mobirun/ladders/precision-plus-protein.txt"
# Output's LibreOffice module, in a build that has it (LibreOffice's SDK was found).
if [[ -f "$build/mobirun-calc.so" ]]; then
  expected=$(sort <<<"$expected
./usr/lib/mobirun/mobirun-calc.so")
fi
check "the package's files" test "$files" = "$expected"

[[ $failures -eq 0 ]]
