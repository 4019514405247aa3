#!/usr/bin/env bash
# Files one report with the built program as a pilot would, on either toolkit: under a real X server
# (the Windows program under Wine), typing and clicking with xdotool and answering the real dialogs,
# then checks pilot.dat, the report file, the real clipboard byte for byte and the mail URL that a
# registered mail handler received, and copies and exports the report from the logbook. The pilot's
# folder is named in Cyrillic. What differs between the toolkits (starting the program, selecting a
# field's text, reading the clipboard) is in toolkit_qt.sh and toolkit_windows.sh.
# Usage: file_a_report.sh qt PROGRAM [SCREENSHOT_DIR]
#        file_a_report.sh windows PIMALORVESTA.EXE PRINT_CLIPBOARD.EXE [SCREENSHOT_DIR]
set -euo pipefail

scenario_usage="[SCREENSHOT_DIR]"
# shellcheck source=tests/e2e/toolkit_select.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/toolkit_select.sh"
screenshot_dir="${scenario_args[0]:-}"
[ -z "$screenshot_dir" ] || screenshot_dir="$(realpath "$screenshot_dir")"

# A mail handler that writes down the URL it is given (Wine hands mailto URLs to xdg-open), registered
# before the session starts so that everything the session runs finds it.
mail_home="$(mktemp -d /tmp/pimalorvesta-mail.XXXXXX)"
register_mail_handler "$mail_home"
start_session
trap 'end_session; rm -rf "$mail_home"' EXIT

# --- helpers for driving the windows --------------------------------------------------------------
# Replaces the text of the field at client position x y of window $1 with $4.
type_into() {
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers "${select_all_keys[@]}" BackSpace
    [ -z "$4" ] || xdotool type --delay 5 -- "$4"
}

# Exit brings back the main window, whose Quit must end the program with status 0. $1: the report
# window, $2: what the session did, for the failure message.
exit_and_quit() {
    click "$1" 548 452                            # Exit
    wait_until "Exit did not close the report window $2" 10 window_is_gone "$1"
    local main_again
    main_again="$(wait_for_window Pimalorvesta 799x600)"
    click "$main_again" 748 552                   # Quit
    wait_until "Quit did not end the program $2" 10 program_ended
    local status=0
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status $2"
    program_pid=""
}

shot() { [ -z "$screenshot_dir" ] || import -window "$1" "$screenshot_dir/$toolkit-$2"; }

# Presses "Send to" in report window $1 and answers its dialogs: the save dialog, the saved message
# and the paste message.
send_report() {
    local before save_title
    before="$(visible_windows)"
    click "$1" 400 308                            # Send to
    save_title="$(answer_next_dialog "$before" "save dialog")"
    [ "$save_title" = "Save Report" ] || fail "expected the save dialog, saw '$save_title'"
    # Each dialog closes before the next opens, so every new window counts against the same list.
    answer_next_dialog "$before" "saved message" >/dev/null
    answer_next_dialog "$before" "paste message" >/dev/null
    last_before="$before"
}

# --- the pilot's session --------------------------------------------------------------------------
# A folder whose name the ANSI code page of a Western Windows cannot spell, as a user's documents
# folder may be called: the program must see and write its files all the same.
mkdir "$work/Пилот Мира"
cd "$work/Пилот Мира"
start_program "$program"

main="$(wait_for_window Pimalorvesta 799x600)"
focus_window "$main"
shot "$main" main-window-new-pilot.png

# The New Pilot panel lies at 232,192 of the main window; its fields are 24 pixels high.
type_into "$main" 330 236 "Ada Lovelace"       # NPEdit1 at 8,32
type_into "$main" 300 276 "ADA1"               # NPEdit2 at 8,72
type_into "$main" 268 316 "4711"               # NPEdit3 at 8,112
type_into "$main" 300 356 "ada@pilots.example" # NPEdit4 at 8,152
type_into "$main" 300 404 "reports+qva@kormira-airways.example" # NPEdit5 at 8,200
click "$main" 492 224                          # Save at 216,16 in the panel
printf '%s\r\n' "Ada Lovelace" "ADA1" "4711" "ada@pilots.example" "reports+qva@kormira-airways.example" \
    >"$work/expected-profile"
wait_until "pilot.dat does not hold the profile entered" 10 file_holds pilot.dat "$work/expected-profile"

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
shot "$report" report-window.png

send_report "$report"
wait_until "the mail handler was not called" 15 test -s "$mail_home/mail-url"

