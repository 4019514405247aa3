#!/usr/bin/env bash
# Flies through the real FlightGear from Debian and checks what the program's simulator link heard.
# FlightGear renders with Mesa under a private X server and needs a session bus.
#
#   tests/sim/flightgear_e2e.sh build/debug/tests/sim/flightgear_e2e_tests [scripted|jsbsim|landing]
#
# scripted (the default): --fdm=null keeps FlightGear from moving the aircraft, and the test flies a
# whole flight by setting its properties (FlightGearEndToEnd.cpp). FlightGear needs about a minute to
# open its property server on a 2-core machine; the flight itself has 150 seconds.
#
# jsbsim: FlightGear's JSBSim flies a Cessna 172 started in the air at 4,000 ft and 100 kt, heading
# north in 30 kt of wind from the west, and the test compares the link's figures with FlightGear's own
# (FlightGearFlightModel.cpp). The flight model starts moving the aircraft well after the property
# server opens: 2 to 6 minutes in all on a loaded 2-core machine; the test has 420 seconds, most of
# them for that wait.
#
# landing: FlightGear's JSBSim Cessna 172 on the threshold of runway 26L at Honolulu, engine off; the
# test starts it, takes off, climbs to 300 ft, flies a short approach straight ahead, lands on the same
# runway, stops and shuts down, all by properties, and compares the landing the program's recorder gave
# with FlightGear's own figures (FlightGearLandingEndToEnd.cpp). About 30 s for FlightGear to start
# here and two minutes of flight.
#
# All are bounded: a FlightGear that does not open its property server within
# PIMALORVESTA_FLIGHTGEAR_WAIT seconds (default 200, 420 for jsbsim) fails with the end of its log.
set -euo pipefail

test_program=$(realpath "${1:?the flightgear_e2e_tests program}")
mode=${2:-scripted}
fgfs=/usr/games/fgfs
frame_rate=5
telnet_rate=10
case "$mode" in
scripted)
    port=${PIMALORVESTA_FLIGHTGEAR_PORT:-15417}
    wait_limit=${PIMALORVESTA_FLIGHTGEAR_WAIT:-200}
    test_limit=150
    filter='FlightGearEndToEnd.*'
    flight=(--fdm=null --airport=KSFO --aircraft=ufo)
    ;;
jsbsim)
    port=${PIMALORVESTA_FLIGHTGEAR_PORT:-15418}
    wait_limit=${PIMALORVESTA_FLIGHTGEAR_WAIT:-420}
    test_limit=420
    filter='FlightGearFlightModel.*'
    # Terrain drawing without scenery takes seconds a frame near the sea, and FlightGear answers its
    # property server only between frames.
    flight=(--aircraft=c172p --airport=KSFO --wind=270@30 --in-air --altitude=4000 --vc=100 --heading=360
        --prop:/sim/rendering/draw-mask/terrain=false)
    ;;
landing)
    port=${PIMALORVESTA_FLIGHTGEAR_PORT:-15419}
    wait_limit=${PIMALORVESTA_FLIGHTGEAR_WAIT:-300}
    test_limit=300
    filter='FlightGearLandingEndToEnd.*'
    # The shipped scenery is Hawaii's: the runway is there to land on. The controller reads and moves
    # the controls once a frame, so FlightGear draws 30 frames a second and serves its properties at 60.
    flight=(--aircraft=c172p --airport=PHNL --runway=26L --prop:/sim/rendering/draw-mask/terrain=false)
    frame_rate=30
    telnet_rate=60
    ;;
*)
    echo "FAIL: unknown flight \"$mode\" (scripted, jsbsim or landing)" >&2
    exit 2
    ;;
esac
started=$(date +%s)

if [ ! -x "$fgfs" ]; then
    echo "FAIL: $fgfs is missing (Debian package flightgear; scripts/install-deps.sh installs it)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pimalorvesta-flightgear.XXXXXX")
xvfb_pid=""
fg_pid=""
finish() {
    # FlightGear runs under dbus-run-session: end the session's children, then the session, and wait
    # for FlightGear itself, which goes on serving its port for a while after the session has ended.
    if [ -n "$fg_pid" ]; then
        children=$(pgrep -P "$fg_pid" || true)
        pkill -TERM -P "$fg_pid" 2>/dev/null || true
        kill -TERM "$fg_pid" 2>/dev/null || true
        for _ in $(seq 1 100); do
            alive=""
            for pid in $fg_pid $children; do
                if kill -0 "$pid" 2>/dev/null; then alive=1; fi
            done
            [ -n "$alive" ] || break
            sleep 0.1
        done
        for pid in $children $fg_pid; do
            kill -KILL "$pid" 2>/dev/null || true
        done
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

# A display of our own: the X server picks a free number and writes it to the pipe.
if [ -n "${PIMALORVESTA_FLIGHTGEAR_DISPLAY:-}" ]; then
    display=":$PIMALORVESTA_FLIGHTGEAR_DISPLAY"
    Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
else
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 30 number <"$work/display" || true
    if [ -z "${number:-}" ]; then
        echo "FAIL: the X server did not start; its log:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    display=":$number"
fi

# A port already served would be another program's (or a FlightGear still ending): the test would talk
# to it and not to ours.
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "FAIL: 127.0.0.1:$port is already in use; PIMALORVESTA_FLIGHTGEAR_PORT names another" >&2
    exit 1
fi

mkdir -p "$work/home"
DISPLAY=$display HOME=$work/home dbus-run-session -- "$fgfs" "${flight[@]}" \
    --telnet=socket,bi,"$telnet_rate",127.0.0.1,"$port",tcp \
    --disable-sound --disable-splash-screen --geometry=320x240 \
    --disable-terrasync --disable-real-weather-fetch --prop:/sim/frame-rate-throttle-hz="$frame_rate" \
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
(cd "$work" && PIMALORVESTA_FLIGHTGEAR_PORT=$port timeout "$test_limit" "$test_program" \
    --gtest_filter="$filter") || status=$?
if [ "$status" -eq 124 ]; then
    echo "FAIL: the flight through FlightGear did not end within $test_limit s" >&2
fi
if [ "$status" -ne 0 ]; then
    echo "== the end of FlightGear's log:" >&2
    tail -n 20 "$work/fgfs.log" >&2
fi
echo "== the FlightGear test ($mode) took $(($(date +%s) - started)) s in all"
exit "$status"
