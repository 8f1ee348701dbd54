#!/usr/bin/env bash
# Drives the real MOBI-RUN on a virtual X screen (Xvfb + openbox) with real clicks, keys and
# window sizes, takes screenshots and compares them pixel by pixel:
#
#   1. The picture stays under the lines: through Open, Setting, the two lines, a marker,
#      Reset, a second setup with two markers, Analyze, a sample, Save and Data open, the main
#      window keeps its geometry, the canvas its size, and every pixel of the picture that no
#      line or mark covers stays exactly where it was.
#   2. Resizing does not cut the painted picture: shrinking the window and growing it back
#      to its former size leaves the canvas identical.
#   3. Undo and redo from the keyboard: after Setting and the two lines, a marker is clicked
#      and its mass typed; Ctrl+Z in the main window gives back the canvas exactly as it was
#      before the marker, Ctrl+Shift+Z the canvas with the marker.
#   3c. A whole gel with Detect: on the real gel of tests/data/gels, after the range is set,
#      Detect, a click in lane 1, Down for the 1 kb Plus ladder, Return, Analyze and Return,
#      then a click and Return for each of lanes 2, 3 and 4 (twelve clicks and keys); the
#      data file saved holds the ladder and 45 samples, lanes 2 and 3 within 8 % on average,
#      and Ctrl+Z twice takes lanes 4 and 3 back, one lane each.
#   3d. The PCR gel with Detect: both ladders, Analyze and every other lane in ten clicks and keys.
#   3e. Lanes by the mouse: drawn, moved and removed, undone and redone by keys, kept in the file.
#   4. Large screens (2560x1440 and 3840x2160, window maximized): the Marker and Sample lists
#      and the comment box are laid out whole inside the window, and a measurement saved and
#      reopened with Data open shows its marks on the same places. Then, in a new start, the
#      window enlarged by hand towards the screen's size grows, and once maximized its lists
#      and comment box are whole.
#   5. Output (Ctrl+E) into LibreOffice Calc: with Calc open, the results go into a new sheet
#      of its workbook; with LibreOffice closed, Output starts it and the results are in a new
#      workbook; with no LibreOffice module beside the program, the CSV save dialog opens and
#      the file is written. What Calc holds is read back over UNO (desktop-check-calc.py).
#      LibreOffice runs with a home folder of the check's own, so the user's is not touched.
#
# Usage: scripts/desktop-check.sh [path/to/mobirun]      (default build/mobirun)
# Prints "PASS: ..." or "FAIL: ..." per check and exits non-zero when any check failed; the
# screenshots of a failed check are kept in the folder it names. The program is copied into
# a temporary folder and started there, so its data folder and marker file start empty.
# DESKTOP_CHECK_KEEP=1 keeps every screenshot; DESKTOP_CHECKS="lines resize undo zoom detect pcrgel lanes large output"
# picks checks (resize goes on from lines; all five when unset). Every screen is an Xvfb that
# picks a free display number itself (-displayfd), so other X servers, left over or running
# beside it, are never in the way. The Debian packages it needs come with
# scripts/install-deps.sh; when one is missing, it names it and exits with 2. The CTest test
# desktop_check (label desktop) runs lines, resize, undo, zoom, detect, pcrgel and lanes. A whole
# run takes about six minutes.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
helper="$here/desktop-check.py"
program=$(realpath -m "${1:-$here/../build/mobirun}")
if [[ ! -x "$program" ]]; then
    echo "No program at $program: build it first (./run.sh builds build/mobirun)." >&2
    exit 2
fi

checks=" ${DESKTOP_CHECKS:-lines resize undo zoom detect pcrgel lanes large output} "

# --- What it needs (scripts/install-deps.sh installs it) ------------------------------------
packages=(xvfb openbox xdotool imagemagick x11-utils wmctrl fonts-noto-cjk python3)
[[ "$checks" == *" output "* ]] && packages+=(python3-uno)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Missing Debian package(s): ${missing[*]}; scripts/install-deps.sh installs them." >&2
    exit 2
fi

work=$(mktemp -d /tmp/desktop-check.XXXXXX)
mkdir -p "$work/app" && cp "$program" "$work/app/mobirun" || exit 2
# Output's LibreOffice module, when the program was built with it.
module="$(dirname "$program")/mobirun-calc.so"
[[ -f "$module" ]] && cp "$module" "$work/app/"
# The ladders shipped beside the program in its build folder.
[[ -d "$(dirname "$program")/ladders" ]] && cp -r "$(dirname "$program")/ladders" "$work/app/"
failures=0
unset XDG_SESSION_TYPE WAYLAND_DISPLAY QT_QPA_PLATFORM

# The test gel: 400x300, grey lanes and dark bands, and pure-colour corner blocks (colours the
# program never draws with) by which the helper finds the picture on the screen.
mkdir -p "$work/pictures" "$work/data"
convert -size 400x300 'xc:rgb(214,210,200)' -fill 'rgb(180,176,168)' \
    -draw 'rectangle 70,20 130,285' -draw 'rectangle 170,20 230,285' -draw 'rectangle 270,20 330,285' \
    -fill 'rgb(70,66,60)' -draw 'rectangle 75,95 125,102' -draw 'rectangle 75,175 125,181' \
    -draw 'rectangle 175,135 225,141' -draw 'rectangle 275,120 325,126' \
    -fill 'rgb(255,0,255)' -draw 'rectangle 0,0 29,29' -fill 'rgb(0,255,255)' -draw 'rectangle 370,0 399,29' \
    -fill 'rgb(255,255,0)' -draw 'rectangle 0,270 29,299' -fill 'rgb(255,128,0)' -draw 'rectangle 370,270 399,299' \
    -type TrueColor BMP3:"$work/pictures/gel.bmp" || exit 2

