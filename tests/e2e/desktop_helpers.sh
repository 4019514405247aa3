# shellcheck shell=bash
# Sourced by the end-to-end tests: a mail handler of the test's own and the xdotool steps that drive
# the program's windows on an X server.

# Ends the test with a message, what the program printed ($work/program.log) and a picture of the
# screen, named after $failure_name.
fail() {
    echo "FAIL${toolkit_name:+ ($toolkit_name)}: $*" >&2
    if [ -s "${work:-}/program.log" ]; then
        echo "--- what the program printed:" >&2
        tail -n 60 "$work/program.log" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        local picture="/tmp/pimalorvesta-${failure_name:-e2e}-failure.png"
        import -window root "$picture" 2>/dev/null && echo "screen at failure: $picture" >&2
    fi
    exit 1
}

# Registers, in private XDG folders under $1, a mailto handler that writes the URL it is given to
# $1/mail-url.
register_mail_handler() {
    local dir="$1"
    export XDG_DATA_HOME="$dir/xdg-data" XDG_CONFIG_HOME="$dir/xdg-config" XDG_RUNTIME_DIR="$dir/xdg-runtime"
    export XDG_DATA_DIRS="$XDG_DATA_HOME:/usr/share"
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    cat >"$dir/mail-handler" <<HANDLER
#!/bin/sh
printf '%s' "\$1" >"$dir/mail-url"
HANDLER
    chmod +x "$dir/mail-handler"
    cat >"$XDG_DATA_HOME/applications/e2e-mail.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=End-to-end mail handler
Exec=$dir/mail-handler %u
MimeType=x-scheme-handler/mailto;
NoDisplay=true
DESKTOP
    xdg-mime default e2e-mail.desktop x-scheme-handler/mailto
}

# Runs the command $3... until it succeeds, looking again every tenth of a second; fails with $1 when
# $2 seconds pass first. Every wait for what a click or key brings about goes through here, so a slow
# machine only takes longer and a missing effect fails with its name instead of being raced past.
wait_until() {
    local what="$1" seconds="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what (waited $seconds s)"
        sleep 0.1
    done
}

visible_windows() { xdotool search --onlyvisible --name '.*' 2>/dev/null | sort || true; }

# True, printing its id, when a visible window not in the list $1 exists.
new_window() {
    local id
    id="$(comm -13 <(echo "$1") <(visible_windows) | head -n 1)"
    [ -n "$id" ] && echo "$id"
}

# Waits for a visible window that is not in the list $1 and prints its id; $2 names it for the failure.
wait_for_new_window() { wait_until "no dialog appeared ($2)" 15 new_window "$1"; }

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

# True once the program started as $program_pid has ended.
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

window_is_visible() { visible_windows | grep -qx "$1"; }
window_is_gone() { ! window_is_visible "$1"; }

# True when the X keyboard focus lies in window $1, so that keys typed now reach it.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# True when file $1 holds exactly the bytes of file $2.
file_holds() { [ -f "$1" ] && cmp -s "$1" "$2"; }

# Without --sync: xdotool waits forever for a motion event when the pointer already stands there. The
# toolkit takes the motion, press and release in the order sent, and the keys typed after them too.
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; }

# Gives window $1 the keyboard focus and waits until it has it.
focus_window() {
    xdotool windowfocus "$1"
    wait_until "window $1 did not take the keyboard focus" 10 has_focus "$1"
}

# Answers the next dialog (a window not in the list $1) with Return and prints its title.
answer_next_dialog() {
    local id
    id="$(wait_for_new_window "$1" "$2")"
    focus_window "$id"
    xdotool getwindowname "$id"
    xdotool key Return
    wait_until "dialog $id did not close" 10 window_is_gone "$id"
}
