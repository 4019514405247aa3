#!/usr/bin/env bash
# Files one report with the built program as a pilot would: under a real X server, typing and
# clicking with xdotool, then checks the report file, the real X clipboard and the mail URL that a
# registered mail handler received.
# Usage: file_a_report.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program="$(realpath "$1")"
screenshot_dir="${2:-}"

work="$(mktemp -d /tmp/pimalorvesta-e2e.XXXXXX)"
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- what the program printed:" >&2
        tail -n 60 "$work/program.log" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -window root "/tmp/pimalorvesta-e2e-failure.png" 2>/dev/null &&
            echo "screen at failure: /tmp/pimalorvesta-e2e-failure.png" >&2
    fi
    exit 1
}

# --- a private X server --------------------------------------------------------------------------
for number in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no X server could be started"

# --- a mail handler that writes down the URL it is given ------------------------------------------
# shellcheck source=tests/e2e/desktop_helpers.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/desktop_helpers.sh"
register_mail_handler "$work"

# --- helpers for driving the windows --------------------------------------------------------------
# True, printing its id, when a visible window's title is exactly $1.
window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

# Waits for a visible window whose title is exactly $1 and prints its id.
wait_for_window() { wait_until "no window titled '$1' appeared" 10 window_titled "$1"; }

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Replaces the text of the field at client position x y of window $1 with $4.
type_into() {
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a BackSpace
    [ -z "$4" ] || xdotool type --delay 5 -- "$4"
}

# Exit brings back the main window, whose Quit must end the program with status 0. $1: the report
# window, $2: what the session did, for the failure message.
exit_and_quit() {
    click "$1" 548 452                            # Exit
    wait_until "Exit did not close the report window $2" 10 window_is_gone "$1"
    local main_again
    main_again="$(wait_for_window Pimalorvesta)"
    click "$main_again" 748 552                   # Quit
    wait_until "Quit did not end the program $2" 5 program_ended
    local status=0
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status $2"
    program_pid=""
}

shot() { [ -z "$screenshot_dir" ] || import -window "$1" "$screenshot_dir/$2"; }

# --- the pilot's session --------------------------------------------------------------------------
mkdir "$work/pilot"
cd "$work/pilot"
QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

main="$(wait_for_window Pimalorvesta)"
focus_window "$main"
shot "$main" main-window-new-pilot.png

# The New Pilot panel lies at 232,192 of the main window; its fields are 24 pixels high.
type_into "$main" 330 236 "Ada Lovelace"      # NPEdit1 at 8,32
type_into "$main" 300 276 "ADA1"              # NPEdit2 at 8,72
type_into "$main" 268 316 "4711"              # NPEdit3 at 8,112
type_into "$main" 300 356 "ada@pilots.example" # NPEdit4 at 8,152
type_into "$main" 300 404 "reports+qva@kormira-airways.example" # NPEdit5 at 8,200
click "$main" 492 224                         # Save at 216,16 in the panel
printf '%s\r\n' "Ada Lovelace" "ADA1" "4711" "ada@pilots.example" "reports+qva@kormira-airways.example" \
    >"$work/expected-profile"
wait_until "pilot.dat does not hold the profile entered" 10 file_holds pilot.dat "$work/expected-profile"

click "$main" 748 504                         # New Report
wait_until "the main window did not give way to the report window" 10 window_is_gone "$main"
report="$(wait_for_window Pimalorvesta)"
focus_window "$report"

type_into "$report" 300 12 "Kormira Inland Post"  # Airlinebox
type_into "$report" 150 44 "0050"                 # Edit1
type_into "$report" 300 108 "Boeing 737-800"      # AircraftBox
type_into "$report" 300 140 "Kormira Central"     # Edit3
type_into "$report" 300 172 "Port Ilsa"           # Edit4
type_into "$report" 250 220 "KMC DCT PIL"         # Memo1
type_into "$report" 140 268 "450"                 # Edit5
type_into "$report" 140 292 "31000"               # Edit6
type_into "$report" 140 316 "1200"                # Edit7
type_into "$report" 250 400 "Smooth flight & no delays" # Memo2

# Departure 10:30 and arrival 12:45 with the arrow controls: the up arrow raises the shown value.
for _ in $(seq 1 10); do click "$report" 584 116; done   # DThour_Scrollbar up
for _ in $(seq 1 30); do click "$report" 608 116; done   # DTmin_Scrollbar up
for _ in $(seq 1 12); do click "$report" 584 172; done   # AThour_ScrollBar up
for _ in $(seq 1 45); do click "$report" 608 172; done   # ATmin_ScrollBar up
shot "$report" report-window.png