# --- Screen, window manager and program --------------------------------------------------
xdo() { timeout 10 xdotool "$@"; }

wait_until() {  # SECONDS COMMAND...: polls the command until it succeeds
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.2
    done
}

visible() { xdo search --onlyvisible --name "$1" 2>/dev/null | head -1; }
window_shown() { [[ -n "$(visible "$1")" ]]; }
window_gone() { [[ -z "$(visible "$1")" ]]; }

# Xvfb takes the first free display number itself and, once it accepts clients, writes that
# number to the file descriptor given to -displayfd (here a file in the check's temporary folder).
start_screen() {  # WIDTH HEIGHT: an Xvfb on a display of its choosing, and openbox on it
    local number_file n
    number_file=$(mktemp "$work/display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset \
        3>"$number_file" >>"$work/xvfb-$1x$2.log" 2>&1 &
    xvfb_pid=$!
    wait_until 15 grep -qx '[0-9][0-9]*' "$number_file"
    n=$(head -1 "$number_file")
    [[ "$n" =~ ^[0-9]+$ ]] || { end_process "$xvfb_pid"; xvfb_pid=''; return 1; }
    export DISPLAY=":$n"
    wait_until 15 xdpyinfo || { end_process "$xvfb_pid"; xvfb_pid=''; return 1; }
    local try
    for try in 1 2; do
        openbox >>"$work/openbox-$1x$2.log" 2>&1 &
        openbox_pid=$!
        wait_until 15 wmctrl -m && return 0
        end_process "$openbox_pid"; openbox_pid=''
    done
    return 1
}

start_program() {  # [FILE]: the main window is in $main once shown (the splash comes first)
    rm -rf "$work/app/MOBIRUN_DATA"
    # Settings of the check's own, as at a first start, but with the lanes' outlines off:
    # the checks compare the canvas with the picture under it.
    rm -rf "$work/config"; mkdir -p "$work/config/Unknown Organization"
    printf '[view]\nlanes=false\n%b' "${extra_settings:-}" >"$work/config/Unknown Organization/MOBI-RUN.conf"
    (cd "$work/pictures" && XDG_CONFIG_HOME="$work/config" exec "$work/app/mobirun" "$@") >>"$work/program.log" 2>&1 &
    program_pid=$!
    wait_until 20 window_shown '^MOBI-RUN （' || return 1
    main=$(visible '^MOBI-RUN （')
    sleep 1
}

running() {  # PID: a process of the script that has not ended (an ended one is a zombie)
    local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ "$state" != Z* ]]
}
end_process() {  # PID: asks it to end, and kills it when it has not after five seconds
    local deadline=$((SECONDS + 5))
    kill "$1" 2>/dev/null
    while running "$1" && ((SECONDS < deadline)); do sleep 0.1; done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

stop_all() {
    local pid
    [[ -n "${office_home:-}" ]] && stop_office
    office_home=''
    for pid in ${program_pid:-} ${openbox_pid:-} ${xvfb_pid:-}; do
        end_process "$pid"
    done
    program_pid='' openbox_pid='' xvfb_pid=''
}
# However the script ends (done, Ctrl+C, TERM), its program, window manager and X server end
# with it.
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# --- Actions ------------------------------------------------------------------------------
problems=()
note() {  # a problem of the current check, with a screenshot of the moment
    problems+=("$*")
    import -window root "$dir/problem-${#problems[@]}.png" 2>/dev/null
}

key() { xdo windowactivate --sync "$main" >/dev/null 2>&1; xdo key "$@"; sleep 0.5; }

# Answers a window that must come: waits for it, focuses it, sends the keys, waits it away.
answer() {  # TITLE-REGEX WHAT KEY...
    local title=$1 what=$2 box; shift 2
    if ! wait_until 10 window_shown "$title"; then
        note "$what: no window \"$title\" came"; return 1
    fi
    box=$(visible "$title")
    xdo windowactivate --sync "$box" >/dev/null 2>&1
    sleep 0.3
    "$@"
    wait_until 5 window_gone "$title" || { note "$what: window \"$title\" did not close"; return 1; }
    sleep 0.5
}
message() { answer '^MOBIRUN$' "$1" xdo key Return; }
type_mass() { xdo key ctrl+a; xdo type --delay 60 "$1"; sleep 0.2; xdo key Return; }
mass() { answer '分子量入力' "marker $1" type_mass "$1"; }

# Types a full path into the file dialog titled TITLE; Return may first only complete it.
file_dialog() {  # TITLE PATH
    wait_until 10 window_shown "$1" || { note "no \"$1\" file dialog"; return 1; }
    xdo windowactivate --sync "$(visible "$1")" >/dev/null 2>&1
    sleep 0.5
    xdo key ctrl+a; xdo type --delay 20 "$2"; sleep 0.3; xdo key Return
    wait_until 3 window_gone "$1" || { xdo key Return; wait_until 5 window_gone "$1"; } ||
        { note "file dialog \"$1\" did not close"; return 1; }
    sleep 1
}

# The image open window lists the pictures of the current folder: click gel.bmp (the first
# entry of its file list), then its "Open" button (both placed by the window's fixed layout).
open_picture() {
    key ctrl+o
    wait_until 10 window_shown '^Open$' || { note "Open: no image open window"; return 1; }
    local form2; form2=$(visible '^Open$')
    xdo windowactivate --sync "$form2" >/dev/null 2>&1; sleep 0.5
    xdo mousemove --window "$form2" 201 25 click 1; sleep 0.5
    xdo mousemove --window "$form2" 280 232 click 1
    if ! wait_until 5 window_gone '^Open$'; then
        window_shown '^MOBIRUN$' && note "Open: a message box came instead of the picture" ||
            note "Open: the image open window stayed"
        return 1
    fi
    sleep 1
}

# Gel coordinates (400x300) to screen, through the picture's place found at the start.
screen_x() { echo $((px0 + $1 * (px1 - px0 + 1) / 400)); }
screen_y() { echo $((py0 + $1 * (py1 - py0 + 1) / 300)); }
click_gel() {  # GX GY: a real click on the canvas
    local x y; x=$(screen_x "$1") y=$(screen_y "$2")
    xdo mousemove "$x" "$y"; sleep 0.2; xdo click 1; sleep 0.5
}

# The zones where the program draws: a line between its ends, a cross with its label.
line_zone() {  # GX1 GY1 GX2 GY2
    echo "$(($(screen_x "$1") - 2)),$(($(screen_y "$2") - 3)),$(($(screen_x "$3") + 2)),$(($(screen_y "$4") + 3))"
}
mark_zone() { echo "$(($(screen_x "$1") - 7)),$(($(screen_y "$2") - 13)),$(($(screen_x "$1") + 80)),$(($(screen_y "$2") + 7))"; }

# The lines, markers and sample of a measurement, in gel coordinates.
start_line=(60 40 340 42)  end_line=(60 255 340 257)
marker1=(100 98)  marker2=(100 178)  sample=(200 138)
lines_zones() { echo "$(line_zone "${start_line[@]}") $(line_zone "${end_line[@]}")"; }

setup_lines() {  # Setting, then the start and end lines
    key ctrl+l
    message "Setting" || return 1
    click_gel "${start_line[0]}" "${start_line[1]}"; click_gel "${start_line[2]}" "${start_line[3]}"
    message "start line" || return 1
    click_gel "${end_line[0]}" "${end_line[1]}"; click_gel "${end_line[2]}" "${end_line[3]}"
    message "end line"
}

# --- Looking -------------------------------------------------------------------------------
shot() {  # NAME: screenshot into the check's folder, pointer out of the way
    xdo mousemove 0 0; sleep 0.4
    import -window root "$dir/$1.png"
    last="$dir/$1.png"
}
geometry() {
    xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$NF} /Height:/{h=$NF} END{print x "," y " " w "x" h}'
}
describe() { [[ "$1" == none ]] && echo "not found" || {
    read -r a b c d <<<"$1"; echo "$((c - a + 1))x$((d - b + 1)) at $a,$b"; }; }

