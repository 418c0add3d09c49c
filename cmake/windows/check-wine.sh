#!/usr/bin/env bash
# Checks the Windows programs under Wine from end to end, against the Linux build: the same export,
# a load over a COM port (Wine's COM1 mapped to the Linux simulator's pseudo-terminal, at no pace
# and at the line's own pace with a silent and a slow station) and over the gateway, each read back
# by the Linux orvel-cli, the ports listed from the registry without opening them, a missing and a
# held port named, a profile in
# Big5, the PDF's text, the frame window on an X display, and the installer installing silently,
# its orvel-cli running, and its uninstaller removing it; the installed copy started from its
# Start-menu shortcut keeping its settings per user, an installation over it keeping them and the
# user's choices, an uninstall keeping them; a copy for one user; the portable zip.
# Called by scripts/windows with Wine's environment set.
#   check-wine.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/cmake/windows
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

# The ports as Windows lists them without opening any: Wine enters its mapped COM1 in the
# registry's SERIALCOMM (the device manager knows no Wine port).
ports_listed() {
    local listed
    listed=$(wcli ports | tr -d '\r')
    echo "$listed"
    grep -qx 'COM1' <<<"$listed" && wcli ports --json | grep -q '"device": "COM1"'
}
check "ports lists COM1 from the registry" ports_listed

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

# The windows as a keeper on Traditional Chinese Windows sees them, driven with the keyboard and
# the mouse; the screenshots stay in the build folder's wine-walk/. Its steps say passed or FAILED
# one by one. A walk that fails is walked once more, and a second failure fails the check; the first
# walk's pictures are kept in wine-walk-first/.
if ! "$root/cmake/windows/wine-walk.sh" "$win" "$linux" "$win/wine-walk" zh; then
    echo "the window walk found faults (see above and $win/wine-walk-first): walking it again"
    rm -rf "$win/wine-walk-first"
    mv "$win/wine-walk" "$win/wine-walk-first"
    if ! "$root/cmake/windows/wine-walk.sh" "$win" "$linux" "$win/wine-walk" zh; then
        echo "the window walk found faults twice (see above and $win/wine-walk)"
        failed=1
    fi
fi

# Runs the installer's uninstaller in FOLDER silently and waits until its programs are gone (it
# runs on as a copy of itself).
uninstall_from() {
    [ -f "$1/Uninstall.exe" ] || return 0
    wine "$1/Uninstall.exe" /S
    # The copy removes the programs, then the folder and the keys: it is waited for until it ends.
    if ! timeout 120 wineserver -w; then
        echo "the uninstaller did not end within 120 s"
        return 1
    fi
    [ ! -e "$1/orvel.exe" ] || { echo "the uninstaller left $1/orvel.exe"; return 1; }
}

installer() {
    local setup folder
    setup=$(ls "$win"/ORVEL-*-win64.exe | head -1)
    folder=$(winepath -u 'C:\Program Files\ORVEL')
    wine "$setup" /S || return 1
    [ -f "$folder/orvel.exe" ] && [ -f "$folder/platforms/qwindows.dll" ] || return 1
    wine "$folder/orvel-cli.exe" --version || return 1
    uninstall_from "$folder"
}
check "the installer installs, runs and uninstalls silently" installer

# --- the installed copy: where its settings live, an upgrade, an uninstall, the portable zip -------
# These steps run in order on one installation made for every user (Wine's user is an
# administrator, and Wine's Program Files is writable, as Program Files is to one "as
# administrator"); each says what it found.
program_files=$(winepath -u 'C:\Program Files\ORVEL')
start_menu_link=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\ORVEL.lnk')
user_folder=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')\\orvel")
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\ORVEL'

# How many uninstall entries name ORVEL, the machine's and the user's.
uninstall_entries() {
    local hive count=0
    for hive in HKLM HKCU; do
        wine reg query "$hive\\$uninstall_key" >/dev/null 2>&1 && count=$((count + 1))
    done
    echo "$count"
}

# Starts ORVEL as WHAT (a program or a shortcut, a Windows path) on an X display of its own, waits
# for its frame and closes it as a user would (WM_CLOSE), so that it writes its window's place into
# its settings file.
frame_opens_and_closes() {
    xvfb-run -a -s '-screen 0 1280x800x24' bash -c '
        wineserver -k || true
        wine start "$0" >/dev/null 2>&1
        shown=1
        for _ in $(seq 60); do
            if xdotool search --name "^ORVEL" >/dev/null; then
                shown=0
                break
            fi
            sleep 1
        done
        [ $shown = 0 ] || echo "no ORVEL window within 60 s"
        # Wine'"'"'s taskkill without /f asks the windows to close. The window goes before the
        # program has written its settings (a new file, then a rename), so the program is waited
        # for until it has ended: killed earlier it would leave no ORVEL.INI.
        wine taskkill /im orvel.exe >/dev/null 2>&1 || true
        if ! timeout 60 wineserver -w; then
            echo "ORVEL did not end within 60 s of being asked to close"
            shown=1
        fi
        wineserver -k || true
        exit $shown' "$1"
}

