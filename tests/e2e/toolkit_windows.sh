# shellcheck shell=bash
# The Windows program's specifics for the end-to-end scenarios: a private X server and Wine prefix,
# the .exe started under Wine, its windows found by title and size, and the Windows clipboard read by
# print_clipboard.exe. Sourced after desktop_helpers.sh; the sourcing script sets
# print_clipboard. Sets work (a temporary folder ended with the session).

toolkit_name="Windows"
program_pid=""

end_session() { end_wine_session; }

start_session() {
    # shellcheck source=tests/win32/wine_session.sh
    source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../win32/wine_session.sh"
    work="$wine_work"
}

# Starts PROGRAM ($1) under Wine in the current folder with the environment assignments that follow.
start_program() {
    local program="$1"
    shift
    env "$@" "$WINE" "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
}

# Win32 edit controls know no Ctrl+A: select from the start to the end instead.
select_all_keys=(ctrl+Home ctrl+shift+End)

# The clipboard is read into a file outside the pilot's folder: a copy of a report there would be one
# more flight in the logbook.
read_clipboard() { "$WINE" "$print_clipboard" "$1"; }
empty_clipboard() { "$WINE" "$print_clipboard" --empty; }
