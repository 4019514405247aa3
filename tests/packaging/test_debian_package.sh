#!/usr/bin/env bash
# Checks the Debian package as a pilot meets it: its menu entry and software-centre entry validate,
# apt installs it, the menu entry's command starts the program under a private X server in a fresh
# home folder, the program's files land in "Flight Reports" of the documents folder (or of the home
# folder), started from a terminal it stays where it was started, and apt removes it cleanly while
# the pilot's files stay.
# Needs root (or sudo) for apt. Usage: test_debian_package.sh [PACKAGE.deb]; without a package
# scripts/package.sh builds one.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
app_id="example.pimalorvesta.Pimalorvesta"
package_name="pimalorvesta"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi

work="$(mktemp -d /tmp/pimalorvesta-package.XXXXXX)"
xvfb_pid=""
program_pid=""
window=""
installed_here=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "$installed_here" ]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -q "$package_name" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- what the program printed:" >&2
        tail -n 40 "$work/program.log" >&2
    fi
    exit 1
}

is_installed() { dpkg-query -W -f='${Status}' "$package_name" 2>/dev/null | grep -q 'install ok installed'; }

# --- the package and what it carries ---------------------------------------------------------------
deb="${1:-$("$source_dir/scripts/package.sh" | tail -n 1)}"
deb="$(realpath "$deb")"
[ -f "$deb" ] || fail "no package at $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package_name" ] || fail "package name: $(field Package)"
[ "$(field Section)" = "games" ] || fail "section: $(field Section)"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description: $(field Description)"
# Found by dpkg-shlibdeps from the program's libraries, not written by hand.
for library in libqt6widgets6 libqt6gui6 libcurl4 libstdc++6 libc6; do
    [[ ", $(field Depends)" == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
done
# The system's certificates, which libcurl checks SimBrief's against.
[[ ", $(field Depends)," == *", ca-certificates,"* ]] || fail "Depends lacks ca-certificates: $(field Depends)"

staged="$work/staged"
dpkg-deb -x "$deb" "$staged"
desktop_file="$staged/usr/share/applications/$app_id.desktop"
metainfo="$staged/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop_file" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

cmp "$source_dir/src/ui/images/icon.svg" "$staged/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "the scalable icon is not the program's icon"
# Width and height stand as 32-bit big-endian numbers at bytes 16 and 20 of a PNG file.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for side in 16 24 32 48 64 128 256; do
    png="$staged/usr/share/icons/hicolor/${side}x${side}/apps/$app_id.png"
    [ -f "$png" ] || fail "no ${side}x${side} icon"
    [ "$(png_size "$png")" = "${side}x${side}" ] || fail "the ${side}x${side} icon measures $(png_size "$png")"
done

# --- installing it ---------------------------------------------------------------------------------
# Removing the package at the end would take away an installation this test did not make.
is_installed && fail "$package_name is installed already; remove it before running this test"
installed_here=yes
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$deb" >"$work/apt-install.log" 2>&1 ||
    fail "apt-get install failed: $(tail -n 20 "$work/apt-install.log")"
is_installed || fail "dpkg does not list $package_name as installed"
dpkg-query -L "$package_name" >"$work/package-paths"
installed_entry="/usr/share/applications/$app_id.desktop"
[ -f "$installed_entry" ] || fail "no menu entry at $installed_entry"

# The menu entry's command, without field codes (it has no quoting).
exec_line="$(sed -n 's/^Exec=//p' "$installed_entry" | sed 's/ *%[fFuUick]//g')"
read -r -a menu_command <<<"$exec_line"
[ "${#menu_command[@]}" -gt 0 ] || fail "the menu entry has no command"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$installed_entry")"

# --- a private X server ----------------------------------------------------------------------------
for number in $(seq 141 190); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=":$number"
    for _ in $(seq 1 100); do
        DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no X server could be started"

# --- starting the installed program ----------------------------------------------------------------
# A fresh session: a new home folder and nothing of this shell's environment but the display.
fresh_home() { # $1: name
    local home="$work/homes/$1"
    mkdir -p "$home/.config" "$home/.local/share" "$work/runtime/$1"
    chmod 700 "$work/runtime/$1"
    echo "$home"
}
# Runs the command in a session with home folder $1, replacing the calling (sub)shell, so that the
# caller's background process id is the program's own: the launcher hands over to it with exec too.
in_session() { # $1: home folder, then the command
    local home="$1" runtime
    runtime="$work/runtime/$(basename "$1")"
    shift
    exec env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$display" LANG=C.UTF-8 \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$runtime" \
        QT_QPA_PLATFORM=xcb "$@"
}

# Starts the command in folder $2 of a session with home folder $1 and waits for the main window.
start_program() { # $1: home, $2: folder started in, then the command
    local home="$1" started_in="$2"
    shift 2
    (cd "$started_in" && in_session "$home" "$@") >"$work/program.log" 2>&1 &
    program_pid=$!
    window="$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --name '^Pimalorvesta$' | head -n 1)" ||
        fail "no main window appeared ($*)"
}

stop_program() {
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    DISPLAY="$display" timeout 30 bash -c \
        'while xdotool search --onlyvisible --name "^Pimalorvesta\$" >/dev/null 2>&1; do sleep 0.1; done' ||
        fail "the main window stayed after the program ended"
}

# Starts the command and checks that the program works in folder $3 and has made its lists there.
start_and_check() { # $1: home, $2: folder started in, $3: expected working folder, then the command
    local home="$1" started_in="$2" expected="$3"
    shift 3
    start_program "$home" "$started_in" "$@"
    [ "$(readlink "/proc/$program_pid/cwd")" = "$expected" ] ||
        fail "the program works in '$(readlink "/proc/$program_pid/cwd")', not '$expected'"
    # The report window, created hidden at start, has seeded both lists by the time the main window shows.
    [ "$(cat "$expected/planes.dat")" = $'Cessna\r' ] || fail "planes.dat in '$expected': $(od -c "$expected/planes.dat" 2>&1)"
    [ "$(cat "$expected/airline.dat")" = $'KorMira Island Airways\r' ] ||
        fail "airline.dat in '$expected': $(od -c "$expected/airline.dat" 2>&1)"
    if [ -n "$wm_class" ]; then
        DISPLAY="$display" xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"" ||
            fail "the window's class is not '$wm_class': $(DISPLAY="$display" xprop -id "$window" WM_CLASS)"
    fi
    stop_program
}

no_data_files_in() { # $1: folder
    local found
    found="$(find "$1" -maxdepth 1 -type f \( -name '*.dat' -o -name 'REP*' \) | head -n 1)"
    [ -z "$found" ] || fail "a data file spilled into '$1': $found"
}

from_menu() { # $1: home folder, $2: the folder the program must work in
    start_and_check "$1" "$1" "$2" "${menu_command[@]}"
    grep -qF "$2" "$work/program.log" || fail "the launcher did not say where the files are: $(cat "$work/program.log")"
    no_data_files_in "$1"
}

# A documents folder set up by xdg-user-dirs, under a name other than the usual one.
home="$(fresh_home documents)"
mkdir "$home/Mes documents"
# shellcheck disable=SC2016 # the file names $HOME itself, as xdg-user-dirs writes it
echo 'XDG_DOCUMENTS_DIR="$HOME/Mes documents"' >"$home/.config/user-dirs.dirs"
from_menu "$home" "$home/Mes documents/Flight Reports"
no_data_files_in "$home/Mes documents"
# The second start finds the folder and keeps what the pilot's lists have learnt.
printf 'Cessna\r\nPiper\r\n' >"$home/Mes documents/Flight Reports/planes.dat"
start_program "$home" "$home" "${menu_command[@]}"
[ "$(cat "$home/Mes documents/Flight Reports/planes.dat")" = $'Cessna\r\nPiper\r' ] ||
    fail "the second start changed planes.dat"
stop_program

# No documents folder set up: the home folder takes its place.
home="$(fresh_home no-documents)"
from_menu "$home" "$home/Flight Reports"

# A documents folder set up but gone: the home folder again, no documents folder is made up.
home="$(fresh_home documents-gone)"
# shellcheck disable=SC2016
echo 'XDG_DOCUMENTS_DIR="$HOME/Documents"' >"$home/.config/user-dirs.dirs"
from_menu "$home" "$home/Flight Reports"
[ ! -e "$home/Documents" ] || fail "the launcher created the missing documents folder"

# From a terminal the program stays in the folder it was started in.
home="$(fresh_home terminal)"
mkdir "$home/club"
printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nreports@kormira-airways.example\r\n' >"$home/club/pilot.dat"
start_and_check "$home" "$home/club" "$home/club" pimalorvesta
[ ! -e "$home/Flight Reports" ] || fail "started from a terminal, the program made a Flight Reports folder"

# --- removing it -----------------------------------------------------------------------------------
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -q "$package_name" >"$work/apt-purge.log" 2>&1 ||
    fail "apt-get purge failed: $(tail -n 20 "$work/apt-purge.log")"
installed_here=""
is_installed && fail "dpkg still lists $package_name as installed"
while read -r path; do
    # Shared folders such as /usr/bin stay; the package's own go with it.
    [ -d "$path" ] && [[ "$path" != *pimalorvesta* ]] && continue
    [ ! -e "$path" ] || fail "$path stayed after the package was removed"
done <"$work/package-paths"
# The pilot's files are not the package's.
for kept in "$work/homes/documents/Mes documents/Flight Reports/planes.dat" \
    "$work/homes/no-documents/Flight Reports/airline.dat" "$work/homes/terminal/club/pilot.dat"; do
    [ -f "$kept" ] || fail "removing the package took the pilot's file $kept"
done

echo "debian package: built, validated, installed, started from its menu entry and a terminal, removed"
