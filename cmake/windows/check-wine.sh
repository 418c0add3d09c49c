#!/usr/bin/env bash
# Checks the Windows programs under Wine from end to end, against the Linux build: the same export,
# a load over a COM port (Wine's COM1 mapped to the Linux simulator's pseudo-terminal, at no pace
# and at the line's own pace with a silent and a slow station) and over the gateway, each read back by the Linux orvel-cli, a missing and a held port named, a profile in
# Big5, the PDF's text, the frame window on an X display, and the installer installing silently,
# its orvel-cli running, and its uninstaller removing it.
# Called by scripts/windows with Wine's environment set.
#   check-wine.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
top=$(mktemp -d)
# Chinese and spaces in every path the programs are given: the profile, the settings, the folder
# they write DATA.LOG and the PDF in.
tmp="$top/鐘站 設定"
mkdir -p "$tmp"
# The simulators' process ids, one a line: start_station runs in a command substitution's subshell,
# so a shell variable would never reach the cleanup.
sims="$top/simulators"
: >"$sims"
cleanup() {
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$sims"
    rm -rf "$top"
}
trap cleanup EXIT
wcli() { wine "$win/src/cli/orvel-cli.exe" "$@"; }
lcli=$linux/src/cli/orvel-cli
station=$linux/src/station/orvel-station
example="$tmp/學校 2027.xml"
cp "$root/docs/example/school-2027.xml" "$example"
cp "$root/docs/example/ORVEL.INI" "$tmp/ORVEL.INI"
failed=0
check() { # name, then the command; a failing check is said and the others still run
    local name=$1
    shift
    if "$@" >"$tmp/out" 2>&1; then
        echo "passed: $name"
    else
        echo "FAILED: $name"
        sed 's/^/    /' "$tmp/out" | tail -15
        failed=1
    fi
}

same_export() { diff <(wcli export "$example" | tr -d '\r') <("$lcli" export "$example"); }
check "export equals the Linux build's" same_export

# A simulator of three stations; prints its device or address first.
start_station() {
    : >"$tmp/station.out"
    "$station" --stations 1,2,3 --no-pacing "$@" >"$tmp/station.out" 2>&1 &
    echo $! >>"$sims"
    for _ in $(seq 50); do
        [ -s "$tmp/station.out" ] && break
        sleep 0.1
    done
    head -1 "$tmp/station.out"
}

serial_load() {
    local device
    device=$(start_station)
    wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$device" /f >/dev/null
    wineserver -k || true # the port mapping is read when Wine starts
    (cd "$tmp" && wcli send "$example" --port COM1 --settings "$tmp/ORVEL.INI")
    "$lcli" verify "$example" --port "$device" --settings "$tmp/ORVEL.INI"
}
check "send --port COM1, verified from Linux" serial_load

# COM1 as a real line: the simulator answers at the line's pace (no --no-pacing), station 2 is
# switched off and station 3 answers after 600 ms. send, then verify, over COM1 say the same of
# every station and end with the same code as the Linux build does over a simulator of its own:
# a read that ends by its time-out is no failed port.
start_paced_station() { # a name for its output; prints the device
    local out="$tmp/paced-$1.out"
    "$station" --stations 1,2,3 --silent 2 --delay 3:600 >"$out" 2>&1 &
    echo $! >>"$sims"
    for _ in $(seq 50); do
        [ -s "$out" ] && break
        sleep 0.1
    done
    head -1 "$out"
}
paced_verdicts() { # the command; prints its verdicts without their times, and its exit code
    local code=0
    (cd "$tmp" && "$@") >"$tmp/verdicts" 2>/dev/null || code=$?
    # The notes on the transmission history name each build's own record (its time and port).
    tr -d '\r' <"$tmp/verdicts" | sed -E 's/^\[[0-9:]+\] //' | grep -v '存有傳輸歷史' || true
    echo "exit $code"
}
serial_paced() {
    local device linux_device
    device=$(start_paced_station wine)
    linux_device=$(start_paced_station linux)
    wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$device" /f >/dev/null
    wineserver -k || true
    for command in send verify; do
        paced_verdicts wcli "$command" "$example" --port COM1 --stations 1,2,3 \
            --settings "$tmp/ORVEL.INI" >"$tmp/wine-$command"
        paced_verdicts "$lcli" "$command" "$example" --port "$linux_device" --stations 1,2,3 \
            --settings "$tmp/ORVEL.INI" >"$tmp/linux-$command"
        echo "$command under Wine:"
        cat "$tmp/wine-$command"
        diff "$tmp/linux-$command" "$tmp/wine-$command" || return 1
    done
    # Loaded and checked: 1 and 3 answered, 2 did not (the Linux build's own verdicts).
    grep -q '^exit 1$' "$tmp/wine-verify" && [ "$(grep -c '與計劃檔相同' "$tmp/wine-verify")" = 2 ]
}
check "paced COM1 with a silent and a slow station: the Linux verdicts" serial_paced

