#!/usr/bin/env bash
# Walks the Windows program under Wine as a keeper on Traditional Chinese Windows does, with the
# keyboard and the mouse through xdotool on a display of its own: the frame with the year plan, the
# alarm tables, the options, the port chooser, the transmit window sending over COM1 to the Linux
# simulator (read back by the Linux orvel-cli), the print preview and the PDF. Every step keeps a
# screenshot in OUT; a step whose window does not come up fails, and the others still run.
#   wine-walk.sh WINDOWS_BUILD LINUX_BUILD OUT [zh|en]
# Wine's environment (WINEPREFIX, WINEPATH, ...) is set by the caller, as for the Wine tests.
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
lang=${4:-zh}
# The pictures of an earlier walk go: a "missing-" picture left from then reads as today's fault.
rm -f "$out/$lang"-*.png
root=$(cd "$(dirname "$0")/../.." && pwd)
top=$(mktemp -d)
work="$top/鐘站 資料"
mkdir -p "$work"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$top"
}
trap cleanup EXIT

# Wine takes the Windows locale from the environment: Traditional Chinese (code page 950) or
# English (United States).
if [ "$lang" = zh ]; then
    export LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 ORVEL_LANG=zh_TW
else
    export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 ORVEL_LANG=en
fi
export DISPLAY=${ORVEL_WINE_DISPLAY:-:93}
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

lcli=$linux/src/cli/orvel-cli
example="$work/學校 2027.xml"
cp "$root/docs/example/school-2027.xml" "$example"
cp "$root/docs/example/school-2027.xml" "$work/B.XML"
# The example's settings without a remembered port, so the port chooser comes up; the frame fills
# the screen so that every picture has the same layout.
settings="$work/ORVEL.INI"
sed 's/^ComNumber=1/ComNumber=0/' "$root/docs/example/ORVEL.INI" >"$settings"
printf '[Window]\r\nLeft=0\r\nTop=0\r\nWidth=1280\r\nHeight=770\r\n' >>"$settings"
export ORVEL_SETTINGS=$settings

# The simulator's pseudo-terminal as COM1; Wine reads its ports when its server starts.
frames="$top/frames.log"
: >"$frames"
coproc STATION { exec "$linux/src/station/orvel-station" --stations 1,2,3 --no-pacing --log "$frames"; }
pids+=("$STATION_PID")
read -r device <&"${STATION[0]}"
# The mapping first, then a new server: Wine maps its COM ports when its server starts, and a
# server that started before the mapping gives COM1 its default device (a ttyS with no UART here,
# which refuses every serial request).
wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$device" /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true

failed=0
step() { # name, then the command: said passed or FAILED, the others still run
    local name=$1
    shift
    if "$@" >"$top/step.out" 2>&1; then
        echo "passed: window walk: $name"
    else
        echo "FAILED: window walk: $name"
        sed 's/^/    /' "$top/step.out" | tail -10
        failed=1
    fi
}
# Waits until a window whose title matches is active, then a little for it to paint.
wait_active() {
    for _ in $(seq "${2:-150}"); do
        if xdotool getactivewindow getwindowname 2>/dev/null | grep -qE -- "$1"; then
            sleep 1
            return 0
        fi
        sleep 0.2
    done
    echo "no window \"$1\" came up; the active one is \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
    shot "missing-$(echo "$1" | tr -c 'a-zA-Z0-9' _)"
    return 1
}
# Under Wine with openbox a closed file dialog leaves no window active (Windows gives the focus
# back to the dialog's owner): the frame is given it again.
focus_frame() {
    xdotool search --name "^ORVEL - " windowactivate --sync 2>/dev/null || true
    wait_active "${1:-ORVEL}"
}
keys() { xdotool key --delay 150 "$@"; sleep 0.6; }
typetext() { xdotool type --delay 60 "$1"; sleep 0.4; }
shot() { import -window root "$out/$lang-$1.png"; }
# Clicks at a place of the active window, counted from its right or bottom edge when negative.
click_in() {
    local wid x=$1 y=$2
    wid=$(xdotool getactivewindow)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$x" -lt 0 ] && x=$((WIDTH + x))
    [ "$y" -lt 0 ] && y=$((HEIGHT + y))
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    sleep 1
}

start_frame() {
    (cd "$work" && exec wine "$win/src/app/orvel.exe" "$example" >/dev/null 2>&1) &
    pids+=($!)
    wait_active "ORVEL" 300 && wait_active "學校 2027"
    shot frame
}
step "the frame shows the year plan of a profile" start_frame

