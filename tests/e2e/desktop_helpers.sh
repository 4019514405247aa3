# shellcheck shell=bash
# Sourced by the end-to-end tests: a mail handler of the test's own and the xdotool steps that drive
# the program's windows on an X server. The sourcing script defines fail.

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

visible_windows() { xdotool search --onlyvisible --name '.*' 2>/dev/null | sort || true; }

# Waits for a visible window that is not in the list $1 and prints its id; $2 names it for the failure.
wait_for_new_window() {
    local before="$1" now id
    for _ in $(seq 1 150); do
        now="$(visible_windows)"
        id="$(comm -13 <(echo "$before") <(echo "$now") | head -n 1)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "no dialog appeared ($2)"
}

# Without --sync: xdotool waits forever for a motion event when the pointer already stands there.
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1; sleep 0.1; }

# Answers the next dialog (a window not in the list $1) with Return and prints its title.
answer_next_dialog() {
    local id
    id="$(wait_for_new_window "$1" "$2")"
    xdotool windowfocus --sync "$id"
    sleep 0.3
    xdotool getwindowname "$id"
    xdotool key Return
    for _ in $(seq 1 100); do
        visible_windows | grep -qx "$id" || return 0
        sleep 0.1
    done
    fail "dialog $id did not close"
}