report_file="$(ls REP*)"
[[ "$report_file" =~ ^REP[0-9]{5}\.QVP$ ]] || fail "unexpected report file name '$report_file'"
# The report window's caption now carries the saved name.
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
body "Kormira Inland Post" "Virtual Airline Fligh Report" "Qva#      4711" >"$work/expected-file"
body "   Kormira Inland Post" "   Virtual Airline Flight Report" "QVA#    : 4711" >"$work/expected-clipboard"

cmp "$work/expected-file" "$report_file" ||
    fail "report file differs: $(diff <(cat -A "$work/expected-file") <(cat -A "$report_file"))"
read_clipboard "$work/clipboard" || fail "the clipboard could not be read"
cmp "$work/expected-clipboard" "$work/clipboard" ||
    fail "clipboard differs: $(diff <(cat -A "$work/expected-clipboard") <(cat -A "$work/clipboard"))"

expected_url="mailto:reports%2Bqva@kormira-airways.example?Subject=Flight%20Report%20$report_file&body="
[ "$(cat "$mail_home/mail-url")" = "$expected_url" ] || fail "mail URL: $(cat "$mail_home/mail-url")"

grep -qx 'Boeing 737-800' <(tr -d '\r' <planes.dat) || fail "planes.dat did not learn the aircraft"
grep -qx 'Kormira Inland Post' <(tr -d '\r' <airline.dat) || fail "airline.dat did not learn the airline"

click "$report" 548 452                        # Exit
wait_until "Exit did not close the report window" 10 window_is_gone "$report"
main_again="$(wait_for_window Pimalorvesta 799x600)"

# The logbook window, made at the first click on "Logbook", reads the folder; its Copy puts the report
# just filed on the clipboard. That report is still there from Send, so the clipboard is emptied first.
empty_clipboard || fail "the clipboard could not be emptied"
click "$main_again" 748 456                    # Logbook at 704,440
logbook="$(wait_for_window Logbook 1240x660)"
focus_window "$logbook"
# The reading runs beside the window: until the row is there, the click selects nothing and Copy waits
# for a selection, so the pilot's two clicks are tried again until the clipboard holds the report.
logbook_copied() {
    click "$logbook" 300 76                    # the first row of the table at 8,40
    click "$logbook" 186 401                   # Copy to clipboard at 126,388
    read_clipboard "$work/logbook-clipboard" 2>/dev/null &&
        cmp -s "$work/expected-clipboard" "$work/logbook-clipboard"
}
wait_until "the logbook did not copy the report just filed" 30 logbook_copied
shot "$logbook" logbook-window.png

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
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program exited with status $status after filing the report"
program_pid=""
passed=1

# --- a desktop where no program takes mailto URLs -------------------------------------------------
# xdg-open then ends with status 3; the pilot must be told, and the report is still saved and copied.
# Only the Qt program asks xdg-open itself: under Wine the URL goes through Wine's own browser
# launcher, whose answer for an unhandled URL is Wine's, not the program's.
if [ "$toolkit" = qt ]; then
    mkdir -p "$work/no-mail/data" "$work/no-mail/config" "$work/pilot2"
    cd "$work/pilot2"
    printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nreports@kormira-airways.example\r\n' >pilot.dat
    rm -f "$mail_home/mail-url"
    start_program "$program" XDG_DATA_HOME="$work/no-mail/data" XDG_CONFIG_HOME="$work/no-mail/config" \
        XDG_DATA_DIRS="$work/no-mail/data" BROWSER=false

    main="$(wait_for_window Pimalorvesta 799x600)"
    focus_window "$main"
    click "$main" 748 504                         # New Report
    wait_until "the main window did not give way to the report window" 10 window_is_gone "$main"
    report="$(wait_for_window Pimalorvesta 736x479)"
    focus_window "$report"
    type_into "$report" 300 108 "Dash 8-300"      # AircraftBox

    send_report "$report"
    warning_title="$(answer_next_dialog "$last_before" "no-mail-program message")"
    [ "$warning_title" = "pimalorvesta" ] || fail "expected the program's message, saw '$warning_title'"
    [ ! -e "$mail_home/mail-url" ] || fail "a mail handler was called although none is registered"

    report_file="$(ls REP*)"
    [[ "$report_file" =~ ^REP[0-9]{5}\.TXT$ ]] || fail "unexpected report file name '$report_file'"
    read_clipboard "$work/clipboard" || fail "the clipboard could not be read"
    tr -d '\r' <"$work/clipboard" | grep -qx "Report #: $report_file" || fail "the clipboard does not hold the report"

    report="$(wait_for_window "${report_file//./\\.}" 736x479)"
    exit_and_quit "$report" "after the failed hand-off"
    passed=2
fi

echo "end-to-end ($toolkit_name): $passed passed, 0 failed"
