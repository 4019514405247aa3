#!/usr/bin/env bash
# Files one report with the Windows program under Wine, as a pilot would: on a private X server,
# typing and clicking with xdotool and answering the real dialogs, then checks pilot.dat, the report
# file, the mail URL that a registered mail handler received and the Windows clipboard byte for byte,
# and copies the report again from the logbook. The pilot's folder is named in Cyrillic.
# Usage: windows_file_a_report.sh PIMALORVESTA.EXE PRINT_CLIPBOARD.EXE [SCREENSHOT_DIR]
set -euo pipefail

program="$(realpath "$1")"
print_clipboard="$(realpath "$2")"
screenshot_dir="${3:-}"
[ -z "$screenshot_dir" ] || screenshot_dir="$(realpath "$screenshot_dir")"
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -window root "/tmp/pimalorvesta-windows-e2e-failure.png" 2>/dev/null &&
            echo "screen at failure: /tmp/pimalorvesta-windows-e2e-failure.png" >&2
    fi
    exit 1
}

# --- a mail handler that writes down the URL it is given; Wine hands mailto URLs to xdg-open -------
# shellcheck source=tests/e2e/desktop_helpers.sh
source "$here/desktop_helpers.sh"
mail_dir="$(mktemp -d /tmp/pimalorvesta-windows-mail.XXXXXX)"
register_mail_handler "$mail_dir"

# --- a private X server and Wine prefix -----------------------------------------------------------
# shellcheck source=tests/win32/wine_session.sh
source "$here/../win32/wine_session.sh"
trap 'end_wine_session; rm -rf "$mail_dir"' EXIT

