#!/usr/bin/env bash
# What a screen reader hears of the built program: under a private X server and a private session
# bus with the accessibility bus and its registry, as Orca finds them, the program is started on a
# folder without a profile and with one report of today; read_accessible_tree.py reads the main window with its New Pilot panel,
# fills the panel and presses Save and New Report through the accessibility interfaces, reads the
# report window, then the logbook's.
# Usage: accessibility.sh PROGRAM
set -euo pipefail

program="$(realpath "$1")"
# Debian's Python, which has the AT-SPI bindings, whatever python3 comes first on the path.
reader="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/read_accessible_tree.py"

work="$(mktemp -d /tmp/pimalorvesta-accessibility-e2e.XXXXXX)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

/usr/bin/python3 -c "import pyatspi" 2>/dev/null || fail "python3-pyatspi is not installed (scripts/install-deps.sh)"
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is not installed (scripts/install-deps.sh)"

# --- a private X server that picks a free display itself -----------------------------------------
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <&"$display_fd" || fail "no X server could be started"
exec {display_fd}<&-
export DISPLAY=":$display_number"

export XDG_RUNTIME_DIR="$work/xdg-runtime" XDG_CONFIG_HOME="$work/xdg-config" XDG_DATA_HOME="$work/xdg-data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/pilot"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$work/pilot"
# One flight of today, for the logbook's chart to read.
rule="$(printf -- '-%.0s' $(seq 1 66))"
printf '%s\r\n' "$rule" "Kormira Inland Post" "Virtual Airline Fligh Report" "$rule" \
    "Flight  : 0050" "Report #: REP00001.QVP" "Date    : $(date +%Y/%-m/%-d)" "Name    : Ada Lovelace" \
    "Callsign: ADA1" "Qva#      4711" "EMail   : ada@pilots.example" "# Aboard: 1" "VFR/IFR : IFR" \
    "Aircraft: Cessna" "Depart. : Kormira Central" "Destin. : Port Ilsa" "Dep.time: 10:30" \
    "Enroute : 01:30" "Fuel    : 1200" "Route1  : KMC DCT PIL" "Route2  : N.A." "Speed   : 450" \
    "Altitude: 31000" "Remark 1: Smooth flight" "$rule" >REP00001.QVP

# The session bus lives as long as the reading; the accessibility bus starts on it, the program
# registers with it at once (as it does whenever a screen reader runs).
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0
dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$1/bus.log" 2>&1 &
    launcher=$!
    "$2" >"$1/program.log" 2>&1 &
    program=$!
    status=0
    /usr/bin/python3 "$3" || status=$?
    kill "$program" "$launcher" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    if [ "$status" -ne 0 ] && [ -s "$1/program.log" ]; then
        echo "--- what the program printed:" >&2
        tail -n 40 "$1/program.log" >&2
    fi
    exit "$status"
' accessibility "$work" "$program" "$reader" || fail "a window does not read as its form says"
echo "PASS: every window reads as its form says"
