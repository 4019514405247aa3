#!/usr/bin/env bash
# Prints how long the built program takes from its start until its main window is on a private X
# server, over a few runs, in a folder with a pilot profile and in an empty one.
# Usage: scripts/measure-startup.sh [PROGRAM] [RUNS]
set -euo pipefail
program="$(realpath "${1:-build/release/src/ui/qt/pimalorvesta}")"
runs="${2:-5}"

work="$(mktemp -d /tmp/pimalorvesta-startup.XXXXXX)"
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((150 + RANDOM % 50))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" XDG_RUNTIME_DIR="$work"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

measure() { # $1: folder to start in
    local start end pid
    start=$(date +%s%N)
    (cd "$1" && exec "$program") >/dev/null 2>&1 &
    pid=$!
    # Polled here: xdotool's own --sync waits in half-second steps, too coarse for this.
    until xdotool search --onlyvisible --name '^Pimalorvesta$' >/dev/null 2>&1; do sleep 0.01; done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

mkdir "$work/pilot" "$work/empty"
printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nreports@kormira-airways.example\r\n' >"$work/pilot/pilot.dat"
for folder in pilot empty; do
    times=()
    for _ in $(seq 1 "$runs"); do
        rm -f "$work/empty/"*
        times+=("$(measure "$work/$folder")")
    done
    sorted=($(printf '%s\n' "${times[@]}" | sort -n))
    echo "start to main window ($folder folder): median ${sorted[$((runs / 2))]} ms, runs: ${times[*]}"
done