installed_shortcut_and_settings() {
    local setup target
    setup=$(ls "$win"/ORVEL-*-win64.exe | head -1)
    uninstall_from "$program_files" || return 1
    # Settings a copy from before the installer's marker left in its folder would be used.
    rm -f "$user_folder/ORVEL.INI" "$program_files/ORVEL.INI"
    wine "$setup" /S || return 1
    [ -f "$program_files/installed.ini" ] && [ ! -e "$program_files/bin" ] || return 1
    # The shortcut's target is the installed program, and it starts the frame.
    target=$(python3 "$here/lnk-target.py" "$start_menu_link" | head -1)
    echo "the Start-menu shortcut points at $target"
    [ "$target" = 'C:\Program Files\ORVEL\orvel.exe' ] && [ -f "$(winepath -u "$target")" ] || return 1
    frame_opens_and_closes 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\ORVEL.lnk' || return 1
    # Its settings are the user's, although Program Files could be written.
    ls -la "$user_folder" "$program_files"
    grep -q '^\[Window\]' "$user_folder/ORVEL.INI" && [ ! -e "$program_files/ORVEL.INI" ]
}
check "the Start-menu shortcut starts the installed frame, which keeps ORVEL.INI per user" installed_shortcut_and_settings

installed_upgrade() {
    local setup address desktop_link
    setup=$(ls "$win"/ORVEL-*-win64.exe | head -1)
    desktop_link=$(winepath -u 'C:\users\Public\Desktop\ORVEL.lnk')
    # A setting, and a transmission in the history, made with the installed copy.
    printf '[System]\r\nLanguage=zh_TW\r\n' >>"$user_folder/ORVEL.INI"
    cp "$user_folder/ORVEL.INI" "$top/settings-before"
    address=$(start_station --tcp 0)
    (cd "$tmp" && wine "$program_files/orvel-cli.exe" send "$example" --tcp "$address" \
        --settings "$tmp/ORVEL.INI") || return 1
    cp "$user_folder/history.jsonl" "$top/history-before" || return 1
    # The desktop shortcut declined at the first installation stays declined.
    wine reg add 'HKLM\Software\ORVEL' /v DesktopShortcut /t REG_DWORD /d 0 /f >/dev/null
    rm -f "$desktop_link"
    wine "$setup" /S || return 1
    cmp "$top/settings-before" "$user_folder/ORVEL.INI" || return 1
    cmp "$top/history-before" "$user_folder/history.jsonl" || return 1
    echo "uninstall entries: $(uninstall_entries)"
    [ "$(uninstall_entries)" = 1 ] && [ -f "$program_files/orvel.exe" ] || return 1
    [ ! -e "$desktop_link" ] && wine reg query 'HKLM\Software\ORVEL' /v DesktopShortcut | grep -q 0x0
}
check "installing again updates in place: settings, history and choices kept, one entry" installed_upgrade

installed_uninstall() {
    uninstall_from "$program_files" || return 1
    cmp "$top/settings-before" "$user_folder/ORVEL.INI" || return 1
    cmp "$top/history-before" "$user_folder/history.jsonl" || return 1
    ls -la "$program_files" "$start_menu_link" 2>&1
    echo "uninstall entries: $(uninstall_entries)"
    [ ! -e "$program_files" ] && [ ! -e "$start_menu_link" ] && [ "$(uninstall_entries)" = 0 ] ||
        return 1
    # No key of its own is left, empty or not.
    ! wine reg query 'HKLM\Software\ORVEL' >/dev/null 2>&1 &&
        ! wine reg query 'HKLM\Software\Classes\ORVEL.Profile' >/dev/null 2>&1
}
check "uninstalling keeps the settings and the history and leaves no keys" installed_uninstall

# A copy for one user (as a person without administrator rights gets): the local programs folder,
# the user's keys, the user's PATH, removed again.
per_user_install() {
    local setup folder
    setup=$(ls "$win"/ORVEL-*-win64.exe | head -1)
    folder=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')\\Programs\\ORVEL")
    wine "$setup" /S /CURRENTUSER || return 1
    [ -f "$folder/orvel-cli.exe" ] && [ -f "$folder/installed.ini" ] || return 1
    wine reg query "HKCU\\$uninstall_key" /v InstallLocation || return 1
    # The PATH choice, remembered and followed by an update.
    wine reg add 'HKCU\Software\ORVEL' /v AddToPath /t REG_DWORD /d 1 /f >/dev/null
    wine "$setup" /S /CURRENTUSER || return 1
    wine reg query 'HKCU\Environment' /v Path | grep -i 'Programs\\ORVEL' || return 1
    uninstall_from "$folder" || return 1
    ! wine reg query 'HKCU\Environment' /v Path 2>/dev/null | grep -qi 'Programs\\ORVEL' &&
        [ ! -e "$folder" ] && [ "$(uninstall_entries)" = 0 ] &&
        ! wine reg query 'HKCU\Software\ORVEL' >/dev/null 2>&1
}
check "a copy installed for one user goes to its own folder and PATH, and leaves again" per_user_install

# The portable zip: the same programs in a folder of their own, no installer's marker, and
# ORVEL.INI beside the programs.
portable_zip() {
    local zip folder
    zip=$(ls "$win"/ORVEL-*-win64-portable.zip | head -1)
    unzip -q "$zip" -d "$top/usb" || return 1
    folder=$(ls -d "$top/usb"/ORVEL-*-portable)
    [ -f "$folder/orvel.exe" ] && [ -f "$folder/platforms/qwindows.dll" ] || return 1
    [ ! -e "$folder/installed.ini" ] && [ ! -e "$folder/Uninstall.exe" ] || return 1
    frame_opens_and_closes "$(winepath -w "$folder/orvel.exe")" || return 1
    ls -la "$folder"
    grep -q '^\[Window\]' "$folder/ORVEL.INI"
}
check "the portable zip keeps ORVEL.INI beside its programs" portable_zip
exit $failed