# The window's geometry, the picture's place and the canvas's pixels against the reference.
compare_to() {  # STEP REFERENCE-SHOT REFERENCE-GEOMETRY REFERENCE-RECT [ZONE...]
    local step=$1 ref=$2 ref_geometry=$3 ref_rect=$4 now rect diff; shift 4
    now=$(geometry)
    [[ "$now" == "$ref_geometry" ]] || note "$step: window $ref_geometry became $now"
    rect=$(python3 "$helper" locate "$last")
    [[ "$rect" == "$ref_rect" ]] ||
        note "$step: picture $(describe "$ref_rect") became $(describe "$rect")"
    read -r a b c d <<<"$ref_rect"
    diff=$(python3 "$helper" same "$ref" "$last" $((a - 2)) $((b - 2)) $((c + 2)) $((d + 2)) "$@") ||
        note "$step: canvas changed: $diff"
}

report() {  # NAME: PASS or FAIL with what went wrong; a passed check's shots are dropped
    if [[ ${#problems[@]} -eq 0 ]]; then
        echo "PASS: $1"
        [[ -n "${DESKTOP_CHECK_KEEP:-}" ]] || rm -rf "$dir"
    else
        local more=""
        [[ ${#problems[@]} -gt 3 ]] && more=";and $((${#problems[@]} - 3)) more"
        local IFS=';'
        echo "FAIL: $1: ${problems[*]:0:3}$more (screenshots in $dir)" | sed 's/;/; /g'
        failures=$((failures + 1))
    fi
    problems=()
}

begin() {  # FOLDER WIDTH HEIGHT: a fresh screen and the program
    dir="$work/$1"; mkdir -p "$dir"
    start_screen "$2" "$3" || { note "Xvfb or openbox did not start"; return 1; }
    start_program || { note "the main window did not appear"; return 1; }
}

opened() {  # opens the picture; the reference shot, geometry and picture place
    open_picture || return 1
    shot opened
    ref=$last ref_geometry=$(geometry) ref_rect=$(python3 "$helper" locate "$last")
    [[ "$ref_rect" != none ]] || { note "the opened picture is not on the screen"; return 1; }
    read -r px0 py0 px1 py1 <<<"$ref_rect"
}

# --- 1. The picture stays under the lines ----------------------------------------------------
check_lines() {
    begin lines 1280 1024 && opened || return
    key ctrl+l; message "Setting"
    shot setting; compare_to "Setting" "$ref" "$ref_geometry" "$ref_rect"
    click_gel "${start_line[0]}" "${start_line[1]}"; click_gel "${start_line[2]}" "${start_line[3]}"
    message "start line"
    shot start-line; compare_to "start line" "$ref" "$ref_geometry" "$ref_rect" "$(line_zone "${start_line[@]}")"
    click_gel "${end_line[0]}" "${end_line[1]}"; click_gel "${end_line[2]}" "${end_line[3]}"
    message "end line"
    shot end-line; compare_to "end line" "$ref" "$ref_geometry" "$ref_rect" $(lines_zones)
    click_gel "${marker1[@]}"; mass 100
    shot marker; compare_to "marker" "$ref" "$ref_geometry" "$ref_rect" $(lines_zones) "$(mark_zone "${marker1[@]}")"
    key ctrl+r
    shot reset; compare_to "Reset" "$ref" "$ref_geometry" "$ref_rect"
    setup_lines
    click_gel "${marker1[@]}"; mass 100
    click_gel "${marker2[@]}"; mass 50
    local marks; marks="$(lines_zones) $(mark_zone "${marker1[@]}") $(mark_zone "${marker2[@]}")"
    shot markers; compare_to "second setup" "$ref" "$ref_geometry" "$ref_rect" $marks
    key ctrl+m; message "Analyze"
    shot analyze; compare_to "Analyze" "$ref" "$ref_geometry" "$ref_rect" $marks
    click_gel "${sample[@]}"
    marks="$marks $(mark_zone "${sample[@]}")"
    shot sample; compare_to "sample" "$ref" "$ref_geometry" "$ref_rect" $marks
    local measured=$last
    key ctrl+s; file_dialog '^Save$' "$work/data/lines.mrd"
    [[ -f "$work/data/lines.mrd" ]] || note "Save wrote no $work/data/lines.mrd"
    shot save; compare_to "Save" "$measured" "$ref_geometry" "$ref_rect"
    key ctrl+shift+o; file_dialog 'Data Open$' "$work/data/lines.mrd"
    shot data-open; compare_to "Data open" "$measured" "$ref_geometry" "$ref_rect"
    compare_to "Data open (picture)" "$ref" "$ref_geometry" "$ref_rect" $marks
}

# --- 2. Resizing does not cut the painted picture ---------------------------------------------
check_resize() {  # goes on from the reopened measurement of check 1
    dir="$work/resize"; mkdir -p "$dir"
    [[ -n "${main:-}" ]] && window_shown '^MOBI-RUN （' || { note "no main window to resize"; return; }
    shot before
    local before=$last before_geometry; before_geometry=$(geometry)
    local before_rect; before_rect=$(python3 "$helper" locate "$last")
    [[ "$before_rect" != none ]] || { note "no picture on the canvas before resizing"; return; }
    local w h; read -r w h <<<"$(xwininfo -id "$main" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')"
    xdo windowsize "$main" $((w - 50)) $((h - 20)); sleep 1.5
    shot shrunk
    [[ "$(geometry)" != "$before_geometry" ]] || note "the window did not shrink"
    xdo windowsize "$main" "$w" "$h"; sleep 1.5
    shot grown; compare_to "shrunk and grown back" "$before" "$before_geometry" "$before_rect"
}

# --- 3. Undo and redo from the keyboard -----------------------------------------------------------
# Where the marker's blue cross goes: two bars of 11 pixels crossing at the clicked point.
cross_zone() {  # GX GY
    local x y; x=$(screen_x "$1") y=$(screen_y "$2")
    echo "$((x - 7)) $((y - 7)) $((x + 7)) $((y + 7))"
}
blue_in_cross() { python3 "$helper" count "$1" $(cross_zone "${marker1[@]}") 0 0 255; }

check_undo() {
    begin undo 1280 1024 && opened || return
    setup_lines || return
    shot ranged
    local ranged=$last
    click_gel "${marker1[@]}"; mass 100 || return
    shot marked
    local marked=$last before after
    before=$(blue_in_cross "$ranged") after=$(blue_in_cross "$marked")
    [[ "$before $after" == "0 21" ]] ||
        note "marker: $before blue pixels where its cross goes before it, $after after (0 and 21 expected)"
    compare_to "marker" "$ranged" "$ref_geometry" "$ref_rect" "$(mark_zone "${marker1[@]}")"
    # The canvas took the focus with the click on the marker: the keys go to the main window's
    # shortcuts, not to the comment box's own undo.
    key ctrl+z
    shot undone; compare_to "Ctrl+Z" "$ranged" "$ref_geometry" "$ref_rect"
    key ctrl+shift+z
    shot redone; compare_to "Ctrl+Shift+Z" "$marked" "$ref_geometry" "$ref_rect"
}

# --- 3b. Zoom from the mouse and the keyboard ------------------------------------------------------
# Ctrl + wheel over the canvas zooms the view in; Ctrl+0 shows the whole canvas, Ctrl+1 gives
# back 100 %, where the screen is the one of before, pixel for pixel.
check_zoom() {
    begin zoom 1280 1024 && opened || return
    setup_lines || return
    shot ranged
    local ranged=$last
    xdo mousemove "$(screen_x 200)" "$(screen_y 150)"; sleep 0.3
    xdo keydown ctrl; xdo click 4; sleep 0.3; xdo click 4; xdo keyup ctrl; sleep 0.8
    shot zoomed
    python3 "$helper" same "$ranged" "$last" $(($(screen_x 0) + 2)) $(($(screen_y 0) + 2)) \
        $(($(screen_x 399) - 2)) $(($(screen_y 299) - 2)) >/dev/null &&
        note "Ctrl+wheel: the canvas did not zoom"
    key ctrl+0
    key ctrl+1
    shot back; compare_to "Ctrl+wheel, Ctrl+0, Ctrl+1" "$ranged" "$ref_geometry" "$ref_rect"
}

# --- 3c. A whole gel with Detect -------------------------------------------------------------
# The real gel with the corner blocks by which the helper finds a picture on the screen.
real_gel=$(realpath -m "$here/../tests/data/gels/ladder-1kb-plus-4-lanes.tif")
pcr_gel=$(realpath -m "$here/../tests/data/gels/pcr-gel-18-lanes.tif")
real_gel_picture() {
    [[ -f "$work/pictures/realgel.png" ]] || convert "$real_gel" -type TrueColor \
        -fill 'rgb(255,0,255)' -draw 'rectangle 0,0 29,29' -fill 'rgb(0,255,255)' -draw 'rectangle 1330,0 1359,29' \
        -fill 'rgb(255,255,0)' -draw 'rectangle 0,994 29,1023' -fill 'rgb(255,128,0)' -draw 'rectangle 1330,994 1359,1023' \
        "$work/pictures/realgel.png" 2>/dev/null
}
# A screen with the program on PICTURE (of the check's pictures): the picture's place on the
# screen in gx0 gy0 gx1 gy1.
open_gel() {  # PICTURE WHAT
    start_screen 1280 1024 || { note "Xvfb or openbox did not start"; return 1; }
    start_program "$1" || { note "the main window did not appear"; return 1; }
    shot opened
    local rect; rect=$(python3 "$helper" locate "$last")
    [[ "$rect" != none ]] || { note "$2 is not on the screen"; return 1; }
    read -r gx0 gy0 gx1 gy1 <<<"$rect"
}
# Setting and the two range lines, by CLICK (a function taking picture x and y).
range_lines() {  # CLICK LEFT RIGHT START-ROW END-ROW
    key ctrl+l; message "Setting" || return 1
    "$1" "$2" "$4"; "$1" "$3" "$4"; message "start line" || return 1
    "$1" "$2" "$5"; "$1" "$3" "$5"; message "end line" || return 1
}
detect_window() { wait_until 10 window_shown '^バンド検出$' || { note "no detection window after $1"; return 1; }
                  xdo windowactivate --sync "$(visible '^バンド検出$')" >/dev/null 2>&1; sleep 0.4; }
gel_x() { echo $((gx0 + ($1 * (gx1 - gx0 + 1) + 680) / 1360)); }  # picture to screen
gel_y() { echo $((gy0 + ($1 * (gy1 - gy0 + 1) + 512) / 1024)); }
gel_click() { xdo mousemove "$(gel_x "$1")" "$(gel_y "$2")"; sleep 0.2; xdo click 1; sleep 0.6; }
check_detect() {
    dir="$work/detect"; mkdir -p "$dir"
    real_gel_picture || { note "cannot make the real gel's picture"; return; }
    extra_settings='[calibration]\nmodel=southern\n' open_gel realgel.png "the real gel" || return
    range_lines gel_click 40 1320 150 650 || return
    local steps=0 lane
    key ctrl+d; ((steps++))
    gel_click 388 400; ((steps++)); detect_window "lane 1" || return
    xdo key Down; ((steps++)); sleep 0.5
    xdo key Return; ((steps++)); sleep 1
    key ctrl+m; ((steps++)); message "Analyze" || return; ((steps++))
    for lane in 615 842 1071; do
        gel_click "$lane" 400; ((steps++)); detect_window "lane at x $lane" || return
        xdo key Return; ((steps++)); sleep 1
    done
    [[ $steps -le 12 ]] || note "the whole gel took $steps clicks and keys"
    shot detected
    key ctrl+s; file_dialog '^Save$' "$work/data/detect.mrd" || return
    local verdict
    verdict=$(python3 "$helper" detected "$work/data/detect.mrd" 15 45) || note "after Detect: $verdict"
    # Each lane detected is one edit: two Ctrl+Z leave lane 2's samples.
    key ctrl+z; key ctrl+z
    key ctrl+s; file_dialog '^Save$' "$work/data/undone.mrd" || return
    verdict=$(python3 "$helper" detected "$work/data/undone.mrd" 15 15) || note "after two Ctrl+Z: $verdict"
}

# --- 3d. The PCR gel with Detect -------------------------------------------------------------
# The second real gel (640x480, 18 lanes, ladders in lanes 1 and 10): after the range is set,
# Detect, lane 1, "i" for the Invitrogen ladder, Return, lane 10, Return, Analyze and Return, a
# click in lane 2 and Alt+R for every other lane: ten clicks and keys. The data file saved holds
# both ladders sized right at their bands and no sample on the wells, the gel's edge or the label.
pcr_x() { echo $((gx0 + ($1 * (gx1 - gx0 + 1) + 320) / 640)); }
pcr_y() { echo $((gy0 + ($1 * (gy1 - gy0 + 1) + 240) / 480)); }
pcr_click() { xdo mousemove "$(pcr_x "$1")" "$(pcr_y "$2")"; sleep 0.2; xdo click 1; sleep 0.8; }
check_pcrgel() {
    dir="$work/pcrgel"; mkdir -p "$dir"
    convert "$pcr_gel" -type TrueColor \
        -fill 'rgb(255,0,255)' -draw 'rectangle 0,0 9,9' -fill 'rgb(0,255,255)' -draw 'rectangle 630,0 639,9' \
        -fill 'rgb(255,255,0)' -draw 'rectangle 0,470 9,479' -fill 'rgb(255,128,0)' -draw 'rectangle 630,470 639,479' \
        "$work/pictures/pcrgel.png" 2>/dev/null || { note "cannot make the PCR gel's picture"; return; }
    open_gel pcrgel.png "the PCR gel" || return
    range_lines pcr_click 12 628 182 445 || return
    local steps=0
    key ctrl+d; ((steps++))
    pcr_click 45 320; ((steps++)); detect_window "lane 1" || return
    xdo key i; ((steps++)); sleep 0.5
    shot ladder-lane-1
    xdo key Return; ((steps++)); sleep 1
    pcr_click 325 320; ((steps++)); detect_window "lane 10" || return
    xdo key Return; ((steps++)); sleep 1
    key ctrl+m; ((steps++)); message "Analyze" || return; ((steps++))
    pcr_click 77 320; ((steps++)); detect_window "lane 2" || return
    shot sample-lane-2
    xdo key alt+r; ((steps++)); sleep 1.5
    wait_until 5 window_gone '^バンド検出$' || note "the detection window stayed after Alt+R"
    [[ $steps -le 10 ]] || note "the whole gel took $steps clicks and keys"
    shot detected
    key ctrl+s; file_dialog '^Save$' "$work/data/pcrgel.mrd" || return
    local verdict
    verdict=$(python3 "$helper" pcrdetected "$work/data/pcrgel.mrd" "$gx0" "$gy0" "$gx1" "$gy1") || note "after Detect: $verdict"
}

# --- 3e. Lanes by the mouse ---------------------------------------------------------------------
# On the first real gel with two markers and a sample, in lane mode (Ctrl+Shift+L): a drag across
# the gel between lanes 1 and 2
# adds a lane, a drag of lane 4's right edge moves it, a click in lane 1 and Delete remove it;
# Ctrl+Z three times gives back the lanes found, Ctrl+Shift+Z three times the edits; saved and
# opened again, the lanes are the user's.
check_lanes() {
    dir="$work/lanes"; mkdir -p "$dir"
    real_gel_picture || { note "cannot make the real gel's picture"; return; }
    open_gel realgel.png "the real gel" || return
    gel_drag() {  # GX1 GX2 GY
        xdo mousemove "$(gel_x "$1")" "$(gel_y "$3")"; sleep 0.2; xdo mousedown 1; sleep 0.2
        xdo mousemove "$(gel_x $((($1 + $2) / 2)))" "$(gel_y "$3")"; sleep 0.2
        xdo mousemove "$(gel_x "$2")" "$(gel_y "$3")"; sleep 0.2; xdo mouseup 1; sleep 0.8
    }
    range_lines gel_click 40 1320 150 650 || return
    # Two markers and a sample, so that there is a measurement to save.
    gel_click 615 271; mass 3001
    gel_click 615 405; mass 1000
    key ctrl+m; message "Analyze" || return
    gel_click 842 312
    key ctrl+shift+l
    gel_drag 470 530 400
    gel_drag 1120 1160 500
    gel_click 388 300
    key Delete
    shot edited
    key ctrl+s; file_dialog '^Save$' "$work/data/lanes-edited.mrd" || return
    local verdict
    verdict=$(python3 "$helper" lanes "$work/data/lanes-edited.mrd" 4 1360 "$((gx1 - gx0 + 1))") || note "after the edits: $verdict"
    key ctrl+z; key ctrl+z; key ctrl+z
    key ctrl+s; file_dialog '^Save$' "$work/data/lanes-undone.mrd" || return
    verdict=$(python3 "$helper" lanes "$work/data/lanes-undone.mrd" none) || note "after three Ctrl+Z: $verdict"
    key ctrl+shift+z; key ctrl+shift+z; key ctrl+shift+z
    key ctrl+s; file_dialog '^Save$' "$work/data/lanes-redone.mrd" || return
    # The files differ in their first item only: the picture copy's path, after the file's name.
    same_data() { cmp -s <(tail -n +2 "$1") <(tail -n +2 "$2"); }
    same_data "$work/data/lanes-edited.mrd" "$work/data/lanes-redone.mrd" || note "after three Ctrl+Shift+Z the file differs"
    key Escape
    key ctrl+shift+o; file_dialog 'Data Open$' "$work/data/lanes-edited.mrd" || return
    shot reopened
    key ctrl+s; file_dialog '^Save$' "$work/data/lanes-reopened.mrd" || return
    same_data "$work/data/lanes-edited.mrd" "$work/data/lanes-reopened.mrd" || note "saved again after Data open, the file differs"
}

# --- 4. Large screens --------------------------------------------------------------------------
# A window enlarged by hand towards the screen's size must grow (the window manager may stop it
# at the program's largest size), not jump back to a smaller one; maximized afterwards, its
# lists and comment box must still be whole.
check_enlarge() {  # WIDTH HEIGHT
    begin "large-$1x$2-enlarged" "$1" "$2" || return
    local w0 h0 w h before; before=$(geometry)
    read -r w0 h0 <<<"$(xwininfo -id "$main" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')"
    xdo windowsize "$main" "$1" $(($2 - 60)); sleep 2
    shot enlarged
    read -r w h <<<"$(xwininfo -id "$main" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')"
    ((w > w0 && h > h0)) || note "asked for ${1}x$(($2 - 60)): window $before became $(geometry)"
    wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz; sleep 2
    opened || return
    local layout
    layout=$(python3 "$helper" layout "$ref" ${ref_geometry//[,x]/ } $ref_rect) ||
        note "maximized then: $layout"
}

check_large() {  # WIDTH HEIGHT
    begin "large-$1x$2" "$1" "$2" || return
    # How the layout comes out of a maximize depends on the order in which the window hears of
    # its new size and of its new frame, so the window is maximized a few times.
    local try layout
    for try in 1 2 3 4; do
        wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz; sleep 2
        shot "maximized-$try"
        layout=$(python3 "$helper" layout "$last" $(geometry | tr ',x' '  ')) ||
            { note "maximize #$try: $layout"; break; }
        ((try < 4)) && { wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz; sleep 1.5; }
    done
    opened || return
    layout=$(python3 "$helper" layout "$ref" ${ref_geometry//[,x]/ } $ref_rect) ||
        note "layout with the picture: $layout"
    setup_lines
    click_gel "${marker1[@]}"; mass 100
    click_gel "${marker2[@]}"; mass 50
    key ctrl+m; message "Analyze"
    click_gel "${sample[@]}"
    shot measured
    local measured=$last measured_geometry; measured_geometry=$(geometry)
    local measured_rect; measured_rect=$(python3 "$helper" locate "$last")
    compare_to "measurement" "$ref" "$ref_geometry" "$ref_rect" $(lines_zones) \
        "$(mark_zone "${marker1[@]}")" "$(mark_zone "${marker2[@]}")" "$(mark_zone "${sample[@]}")"
    key ctrl+s; file_dialog '^Save$' "$work/data/large-$1.mrd"
    key ctrl+shift+o; file_dialog 'Data Open$' "$work/data/large-$1.mrd"
    shot data-open; compare_to "Data open" "$measured" "$measured_geometry" "$measured_rect"
}

# --- 5. Output into LibreOffice Calc -----------------------------------------------------------
calc_reader="$here/desktop-check-calc.py"
office_program=/usr/lib/libreoffice/program/soffice

# The offices of the check: those of its own home folder, whoever else runs LibreOffice.
office_pids() {
    local pid
    for pid in $(pgrep -u "$(id -u)" -f '^/usr/lib/libreoffice/program/(soffice\.bin|oosplash)'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$office_home" && echo "$pid"
    done
}
no_office() { [[ -z "$(office_pids)" ]]; }
stop_office() {
    no_office && return
    /usr/bin/python3 "$calc_reader" quit mobirun >/dev/null 2>&1
    wait_until 15 no_office || kill -KILL $(office_pids) 2>/dev/null
    rm -f "/tmp/OSL_PIPE_$(id -u)_mobirun"
}

# What the sheet Calc shows holds: the headings, two markers (100, 50) and one sample.
results_shown() {  # WHAT EXPECTED-WORKBOOKS EXPECTED-SHEETS
    local what=$1 seen line problem=""
    seen=$(/usr/bin/python3 "$calc_reader" sheet mobirun 60 2>&1) ||
        { note "$what: Calc cannot be read: $(tail -1 <<<"$seen")"; return 1; }
    echo "$seen" >"$dir/$what.txt"
    for line in "workbooks $2" "sheets $3" "A1 text:Marker M.Mass" "B1 text:Rf Value" "C1 empty" \
        "D1 text:Sample M.Mass" "E1 text:Rf Value" "F1 empty" "A2 number:100" "A3 number:50" "A4 empty" \
        "C2 empty" "C3 empty" "D3 empty" "E3 empty"; do
        grep -qxF "$line" <<<"$seen" || problem+=" no \"$line\";"
    done
    for line in B2 B3 E2; do
        grep -qx "$line number:0\.[0-9]*" <<<"$seen" || problem+=" $line is not an Rf;"
    done
    grep -qx "D2 number:[0-9.]*" <<<"$seen" || problem+=" D2 is not a mass;"
    [[ -z "$problem" ]] || { note "$what:$problem (all in $dir/$what.txt)"; return 1; }
}

check_output() {
    if [[ ! -f "$work/app/mobirun-calc.so" || ! -x "$office_program" ]]; then
        echo "SKIP: Output into LibreOffice Calc: the program has no LibreOffice module beside it or LibreOffice is not installed"
        return 2
    fi
    # The program and LibreOffice share a home folder of the check's own: the office the
    # program finds and starts is the one of that profile.
    office_home="$work/home"; mkdir -p "$office_home"
    export HOME="$office_home"
    begin output 1600 1200 && opened || return
    setup_lines
    click_gel "${marker1[@]}"; mass 100
    click_gel "${marker2[@]}"; mass 50
    key ctrl+m; message "Analyze"
    click_gel "${sample[@]}"
    key ctrl+s; file_dialog '^Save$' "$work/data/output.mrd"

    # a. Calc is open with a workbook: Output adds a sheet to it.
    "$office_program" --calc --norestore --nologo >>"$work/office.log" 2>&1 &
    wait_until 60 window_shown 'LibreOffice Calc$' || { note "Calc did not come up"; return; }
    sleep 3
    window_shown '^Tip of the Day' && { xdo windowactivate --sync "$(visible '^Tip of the Day')"; xdo key Escape; }
    sleep 1
    key ctrl+e
    results_shown calc-open 1 2
    shot calc-open

    # b. LibreOffice closed: Output starts it and writes into a new workbook.
    stop_office
    window_gone 'LibreOffice Calc$' || note "Calc did not close"
    key ctrl+e
    wait_until 60 window_shown 'LibreOffice Calc$' || note "Output did not start Calc"
    results_shown calc-started 1 1
    shot calc-started
    stop_office

    # c. No LibreOffice module: the CSV file.
    kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null
    rm -f "$work/app/mobirun-calc.so"
    start_program "$work/data/output.mrd" || { note "the program did not start again"; return; }
    sleep 2
    key ctrl+e
    file_dialog '名前を付けて保存' "$work/data/results.csv"
    local csv; csv=$(iconv -f CP932 -t UTF-8 "$work/data/results.csv" 2>/dev/null | tr -d '\r')
    [[ "$(head -3 <<<"$csv")" =~ ^'"Marker M.Mass","Rf Value"'$'\n''"100","0.'[0-9]*'"'$'\n''"50","0.'[0-9]*'"'$ ]] ||
        note "CSV file: $(head -3 <<<"$csv" | tr '\n' '|')"
    [[ "$(sed -n 4,5p <<<"$csv")" == '"",""'$'\n''"Sample M.Mass","Rf Value"' ]] ||
        note "CSV file: separator and sample heading missing"
    [[ -f "$module" ]] && cp "$module" "$work/app/"
}

if [[ "$checks" == *" lines "* ]]; then
    check_lines
    report "picture stays under the lines (Open, Setting, lines, markers, Reset, Analyze, sample, Save, Data open)"
    if [[ "$checks" == *" resize "* ]]; then
        check_resize
        report "resizing: shrink then grow back leaves the canvas identical"
    fi
    stop_all
fi
if [[ "$checks" == *" undo "* ]]; then
    check_undo
    report "undo: Ctrl+Z takes the marker off the canvas, Ctrl+Shift+Z puts it back, pixel for pixel"
    stop_all
fi
if [[ "$checks" == *" zoom "* ]]; then
    check_zoom
    report "zoom: Ctrl+wheel zooms the canvas in; Ctrl+0 then Ctrl+1 gives back the screen of before"
    stop_all
fi
if [[ "$checks" == *" detect "* ]]; then
    check_detect
    report "Detect: a whole real gel in twelve clicks and keys, the samples sized, Ctrl+Z takes a lane back each"
    stop_all
fi
if [[ "$checks" == *" pcrgel "* ]]; then
    check_pcrgel
    report "Detect: the PCR gel's two ladders and every other lane in ten clicks and keys, sizes right, no band on a well, the edge or the label"
    stop_all
fi
if [[ "$checks" == *" lanes "* ]]; then
    check_lanes
    report "lanes: drawn, moved and removed by the mouse and Delete, undone and redone by keys, kept through Save and Data open"
    stop_all
fi
if [[ "$checks" == *" large "* ]]; then
    for size in "2560 1440" "3840 2160"; do
        read -r width height <<<"$size"
        check_large "$width" "$height"
        report "large screen ${width}x${height} maximized: lists and comment box whole, marks back after Data open"
        stop_all
        check_enlarge "$width" "$height"
        report "large screen ${width}x${height} enlarged by hand, then maximized: window grows, lists and comment box whole"
        stop_all
    done
fi

if [[ "$checks" == *" output "* ]]; then
    check_output
    [[ $? -eq 2 ]] || report "Output: a new sheet in the open Calc workbook, Calc started when closed, CSV without the module"
    stop_all
fi

if ((failures)); then
    rm -rf "$work/app"
    echo "$failures check(s) failed; screenshots kept under $work"
    exit 1
fi
rm -rf "$work/app"
[[ -n "${DESKTOP_CHECK_KEEP:-}" ]] && echo "screenshots kept under $work" || rm -rf "$work"
