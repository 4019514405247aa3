#!/usr/bin/env bash
# Builds the release program with the benchmarks and prints each figure as a ratio of two programs or
# two folders measured side by side in one run, alternating, since absolute times on a shared machine
# mean little. Benchmarks print figures; they never pass or fail on time.
#
# Usage: scripts/bench.sh [ROUNDS]     (rounds per start-up comparison, default 15)
#   BENCH_FIGURES="2 6"    only those figures (default: all, 1 to 6)
#   BENCH_SKIP_CORE=1      leaves out figure 4, the Google Benchmark figures of the core
#   BENCH_SKIP_WINDOWS=1   leaves out figure 6, the Windows program under Wine
#   BENCH_PROGRAM=PATH     measures that build of the program instead, e.g. an older one for comparison
#   BENCH_WINDOWS_PROGRAM=PATH  the same for the Windows program (a pimalorvesta.exe)
#   BENCH_DISPLAY=:N       the X display number for the private Xvfb (default: a random one from :200)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-15}"
figures=" ${BENCH_FIGURES:-1 2 3 4 5 6} "
[ "${BENCH_SKIP_CORE:-0}" = 1 ] && figures="${figures/ 4 / }"
[ "${BENCH_SKIP_WINDOWS:-0}" = 1 ] && figures="${figures/ 6 / }"
wanted() { [[ "$figures" == *" $1 "* ]]; }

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
wineserver=""
# Ends what the run started: the Wine server of figure 6's prefix, the X server, the work folder.
clean_up() {
    if [ -n "$wineserver" ]; then
        "$wineserver" -k 2>/dev/null || true
        "$wineserver" -w 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap clean_up EXIT
display="${BENCH_DISPLAY:-:$((200 + RANDOM % 50))}"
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

# Prints "map_ms vmhwm_kb cpu_ms minflt" of one start in folder $1 of program $2, started through
# $launcher when that is set (Wine for the Windows programs), with the arguments $3 (split at blanks).
launcher=""
probe_once() {
    local folder="$1" executable="$2" arguments="${3:-}" line
    # The empty folder is emptied again before every start, so each start is a first start.
    [ "$folder" = "$work/empty" ] && rm -f "$work/empty/"*
    # The program's own messages go to a file, shown only when a start fails.
    # shellcheck disable=SC2086 # the arguments are the script's own flags
    if ! line="$(cd "$folder" && "$probe" ${launcher:+"$launcher"} "$executable" $arguments 2>"$work/probe.err")"; then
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

if wanted 1; then
    compare "1. start-up with a ready pilot.dat, against the floor" \
        "$work/pilot" "$program" "$work/pilot" "$floor" program floor
    compare "1. start-up in an empty folder, against the floor" \
        "$work/empty" "$program" "$work/empty" "$floor" program floor
fi
if wanted 2; then
    compare "2. start-up with 100,000-entry planes.dat and airline.dat, against the default lists" \
        "$work/long-lists" "$program" "$work/default-lists" "$program" long default
    echo
    echo "2. the report window with long lists (absolute times, for orientation)"
    "$build/bench/pimalorvesta_window_open_bench" 1000 | sed 's/^/  /'
    "$build/bench/pimalorvesta_window_open_bench" 100000 | sed 's/^/  /'
fi
if wanted 3; then
    echo
    echo "3. crowded folder: Save in the report window, and the same save without a window"
    "$build/bench/pimalorvesta_window_save_bench" 31 | sed 's/^/  /'
    "$build/bench/pimalorvesta_save_bench" 31 | sed 's/^/  /'
fi

# Alternates several programs in one folder, the first being the reference, rotating who goes first
# every round, and prints one line of medians and ratios to the reference per program.
# $1 label, $2 folder, then one "name|program|arguments" per program.
compare_table() {
    local label="$1" folder="$2"
    shift 2
    local entries=("$@") count=$# round index
    for index in $(seq 0 $((count - 1))); do
        IFS='|' read -r _ program arguments <<<"${entries[$index]}"
        probe_once "$folder" "$program" "$arguments" >/dev/null # warms the disk cache
        : >"$work/table.$index"
    done
    for round in $(seq 1 "$rounds"); do
        for offset in $(seq 0 $((count - 1))); do
            index=$(((offset + round) % count))
            IFS='|' read -r _ program arguments <<<"${entries[$index]}"
            probe_once "$folder" "$program" "$arguments" >>"$work/table.$index"
        done
    done
    echo
    echo "$label ($rounds rounds, medians; ratios to the first line)"
    printf '  %-38s %9s %7s %11s %7s %11s %7s\n' "" start-up "" processor "" "page faults" ""
    local reference=""
    for index in $(seq 0 $((count - 1))); do
        IFS='|' read -r name _ _ <<<"${entries[$index]}"
        local line
        line="$(cut -d' ' -f1 "$work/table.$index" | median) $(cut -d' ' -f3 "$work/table.$index" | median) $(cut -d' ' -f4 "$work/table.$index" | median)"
        [ -z "$reference" ] && reference="$line"
        awk -v name="$name" -v line="$line" -v reference="$reference" 'BEGIN {
            split(line, v, " "); split(reference, r, " ")
            printf "  %-38s %6.1f ms %5.2f x %6d ms %5.2f x %11d %5.2f x\n", name, v[1], v[1] / r[1], v[2], v[2] / r[2], v[3], v[3] / r[3]
        }'
    done
}

if wanted 4; then
    echo
    echo "4. core (Google Benchmark)"
    "$build/bench/pimalorvesta_core_bench" --benchmark_min_time=0.2
fi

if wanted 5; then
    echo
    echo "5. logbook: 10,000 report files read into rows against cat reading them, and the rows' memory"
    "$build/bench/pimalorvesta_logbook_bench" 15 10000 | sed 's/^/  /'
    "$build/bench/pimalorvesta_logbook_window_bench" 5 10000 | sed 's/^/  /'
    echo "   airports and the map:"
    "$build/bench/pimalorvesta_places_bench" 7 10000 | sed 's/^/  /'
fi

# --- 6. The Windows program under Wine, against a Win32 window of the same size with one button.
if wanted 6; then
    cmake --preset windows-bench >/dev/null
    floor_variants=(pimalorvesta_win32_floor pimalorvesta_win32_floor_manifest
        pimalorvesta_win32_floor_common_controls pimalorvesta_win32_floor_resources
        pimalorvesta_win32_floor_libraries pimalorvesta_win32_floor_full)
    cmake --build --preset windows-bench --target pimalorvesta "${floor_variants[@]}"
    windows_build=build/windows-bench
    windows_program="$(realpath "${BENCH_WINDOWS_PROGRAM:-$windows_build/src/ui/win32/pimalorvesta.exe}")"
    windows_floor="$(realpath "$windows_build/bench/pimalorvesta_win32_floor.exe")"
    floor_full="$(realpath "$windows_build/bench/pimalorvesta_win32_floor_full.exe")"
    launcher=/usr/lib/wine/wine64
    wineserver=/usr/lib/wine/wineserver
    export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Booted once; then one server stays up for the whole run, so that every start pays for its own
    # process and not for starting the server (a pilot's Wine keeps it up the same way while any
    # program runs).
    "$launcher" wineboot -i >"$work/wineboot.log" 2>&1
    "$wineserver" -w
    "$wineserver" -p
    echo
    echo "Windows program: $windows_program"

    compare "6. the Windows program under Wine with a ready pilot.dat, against the Win32 floor" \
        "$work/pilot" "$windows_program" "$work/pilot" "$windows_floor" program floor
    compare "6. the Windows program under Wine in an empty folder, against the Win32 floor" \
        "$work/empty" "$windows_program" "$work/empty" "$windows_floor" program floor

    # Where the program's extra start-up goes: the floor with one of the program's factors added each
    # (bench/Win32FloorWindow.cpp), the program last.
    compare_table "6. the Win32 floor with the program's factors added, ready pilot.dat" "$work/pilot" \
        "floor|$windows_floor|" \
        "+ manifest (common controls 6)|$(realpath "$windows_build/bench/pimalorvesta_win32_floor_manifest.exe")|" \
        "+ manifest, linked to comctl32 alone|$(realpath "$windows_build/bench/pimalorvesta_win32_floor_common_controls.exe")|--common-controls" \
        "+ resources (manifest, icon, version)|$(realpath "$windows_build/bench/pimalorvesta_win32_floor_resources.exe")|" \
        "+ libraries (comctl32, comdlg32, shell32, ws2_32)|$(realpath "$windows_build/bench/pimalorvesta_win32_floor_libraries.exe")|" \
        "+ resources + libraries|$floor_full|" \
        "  + InitCommonControlsEx|$floor_full|--common-controls" \
        "  + WSAStartup|$floor_full|--winsock" \
        "  + the program's fonts|$floor_full|--gui-font" \
        "  + background bitmap|$floor_full|--background" \
        "  + 15 edit controls|$floor_full|--controls 15" \
        "  + 15 controls, two hidden windows|$floor_full|--controls 15 --hidden-windows 2" \
        "  + all of the above, tooltips, icon|$floor_full|--common-controls --winsock --gui-font --background --controls 15 --hidden-windows 2 --tooltips --icon" \
        "program|$windows_program|"

    # 150 % display scaling: the prefix's LogPixels, read when its server starts.
    "$launcher" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    "$wineserver" -k
    "$wineserver" -w
    "$wineserver" -p
    compare "6. the Windows program under Wine at 144 dpi with a ready pilot.dat, against the Win32 floor" \
        "$work/pilot" "$windows_program" "$work/pilot" "$windows_floor" program floor
    launcher=""
fi