# A port that does not exist is named.
missing_port() {
    local said
    said=$(cd "$tmp" && wcli send "$example" --port COM77 --settings "$tmp/ORVEL.INI" 2>&1) && return 1
    echo "$said"
    grep -q '找不到通訊埠 COM77' <<<"$said"
}
check "a missing port is named" missing_port

# A port held by another program is named as such. Wine lets any number of programs open a COM
# port, so the held port here is one Wine refuses to open as a file (a folder stands for its
# device): Windows refuses a port that another program holds with the same "access denied".
held_port() {
    local said sent=0
    mkdir -p "$top/held"
    wine reg add 'HKLM\Software\Wine\Ports' /v COM9 /d "$top/held" /f >/dev/null
    wineserver -k || true
    said=$(cd "$tmp" && wcli send "$example" --port COM9 --settings "$tmp/ORVEL.INI" 2>&1) || sent=$?
    # The prefix keeps no port of this check's.
    wine reg delete 'HKLM\Software\Wine\Ports' /v COM9 /f >/dev/null
    rm -f "$WINEPREFIX/dosdevices/com9"
    echo "$said"
    [ "$sent" -ne 0 ] && grep -q '通訊埠 COM9 正被其他程式使用' <<<"$said"
}
check "a port held by another program is named" held_port

tcp_load() {
    local address
    address=$(start_station --tcp 0)
    (cd "$tmp" && wcli send "$example" --tcp "$address" --settings "$tmp/ORVEL.INI")
    "$lcli" verify "$example" --tcp "$address" --settings "$tmp/ORVEL.INI"
}
check "send --tcp, verified from Linux" tcp_load

big5_profile() {
    sed 's/encoding="UTF-8"/encoding="Big5"/' "$example" | iconv -f UTF-8 -t BIG5 >"$tmp/big5.xml"
    diff <(wcli stats "$tmp/big5.xml" | tr -d '\r') <("$lcli" stats "$example")
}
check "a profile in Big5 reads as on Linux" big5_profile

pdf_text() {
    wcli pdf "$example" "$tmp/plan.pdf"
    pdftotext "$tmp/plan.pdf" - | tr -d ' ' >"$tmp/plan.txt"
    grep -q 2027 "$tmp/plan.txt" && grep -q '上課' "$tmp/plan.txt"
}
check "orvel-cli pdf draws its text" pdf_text

# orvel.exe shows the profile with a Chinese name in its frame, on an X display where Wine draws
# Qt's windows platform. Wine's display is its server's: a server of the display's own is started
# and waited for.
frame_window() {
    ORVEL_SETTINGS="$tmp/ORVEL.INI" xvfb-run -a -s '-screen 0 1280x800x24' bash -c '
        wineserver -k || true
        wine "$0" "$1" >/dev/null 2>&1 &
        shown=1
        for _ in $(seq 60); do
            if xdotool search --name "^ORVEL - \\[學校 2027\\]" >/dev/null; then
                shown=0
                break
            fi
            sleep 1
        done
        kill $!
        wineserver -w
        exit $shown' "$win/src/app/orvel.exe" "$example"
}
check "orvel.exe shows a profile in its frame" frame_window

installer() {
    local setup folder
    setup=$(ls "$win"/ORVEL-*-win64.exe | head -1)
    folder=$(winepath -u 'C:\Program Files\ORVEL')
    wine "$setup" /S
    [ -f "$folder/orvel.exe" ] && [ -f "$folder/platforms/qwindows.dll" ]
    wine "$folder/orvel-cli.exe" --version
    wine "$folder/Uninstall.exe" /S
    # The uninstaller runs on as a copy of itself: wait until the folder is gone.
    for _ in $(seq 60); do
        [ -e "$folder/orvel.exe" ] || break
        sleep 1
    done
    [ ! -e "$folder/orvel.exe" ]
}
check "the installer installs, runs and uninstalls silently" installer
exit $failed