before="$(visible_windows)"
click "$report" 400 308                           # Send to
save_title="$(answer_next_dialog "$before" "save dialog")"
[ "$save_title" = "Save Report" ] || fail "expected the save dialog, saw '$save_title'"
# Each dialog closes before the next opens, so every new window counts against the same list.
answer_next_dialog "$before" "saved message" >/dev/null
answer_next_dialog "$before" "paste message" >/dev/null

wait_until "the mail handler was not called" 10 test -s "$work/mail-url"

report_file="$(ls REP*)"
[[ "$report_file" =~ ^REP[0-9]{5}\.QVP$ ]] || fail "unexpected report file name '$report_file'"
# The report window's caption now carries the saved name.
report="$(wait_for_window "${report_file//./\\.}")"

rule="$(printf -- '-%.0s' $(seq 1 66))"
today="$(date +%Y/%-m/%-d)"
body() { # $1 $2: lines 2 and 3, $3: member-number label
    printf '%s\r\n' "$rule" "$1" "$2" "$rule" \
        "Flight  : 0050" "Report #: $report_file" "Date    : $today" "Name    : Ada Lovelace" \
        "Callsign: ADA1" "$3" "EMail   : ada@pilots.example" "# Aboard: 1" "VFR/IFR : IFR" \
        "Aircraft: Boeing 737-800" "Depart. : Kormira Central" "Destin. : Port Ilsa" "Dep.time: 10:30" \
        "Enroute : 02:15" "Fuel    : 1200" "Route1  : KMC DCT PIL" "Route2  : N.A." "Speed   : 450" \
        "Altitude: 31000" "Remark 1: Smooth flight & no delays" "$rule"
}
body "Kormira Inland Post" "Virtual Airline Fligh Report" "Qva#      4711" >"$work/expected-file"
body "   Kormira Inland Post" "   Virtual Airline Flight Report" "QVA#    : 4711" >"$work/expected-clipboard"

cmp "$work/expected-file" "$report_file" || fail "report file differs: $(diff <(cat -A "$work/expected-file") <(cat -A "$report_file"))"
xclip -o -selection clipboard >"$work/clipboard"
cmp "$work/expected-clipboard" "$work/clipboard" ||
    fail "clipboard differs: $(diff <(cat -A "$work/expected-clipboard") <(cat -A "$work/clipboard"))"

expected_url="mailto:reports%2Bqva@kormira-airways.example?Subject=Flight%20Report%20$report_file&body="
[ "$(cat "$work/mail-url")" = "$expected_url" ] || fail "mail URL: $(cat "$work/mail-url")"

grep -qx 'Boeing 737-800' <(tr -d '\r' <planes.dat) || fail "planes.dat did not learn the aircraft"
grep -qx 'Kormira Inland Post' <(tr -d '\r' <airline.dat) || fail "airline.dat did not learn the airline"

exit_and_quit "$report" "after filing the report"

# --- a desktop where no program takes mailto URLs -------------------------------------------------
# xdg-open then ends with status 3; the pilot must be told, and the report is still saved and copied.
mkdir -p "$work/no-mail/data" "$work/no-mail/config" "$work/pilot2"
cd "$work/pilot2"
printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nreports@kormira-airways.example\r\n' >pilot.dat
rm -f "$work/mail-url"
XDG_DATA_HOME="$work/no-mail/data" XDG_CONFIG_HOME="$work/no-mail/config" XDG_DATA_DIRS="$work/no-mail/data" \
    BROWSER=false QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

main="$(wait_for_window Pimalorvesta)"
focus_window "$main"
click "$main" 748 504                         # New Report
wait_until "the main window did not give way to the report window" 10 window_is_gone "$main"
report="$(wait_for_window Pimalorvesta)"
focus_window "$report"
type_into "$report" 300 108 "Dash 8-300"      # AircraftBox

before="$(visible_windows)"
click "$report" 400 308                           # Send to
save_title="$(answer_next_dialog "$before" "save dialog")"
[ "$save_title" = "Save Report" ] || fail "expected the save dialog, saw '$save_title'"
answer_next_dialog "$before" "saved message" >/dev/null
answer_next_dialog "$before" "paste message" >/dev/null
warning_title="$(answer_next_dialog "$before" "no-mail-program message")"
[ "$warning_title" = "pimalorvesta" ] || fail "expected the program's message, saw '$warning_title'"
[ ! -e "$work/mail-url" ] || fail "a mail handler was called although none is registered"

report_file="$(ls REP*)"
[[ "$report_file" =~ ^REP[0-9]{5}\.TXT$ ]] || fail "unexpected report file name '$report_file'"
xclip -o -selection clipboard | tr -d '\r' | grep -qx "Report #: $report_file" ||
    fail "the clipboard does not hold the report"

report="$(wait_for_window "${report_file//./\\.}")"
exit_and_quit "$report" "after the failed hand-off"

echo "end-to-end: 2 passed, 0 failed"
