#!/usr/bin/env bash
# Builds the release program with the benchmarks and prints each figure as a ratio of two programs or
# two folders measured side by side in one run, alternating, since absolute times on a shared machine
# mean little. Benchmarks print figures; they never pass or fail on time.
#
# Usage: scripts/bench.sh [ROUNDS]     (rounds per start-up comparison, default 15)
#   BENCH_SKIP_CORE=1   leaves out the Google Benchmark figures of the core
#   BENCH_PROGRAM=PATH  measures that build of the program instead, e.g. an older one for comparison
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-15}"

scripts/install-deps.sh
# Needed only here; named rather than installed, so nothing arrives on the machine unasked.
for package in libbenchmark-dev libxcb1-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        echo "bench.sh needs the package $package: apt-get install --no-install-recommends $package" >&2
        exit 1
    fi
done

cmake --preset bench >/dev/null
cmake --build --preset bench
build=build/bench
program="$(realpath "${BENCH_PROGRAM:-$build/src/ui/qt/pimalorvesta}")"
floor="$(realpath "$build/bench/pimalorvesta_floor")"
probe="$(realpath "$build/bench/pimalorvesta_startup_probe")"
make_lists="$(realpath "$build/bench/pimalorvesta_make_lists")"

work="$(mktemp -d /tmp/pimalorvesta-bench.XXXXXX)"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
display=":$((200 + RANDOM % 50))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

echo
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "program: $program"
echo "start-up: process start to the first top-level MapNotify on Xvfb; peak memory: VmHWM 0.5 s after the map"

pilot_file=$'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nreports@kormira-airways.example\r\n'
mkdir "$work/pilot" "$work/empty" "$work/default-lists" "$work/long-lists"
printf '%s' "$pilot_file" >"$work/pilot/pilot.dat"
printf '%s' "$pilot_file" >"$work/default-lists/pilot.dat"
printf 'Cessna\r\n' >"$work/default-lists/planes.dat"
printf 'KorMira Island Airways\r\n' >"$work/default-lists/airline.dat"
printf '%s' "$pilot_file" >"$work/long-lists/pilot.dat"
(cd "$work/long-lists" && "$make_lists" 100000)

# Prints "map_ms vmhwm_kb cpu_ms minflt" of one start in folder $1 of program $2.
probe_once() {
    local folder="$1" executable="$2" line
    # The empty folder is emptied again before every start, so each start is a first start.
    [ "$folder" = "$work/empty" ] && rm -f "$work/empty/"*
    # The program's own messages go to a file, shown only when a start fails.
    if ! line="$(cd "$folder" && "$probe" "$executable" 2>"$work/probe.err")"; then
        echo "a start of $executable in $folder failed:" >&2
        cat "$work/probe.err" >&2
        exit 1
    fi
    echo "$line" | sed -E 's/map_ms=([0-9.]+) vmhwm_kb=([0-9]+) cpu_ms=([0-9]+) minflt=([0-9]+)/\1 \2 \3 \4/'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Alternates A and B, swapping who goes first every round, and prints the medians and their ratios.
# $1 label, $2/$3 folder and program of A, $4/$5 of B, $6/$7 names of A and B.
compare() {
    local label="$1" folder_a="$2" program_a="$3" folder_b="$4" program_b="$5" name_a="$6" name_b="$7"
    local a="$work/a.txt" b="$work/b.txt"
    : >"$a"
    : >"$b"
    probe_once "$folder_a" "$program_a" >/dev/null # warms the disk cache for both
    probe_once "$folder_b" "$program_b" >/dev/null
    for round in $(seq 1 "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then
            probe_once "$folder_a" "$program_a" >>"$a"
            probe_once "$folder_b" "$program_b" >>"$b"
        else
            probe_once "$folder_b" "$program_b" >>"$b"
            probe_once "$folder_a" "$program_a" >>"$a"
        fi
    done
    local ms_a ms_b kb_a kb_b cpu_a cpu_b faults_a faults_b
    ms_a=$(cut -d' ' -f1 "$a" | median)
    ms_b=$(cut -d' ' -f1 "$b" | median)
    kb_a=$(cut -d' ' -f2 "$a" | median)
    kb_b=$(cut -d' ' -f2 "$b" | median)
    cpu_a=$(cut -d' ' -f3 "$a" | median)
    cpu_b=$(cut -d' ' -f3 "$b" | median)
    faults_a=$(cut -d' ' -f4 "$a" | median)
    faults_b=$(cut -d' ' -f4 "$b" | median)
    echo
    echo "$label ($rounds rounds, medians)"
    awk -v ms_a="$ms_a" -v ms_b="$ms_b" -v kb_a="$kb_a" -v kb_b="$kb_b" -v cpu_a="$cpu_a" -v cpu_b="$cpu_b" \
        -v faults_a="$faults_a" -v faults_b="$faults_b" \
        -v name_a="$name_a" -v name_b="$name_b" 'BEGIN {
        printf "  start-up:    %s %.1f ms, %s %.1f ms: %.2f x\n", name_a, ms_a, name_b, ms_b, ms_a / ms_b
        printf "  peak memory: %s %.1f MiB, %s %.1f MiB: %.2f x\n", name_a, kb_a / 1024, name_b, kb_b / 1024, kb_a / kb_b
        printf "  processor:   %s %d ms, %s %d ms: %.2f x\n", name_a, cpu_a, name_b, cpu_b, cpu_a / cpu_b
        printf "  page faults: %s %d, %s %d: %.2f x\n", name_a, faults_a, name_b, faults_b, faults_a / faults_b
    }'
}

compare "1. start-up with a ready pilot.dat, against the floor" \
    "$work/pilot" "$program" "$work/pilot" "$floor" program floor
compare "1. start-up in an empty folder, against the floor" \
    "$work/empty" "$program" "$work/empty" "$floor" program floor
compare "2. start-up with 100,000-entry planes.dat and airline.dat, against the default lists" \
    "$work/long-lists" "$program" "$work/default-lists" "$program" long default

echo
echo "2. the report window with long lists (absolute times, for orientation)"
"$build/bench/pimalorvesta_window_open_bench" 1000 | sed 's/^/  /'
"$build/bench/pimalorvesta_window_open_bench" 100000 | sed 's/^/  /'

echo
echo "3. crowded folder: Save in the report window, and the same save without a window"
"$build/bench/pimalorvesta_window_save_bench" 31 | sed 's/^/  /'
"$build/bench/pimalorvesta_save_bench" 31 | sed 's/^/  /'

if [ "${BENCH_SKIP_CORE:-0}" != 1 ]; then
    echo
    echo "4. core (Google Benchmark)"
    "$build/bench/pimalorvesta_core_bench" --benchmark_min_time=0.2
fi

echo
echo "5. logbook: 10,000 report files read into rows against cat reading them, and the rows' memory"
"$build/bench/pimalorvesta_logbook_bench" 15 10000 | sed 's/^/  /'
"$build/bench/pimalorvesta_logbook_window_bench" 5 10000 | sed 's/^/  /'
