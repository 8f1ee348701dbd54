#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks it from outside, as the
# desktop and a user see it. Arguments: the build folder.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "$0")/check.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

expected_files="bin/mobirun
share/applications/mobirun.desktop
share/icons/hicolor/256x256/apps/mobirun.png
share/icons/hicolor/48x48/apps/mobirun.png
share/icons/hicolor/scalable/apps/mobirun.svg
share/metainfo/org.mobirun.mobirun.metainfo.xml
share/mime/packages/mobirun.xml
share/mobirun/help.txt
share/mobirun/ladders/generuler-1kb.txt
share/mobirun/ladders/invitrogen-1kb-plus.txt
share/mobirun/ladders/neb-100bp.txt
share/mobirun/ladders/neb-1kb-plus.txt
share/mobirun/ladders/pageruler-plus-prestained.txt
share/mobirun/ladders/pageruler-prestained.txt
share/mobirun/ladders/pageruler-unstained.txt
share/mobirun/ladders/precision-plus-protein.txt"
# Output's LibreOffice module, in a build that has it (LibreOffice's SDK was found).
if [[ -f "$build/mobirun-calc.so" ]]; then
  expected_files=$(sort <<<"$expected_files
lib/mobirun/mobirun-calc.so")
fi
check "the installed files" test "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)" = "$expected_files"
check "the program is executable" test -x "$prefix/bin/mobirun"
# Output's LibreOffice module: found from the program's folder, and finding the office's
# UNO libraries where LibreOffice keeps them.
if [[ -f "$build/mobirun-calc.so" ]]; then
  check "the LibreOffice module beside the program's folder" test -f "$prefix/bin/../lib/mobirun/mobirun-calc.so"
  check "the module finds LibreOffice's libraries" \
    grep -q 'RUNPATH.*\[/usr/lib/libreoffice/program\]' <<<"$(readelf -d "$prefix/lib/mobirun/mobirun-calc.so")"
fi
check "desktop-file-validate" desktop-file-validate "$share/applications/mobirun.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$share/metainfo/org.mobirun.mobirun.metainfo.xml"
check "the icons' sizes" test "$(file -b "$share/icons/hicolor/48x48/apps/mobirun.png" | cut -d, -f2)" = " 48 x 48"
check "the large icon's size" test "$(file -b "$share/icons/hicolor/256x256/apps/mobirun.png" | cut -d, -f2)" = " 256 x 256"

# The file manager's view: the MIME database built from the installed entry maps *.mrd.
update-mime-database "$share/mime" >/dev/null
check "*.mrd is a MOBI-RUN data file" grep -qx '50:application/x-mobirun-data:\*\.mrd' "$share/mime/globs2"
check "the desktop entry opens it" grep -q '^MimeType=application/x-mobirun-data;' "$share/applications/mobirun.desktop"

# The installed program: its version without a display, and where it finds its help.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/mobirun" --version)
check "mobirun --version" test "$version" = "MOBI-RUN 2.2"
help_line=$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/mobirun" --help | grep '^Help: ')
check "the installed program finds its help text" test "$help_line" = "Help: $share/mobirun/help.txt"

[[ $failures -eq 0 ]]
