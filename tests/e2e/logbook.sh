#!/usr/bin/env bash
# The logbook with the built program as a pilot uses it, on either toolkit: under a real X server (the
# Windows program under Wine), the main window's Logbook button, a click on the newest flight, Copy to
# clipboard and Send to; then checks the real clipboard, the mail URL a registered mail handler
# received, and that the folder is as it was. What differs between the toolkits (starting the program,
# reading the clipboard) is in toolkit_qt.sh and toolkit_windows.sh.
# Usage: logbook.sh qt PROGRAM
#        logbook.sh windows PIMALORVESTA.EXE PRINT_CLIPBOARD.EXE
set -euo pipefail

# shellcheck source=tests/e2e/toolkit_select.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/toolkit_select.sh"
failure_name="logbook-$toolkit-e2e"
# A mail handler that writes down the URL it is given (Wine hands mailto URLs to xdg-open), registered
# before the session starts so that everything the session runs finds it.
mail_home="$(mktemp -d /tmp/pimalorvesta-mail.XXXXXX)"
register_mail_handler "$mail_home"
start_session
trap 'end_session; rm -rf "$mail_home"' EXIT

# --- the pilot's folder: two reports written on other days, and a note ----------------------------
mkdir "$work/pilot"
cd "$work/pilot"
printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nlogbook+office@kormira-airways.example\r\n' >pilot.dat
printf 'Cessna\r\n' >planes.dat
printf 'KorMira Island Airways\r\n' >airline.dat
rule="$(printf -- '-%.0s' $(seq 1 66))"
report() { # $1 name, $2 date, $3 aircraft, $4 en route; $5 $6: lines 2 and 3, $7: member-number label
    printf '%s\r\n' "$rule" "$5" "$6" "$rule" \
        "Flight  : 0050" "Report #: $1" "Date    : $2" "Name    : Ada Lovelace" \
        "Callsign: ADA1" "$7" "EMail   : ada@pilots.example" "# Aboard: 1" "VFR/IFR : IFR" \
        "Aircraft: $3" "Depart. : Kormira Central" "Destin. : Port Ilsa" "Dep.time: 10:30" \
        "Enroute : $4" "Fuel    : 1200" "Route1  : KMC DCT PIL" "Route2  : N.A." "Speed   : 450" \
        "Altitude: 31000" "Remark 1: Smooth flight & no delays" "$rule"
}
report REP00001.QVP 2024/1/15 "Cessna" 01:30 "Kormira Inland Post" "Virtual Airline Fligh Report" "Qva#      4711" \
    >REP00001.QVP
report REP00002.QVP 2024/3/2 "Boeing 737-800" 02:15 "Kormira Inland Post" "Virtual Airline Fligh Report" \
    "Qva#      4711" >REP00002.QVP
printf 'Remember the oil change.\r\n' >notes.txt
folder_before="$(sha256sum ./* | sort)"

start_program "$program"

main="$(wait_for_window Pimalorvesta 799x600)"
focus_window "$main"
click "$main" 748 456                         # Logbook at 704,440
logbook="$(wait_for_window Logbook 1240x660)"
focus_window "$logbook"
report REP00002.QVP 2024/3/2 "Boeing 737-800" 02:15 "   Kormira Inland Post" "   Virtual Airline Flight Report" \
    "QVA#    : 4711" >"$work/expected-clipboard"
# The reading runs beside the window: until the rows are there, the click selects nothing and Copy
# waits for a selection, so the pilot's two clicks are tried again until the clipboard has the report.
logbook_copied() {
    click "$logbook" 300 76                   # the first row, the newest flight, of the table at 8,40
    click "$logbook" 186 401                  # Copy to clipboard at 126,388
    read_clipboard "$work/clipboard" 2>/dev/null &&
        cmp -s "$work/expected-clipboard" "$work/clipboard"
}
wait_until "the logbook did not copy the newest flight to the clipboard" 30 logbook_copied

before="$(visible_windows)"
click "$logbook" 292 401                      # Send to at 252,388
paste_title="$(answer_next_dialog "$before" "paste message")"
[ "$paste_title" = "pimalorvesta" ] || fail "expected the program's message, saw '$paste_title'"
wait_until "the mail handler was not called" 15 test -s "$mail_home/mail-url"
expected_url="mailto:logbook%2Boffice@kormira-airways.example?Subject=Flight%20Report%20REP00002.QVP&body="
[ "$(cat "$mail_home/mail-url" 2>/dev/null)" = "$expected_url" ] || fail "mail URL: $(cat "$mail_home/mail-url" 2>/dev/null)"

click "$logbook" 1189 401                     # Close at 1146,388
wait_until "Close did not hide the logbook" 10 window_is_gone "$logbook"

[ "$(sha256sum ./* | sort)" = "$folder_before" ] || fail "the logbook changed the folder"

click "$main" 748 552                         # Quit
wait_until "Quit did not end the program" 10 program_ended
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program exited with status $status"
program_pid=""

echo "end-to-end logbook ($toolkit_name): 1 passed, 0 failed"
