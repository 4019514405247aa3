# shellcheck shell=bash
# The Qt program's specifics for the end-to-end scenarios: a private X server, the program started on
# it, its windows found by title and size, and the real X clipboard. Sourced after desktop_helpers.sh.
# Sets work (a temporary folder ended with the session).

toolkit_name="Qt"
work="$(mktemp -d /tmp/pimalorvesta-e2e.XXXXXX)"
xvfb_pid=""
program_pid=""

end_session() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}

# Xvfb picks a free display number itself and tells it through a pipe, so parallel sessions never
# share a server.
start_session() {
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 30 display_number <&"$display_fd" || fail "no X server could be started"
    exec {display_fd}<&-
    export DISPLAY=":$display_number"
}

# Starts PROGRAM ($1) in the current folder with the environment assignments that follow it, e.g.
# start_program "$program" BROWSER=false.
start_program() {
    local program="$1"
    shift
    env "$@" QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
}

# The keys that select a field's whole text.
select_all_keys=(ctrl+a)

read_clipboard() { xclip -o -selection clipboard >"$1"; }
empty_clipboard() { printf '' | xclip -i -selection clipboard; }