# --- helpers for driving the windows --------------------------------------------------------------
# True, printing its id, when a visible window's title is exactly $1 and its client size $2 (WxH).
window_titled() {
    local id size
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
        size="$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/ *Geometry: //p')"
        if [ "$size" = "$2" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits for a visible window whose title is exactly $1 and of client size $2 (WxH), prints its id.
wait_for_window() { wait_until "no window titled '$1' of $2 pixels appeared" 15 window_titled "$1" "$2"; }

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Replaces the text of the field at client position x y of window $1 with $4.
type_into() {
    click "$1" "$2" "$3"
    # Win32 edit controls know no Ctrl+A: select from the start to the end instead.
    xdotool key --clearmodifiers ctrl+Home ctrl+shift+End BackSpace
    [ -z "$4" ] || xdotool type --delay 5 -- "$4"
}

shot() { [ -z "$screenshot_dir" ] || import -window "$1" "$screenshot_dir/$2"; }

# --- the pilot's session --------------------------------------------------------------------------
# A folder whose name the ANSI code page of a Western Windows cannot spell, as a user's documents
# folder may be called: the program must see and write its files all the same.
mkdir "$wine_work/Пилот Мира"
cd "$wine_work/Пилот Мира"
"$WINE" "$program" >"$wine_work/program.log" 2>&1 &
program_pid=$!

main="$(wait_for_window Pimalorvesta 799x600)"
focus_window "$main"
shot "$main" windows-main-window.png

# The New Pilot panel lies at 232,192 of the main window; its fields are 24 pixels high.
type_into "$main" 330 236 "Ada Lovelace"       # NPEdit1 at 8,32
type_into "$main" 300 276 "ADA1"               # NPEdit2 at 8,72
type_into "$main" 268 316 "4711"               # NPEdit3 at 8,112
type_into "$main" 300 356 "ada@pilots.example" # NPEdit4 at 8,152
type_into "$main" 300 404 "reports+qva@kormira-airways.example" # NPEdit5 at 8,200
click "$main" 492 224                          # Save at 216,16 in the panel
printf '%s\r\n' "Ada Lovelace" "ADA1" "4711" "ada@pilots.example" "reports+qva@kormira-airways.example" \
    >"$wine_work/expected-profile"
wait_until "pilot.dat does not hold the profile entered" 10 file_holds pilot.dat "$wine_work/expected-profile"

click "$main" 748 504                          # New Report
wait_until "the main window did not give way to the report window" 10 window_is_gone "$main"
report="$(wait_for_window Pimalorvesta 736x479)"
focus_window "$report"

type_into "$report" 300 12 "Kormira Inland Post" # Airlinebox
type_into "$report" 150 44 "0050"                # Edit1
type_into "$report" 300 108 "Boeing 737-800"     # AircraftBox
type_into "$report" 300 140 "Kormira Central"    # Edit3
type_into "$report" 300 172 "Port Ilsa"          # Edit4
type_into "$report" 250 220 "KMC DCT PIL"        # Memo1
type_into "$report" 140 268 "450"                # Edit5
type_into "$report" 140 292 "31000"              # Edit6
type_into "$report" 140 316 "1200"               # Edit7
type_into "$report" 250 400 "Smooth flight & no delays" # Memo2

# The arrow controls: a click 4 pixels from the top of a 17 x 25 bar is its up arrow, 4 pixels from
# the bottom its down arrow.
for _ in $(seq 1 2); do click "$report" 152 68; done    # NO_Scrollbar up: 3 aboard
for _ in $(seq 1 14); do click "$report" 584 132; done  # DThour_Scrollbar down: 10 (from 00 via 23)
for _ in $(seq 1 30); do click "$report" 608 116; done  # DTmin_Scrollbar up: 30
for _ in $(seq 1 12); do click "$report" 584 172; done  # AThour_ScrollBar up: 12
for _ in $(seq 1 45); do click "$report" 608 172; done  # ATmin_ScrollBar up: 45
click "$report" 584 228                                 # TZ_scrollbar up: +1
shot "$report" windows-report-window.png

before="$(visible_windows)"
click "$report" 400 308                        # Send to
save_title="$(answer_next_dialog "$before" "save dialog")"
[ "$save_title" = "Save Report" ] || fail "expected the save dialog, saw '$save_title'"
answer_next_dialog "$before" "saved message" >/dev/null
answer_next_dialog "$before" "paste message" >/dev/null

wait_until "the mail handler was not called" 15 test -s "$mail_dir/mail-url"

report_file="$(ls REP*)"
[[ "$report_file" =~ ^REP[0-9]{5}\.QVP$ ]] || fail "unexpected report file name '$report_file'"
report="$(wait_for_window "${report_file//./\\.}" 736x479)"

rule="$(printf -- '-%.0s' $(seq 1 66))"
today="$(date +%Y/%-m/%-d)"
body() { # $1 $2: lines 2 and 3, $3: member-number label
    printf '%s\r\n' "$rule" "$1" "$2" "$rule" \
        "Flight  : 0050" "Report #: $report_file" "Date    : $today" "Name    : Ada Lovelace" \
        "Callsign: ADA1" "$3" "EMail   : ada@pilots.example" "# Aboard: 3" "VFR/IFR : IFR" \
        "Aircraft: Boeing 737-800" "Depart. : Kormira Central" "Destin. : Port Ilsa" "Dep.time: 10:30" \
        "Enroute : 01:15" "Fuel    : 1200" "Route1  : KMC DCT PIL" "Route2  : N.A." "Speed   : 450" \
        "Altitude: 31000" "Remark 1: Smooth flight & no delays" "$rule"
}
body "Kormira Inland Post" "Virtual Airline Fligh Report" "Qva#      4711" >"$wine_work/expected-file"
body "   Kormira Inland Post" "   Virtual Airline Flight Report" "QVA#    : 4711" >"$wine_work/expected-clipboard"

cmp "$wine_work/expected-file" "$report_file" ||
    fail "report file differs: $(diff <(cat -A "$wine_work/expected-file") <(cat -A "$report_file"))"
# Outside the pilot's folder: a copy of the report there would be one more flight in the logbook.
"$WINE" "$print_clipboard" "$wine_work/clipboard.txt" || fail "the clipboard helper failed"
cmp "$wine_work/expected-clipboard" "$wine_work/clipboard.txt" ||
    fail "clipboard differs: $(diff <(cat -A "$wine_work/expected-clipboard") <(cat -A "$wine_work/clipboard.txt"))"

expected_url="mailto:reports%2Bqva@kormira-airways.example?Subject=Flight%20Report%20$report_file&body="
[ "$(cat "$mail_dir/mail-url")" = "$expected_url" ] || fail "mail URL: $(cat "$mail_dir/mail-url")"

grep -qx 'Boeing 737-800' <(tr -d '\r' <planes.dat) || fail "planes.dat did not learn the aircraft"
grep -qx 'Kormira Inland Post' <(tr -d '\r' <airline.dat) || fail "airline.dat did not learn the airline"

click "$report" 548 452                        # Exit
wait_until "Exit did not close the report window" 10 window_is_gone "$report"
main_again="$(wait_for_window Pimalorvesta 799x600)"

# The logbook window, made at the first click on "Logbook", reads the folder; its Copy puts the report
# just filed on the clipboard. That report is still there from Send, so the clipboard is emptied first.
"$WINE" "$print_clipboard" --empty || fail "the clipboard helper could not empty the clipboard"
click "$main_again" 748 456                    # Logbook at 704,440
logbook="$(wait_for_window Logbook 1240x660)"
focus_window "$logbook"
# The reading runs beside the window: until the row is there, the click selects nothing and Copy waits
# for a selection, so the pilot's two clicks are tried again until the clipboard holds the report.
logbook_copied() {
    click "$logbook" 300 76                    # the first row of the table at 8,40
    click "$logbook" 186 401                   # Copy to clipboard at 126,388
    "$WINE" "$print_clipboard" "$wine_work/logbook-clipboard.txt" 2>/dev/null &&
        cmp -s "$wine_work/expected-clipboard" "$wine_work/logbook-clipboard.txt"
}
wait_until "the logbook did not copy the report just filed" 30 logbook_copied
shot "$logbook" windows-logbook-window.png

# Export CSV...: its dialog opens in the pilot's folder with "logbook.csv" proposed, Return takes it,
# and the file reaches the Cyrillic folder by its whole name, which only a Unicode path can spell.
before="$(visible_windows)"
click "$logbook" 559 401                       # Export CSV... at 504,388
answer_next_dialog "$before" "export dialog" >/dev/null
answer_next_dialog "$before" "exported message" >/dev/null
[ "$(head -c 8 logbook.csv 2>/dev/null)" = $'\xEF\xBB\xBFDate,' ] || fail "logbook.csv is not the export"
grep -q "$report_file" logbook.csv || fail "logbook.csv does not hold the report filed"
click "$logbook" 1189 401                      # Close at 1146,388
wait_until "Close did not hide the logbook" 10 window_is_gone "$logbook"

click "$main_again" 748 552                    # Quit
wait_until "Quit did not end the program" 10 program_ended
wait "$program_pid" || fail "the program exited with status $?"

echo "windows end-to-end: 1 passed, 0 failed"
