#!/usr/bin/env bash
# Flies a scripted flight through the real FlightGear from Debian and checks what the program's
# simulator link recorded (FlightGearEndToEnd.cpp). FlightGear renders with Mesa under a private X
# server and needs a session bus; --fdm=null keeps it from moving the aircraft itself.
#
#   tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests
#
# FlightGear needs about a minute to open its property server on a 2-core machine. The whole test is
# bounded: a FlightGear that does not come up within PIMALORVESTA_FLIGHTGEAR_WAIT seconds (default 200)
# fails the test with the end of its log, and the flight itself has 150 seconds.
set -euo pipefail

test_program=$(realpath "${1:?the flightgear_e2e_tests program}")
fgfs=/usr/games/fgfs
display=":${PIMALORVESTA_FLIGHTGEAR_DISPLAY:-145}"
port=${PIMALORVESTA_FLIGHTGEAR_PORT:-15417}
wait_limit=${PIMALORVESTA_FLIGHTGEAR_WAIT:-200}
started=$(date +%s)

if [ ! -x "$fgfs" ]; then
    echo "FAIL: $fgfs is missing (Debian package flightgear; scripts/install-deps.sh installs it)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pimalorvesta-flightgear.XXXXXX")
xvfb_pid=""
fg_pid=""
finish() {
    # FlightGear runs under dbus-run-session: end the session's children, then the session.
    if [ -n "$fg_pid" ]; then
        pkill -TERM -P "$fg_pid" 2>/dev/null || true
        kill -TERM "$fg_pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$fg_pid" 2>/dev/null || break
            sleep 0.1
        done
        pkill -KILL -P "$fg_pid" 2>/dev/null || true
        kill -KILL "$fg_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

mkdir -p "$work/home"
DISPLAY=$display HOME=$work/home dbus-run-session -- "$fgfs" --fdm=null \
    --telnet=socket,bi,10,127.0.0.1,"$port",tcp \
    --disable-sound --disable-splash-screen --airport=KSFO --aircraft=ufo --geometry=320x240 \
    --disable-terrasync --disable-real-weather-fetch --prop:/sim/frame-rate-throttle-hz=5 \
    --disable-ai-traffic --disable-random-objects --launcher=0 >"$work/fgfs.log" 2>&1 &
fg_pid=$!

echo "== waiting for FlightGear's property server on 127.0.0.1:$port (at most $wait_limit s)"
until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    if ! kill -0 "$fg_pid" 2>/dev/null; then
        echo "FAIL: FlightGear ended before it opened its property server; the end of its log:" >&2
        tail -n 30 "$work/fgfs.log" >&2
        exit 1
    fi
    if [ $(($(date +%s) - started)) -ge "$wait_limit" ]; then
        echo "FAIL: FlightGear did not open its property server within $wait_limit s; the end of its log:" >&2
        tail -n 30 "$work/fgfs.log" >&2
        exit 1
    fi
    sleep 1
done
up=$(($(date +%s) - started))
echo "== FlightGear took $up s to open its property server"

status=0
(cd "$work" && PIMALORVESTA_FLIGHTGEAR_PORT=$port timeout 150 "$test_program") || status=$?
if [ "$status" -eq 124 ]; then
    echo "FAIL: the flight through FlightGear did not end within 150 s" >&2
fi
echo "== the FlightGear test took $(($(date +%s) - started)) s in all"
exit "$status"