alarm_tables() {
    # The frame fills the screen from its top left corner, so the profile window's tabs are at
    # fixed places: 每日定時 is the second.
    xdotool mousemove 115 61 click 1
    sleep 1.5
    shot alarms
    xdotool mousemove 35 61 click 1
    sleep 1
}
step "the alarm tables" alarm_tables

options() {
    keys alt+t Return
    wait_active "設定|Options"
    shot options
    keys ctrl+Tab
    shot options-stations
    # 取消, at the dialog's bottom right.
    click_in -45 -22
    wait_active "ORVEL"
}
step "工具 > 選項 shows its pages" options

transmit() {
    keys F9
    # No port is remembered: the chooser lists the ports and COM1 is chosen.
    wait_active "選擇串列通訊埠|Serial Port"
    shot port-chooser
    # The keyboard, as a keeper without a mouse does: the first port listed is COM1.
    keys Home Return
    wait_active "傳輸|Transmit"
    shot transmit-ready
    # 傳輸 is the first button at the window's bottom left.
    click_in 45 -20
    # The pre-send check may ask first (a new profile's night chimes): 仍要傳輸 is its default.
    sleep 3
    if xdotool getactivewindow getwindowname | grep -qE "ORVEL$"; then
        shot send-question
        keys Return
    fi
    # The run is over when the frames the stations receive have stopped for five seconds.
    local size=-1 still=0
    for _ in $(seq 120); do
        sleep 1
        if [ "$(stat -c %s "$frames")" = "$size" ] && [ "$size" -gt 0 ]; then
            still=$((still + 1))
            [ "$still" -ge 5 ] && break
        else
            still=0
            size=$(stat -c %s "$frames")
        fi
    done
    shot transmit
    # 結束, the third button.
    click_in 205 -20
    wait_active "ORVEL"
    # The stations hold what the window sent, as the Linux build reads them.
    ORVEL_SETTINGS=$settings "$lcli" verify "$example" --port "$device"
}
step "傳輸 over COM1 loads the stations" transmit

print_preview() {
    focus_frame
    keys ctrl+p
    wait_active "預覽|[Pp]review"
    shot print-preview
    keys Escape
    wait_active "ORVEL"
}
step "列印 shows the print preview" print_preview

pdf() {
    focus_frame
    # xdotool types no Chinese, so the PDF goes to a folder whose name it can type.
    local pdf="$top/plan.pdf"
    # 匯出 PDF... is the second item from the end of 檔案.
    keys alt+f Up Up Return
    wait_active "PDF"
    # The name proposed is replaced: Wine's dialog, as Windows' older ones, takes no Ctrl+A in its
    # name box, so the name is selected from its end to its start.
    keys End shift+Home
    typetext "$(winepath -w "$pdf")"
    keys Return
    # Written whole once its size has held for two seconds.
    local size=-1 still=0
    for _ in $(seq 60); do
        sleep 1
        if [ -s "$pdf" ] && [ "$(stat -c %s "$pdf")" = "$size" ]; then
            still=$((still + 1))
            [ "$still" -ge 2 ] && break
        else
            still=0
            size=$(stat -c %s "$pdf" 2>/dev/null || echo -1)
        fi
    done
    shot pdf-saved
    # Read whole before it is searched: grep -q leaving a pipe early fails it under pipefail.
    pdftotext "$pdf" "$top/plan.txt"
    tr -d ' ' <"$top/plan.txt" >"$top/plan-words.txt"
    grep -q 2027 "$top/plan-words.txt"
}
step "匯出 PDF writes the plan" pdf

# A name typed without a suffix is saved with .xml (Windows' dialog would otherwise write the name
# as typed, or add what the filter's pattern says), and 開啟舊檔 lists a profile whose suffix is in
# capitals: its picture shows B.XML beside the saved abc.xml.
save_as_and_open() {
    focus_frame
    # 另存新檔 is the seventh item from the end of 檔案.
    keys alt+f Up Up Up Up Up Up Up Return
    wait_active "另存新檔|Save As"
    keys End shift+Home
    typetext abc
    keys Return
    # The name as saved: xdotool has been seen to type "abc" twice into Wine's name box, so any
    # name ending in abc counts; what matters is the one suffix the program adds.
    local saved=
    for _ in $(seq 20); do
        saved=$(cd "$work" && ls -- *abc* 2>/dev/null | head -1)
        [ -n "$saved" ] && break
        sleep 0.5
    done
    ls "$work"
    case $saved in
    *abc.xml) ;;
    *) return 1 ;;
    esac
    focus_frame "ORVEL - \\[.*abc\\]"
    keys ctrl+o
    wait_active "開啟舊檔|Open"
    shot open-dialog
    keys Escape
    focus_frame
}
step "另存新檔 abc writes abc.xml, and 開啟舊檔 lists B.XML" save_as_and_open

exit $failed
