#!/usr/bin/env bash
# Checks the Windows packages as a pilot meets them, under Wine in a fresh prefix and a fresh home
# folder on a private X server: the zip holds pimalorvesta.exe and nothing else; the installer,
# run silently, puts the program under Program Files and a shortcut into the Start menu; the
# shortcut starts the program in "Flight Reports" of the user's Documents, made on first use;
# installing again replaces the installation; the silent uninstaller takes the program, its shortcut and its registry entry away and leaves the
# pilot's files as they were.
# Usage: test_windows_installer.sh [INSTALLER.exe ZIP]; without them scripts/package-windows.sh
# builds both.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

if [ $# -ge 2 ]; then
    installer="$(realpath "$1")"
    zip_file="$(realpath "$2")"
else
    mapfile -t packages < <("$source_dir/scripts/package-windows.sh" | tail -n 2)
    installer="${packages[0]}"
    zip_file="${packages[1]}"
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$installer" ] || fail "no installer at $installer"
[ -f "$zip_file" ] || fail "no zip at $zip_file"

# --- the zip ----------------------------------------------------------------------------------------
[ "$(unzip -Z1 "$zip_file")" = "pimalorvesta.exe" ] || fail "the zip holds: $(unzip -Z1 "$zip_file" | tr '\n' ' ')"

# --- a fresh home folder, X server and Wine prefix -------------------------------------------------
# Wine links the prefix's Documents to the documents folder of the Linux home (the home folder itself
# when none is set up), so a home of the test's own keeps the pilot's files away from the real one.
home="$(mktemp -d /tmp/pimalorvesta-windows-home.XXXXXX)"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$home/Documents"
# shellcheck disable=SC2016 # the file names $HOME itself, as xdg-user-dirs writes it
echo 'XDG_DOCUMENTS_DIR="$HOME/Documents"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
# shellcheck source=tests/win32/wine_session.sh
source "$source_dir/tests/win32/wine_session.sh"
trap 'end_wine_session; rm -rf "$home"' EXIT
drive_c="$WINEPREFIX/drive_c"

unzip -q "$zip_file" -d "$wine_work/zip"

# Prints the Unix path of a Windows path.
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# Prints a value of the registry.
registry_value() { # $1: key, $2: value name
    "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pimalorvesta'

# --- installing ----------------------------------------------------------------------------------------
"$WINE" "$installer" /S || fail "the installer exited with status $?"
"$WINESERVER" -w

program_files="$(unix_path "$(registry_value 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)")"
[ -n "$program_files" ] || fail "Wine does not name its Program Files folder"
installed="$program_files/Pimalorvesta"
[ -f "$installed/pimalorvesta.exe" ] || fail "no pimalorvesta.exe in $installed: $(ls -A "$installed" 2>&1)"
cmp "$wine_work/zip/pimalorvesta.exe" "$installed/pimalorvesta.exe" ||
    fail "the installed program differs from the one in the zip"
[ -f "$installed/Uninstall.exe" ] || fail "no uninstaller in $installed"
[ "$(registry_value "$uninstall_key" DisplayName)" = "Pimalorvesta" ] ||
    fail "Windows' list of installed programs does not show Pimalorvesta"

mapfile -t shortcuts < <(find "$drive_c" -path '*/Start Menu/Programs/*' -name 'Pimalorvesta.lnk')
[ "${#shortcuts[@]}" -eq 1 ] || fail "expected one Start-menu shortcut, found: ${shortcuts[*]:-none}"
shortcut="${shortcuts[0]}"
# Windows keeps a shortcut's target path as text in the shortcut.
grep -qaF 'Pimalorvesta\pimalorvesta-launcher.exe' "$shortcut" ||
    fail "the shortcut does not start the launcher: $(strings "$shortcut" | tr '\n' ' ')"

# The user's Documents folder as Windows names it, and where that is inside the prefix.
documents_windows="$(registry_value "$shell_folders" Personal)"
[ -n "$documents_windows" ] || fail "Wine does not name the Documents folder"
documents="$(unix_path "$documents_windows")"
[ "$(realpath "$documents")" = "$(realpath "$home/Documents")" ] ||
    fail "the prefix's Documents ($documents) is not the test's documents folder"
reports="$documents/Flight Reports"
[ ! -e "$reports" ] || fail "the installer made $reports; the shortcut's first start does"

# --- starting it from the Start menu -----------------------------------------------------------------
window=""
program_pid=""
# Starts the shortcut the way the Start menu does, from a folder of its own, and waits for the window.
start_from_menu() {
    mkdir -p "$wine_work/started-from"
    (cd "$wine_work/started-from" && "$WINE" start "$(winepath_of "$shortcut")") >"$wine_work/start.log" 2>&1 ||
        fail "wine could not start the shortcut: $(cat "$wine_work/start.log")"
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Pimalorvesta$' | head -n 1)" ||
        fail "no main window appeared"
    program_pid="$(xdotool getwindowpid "$window")"
    [ -n "$program_pid" ] || fail "the window names no process"
}
winepath_of() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
stop_program() {
    kill "$program_pid"
    timeout 30 bash -c "while kill -0 $program_pid 2>/dev/null; do sleep 0.1; done" || fail "the program did not end"
    timeout 30 bash -c 'while xdotool search --onlyvisible --name "^Pimalorvesta\$" >/dev/null 2>&1; do sleep 0.1; done' ||
        fail "the main window stayed after the program ended"
}

start_from_menu
[ -d "$reports" ] || fail "the first start did not make $reports"
# The report window, created hidden at start, has seeded both lists by the time the main window shows.
[ "$(cat "$reports/planes.dat")" = $'Cessna\r' ] || fail "planes.dat: $(od -c "$reports/planes.dat" 2>&1)"
[ "$(cat "$reports/airline.dat")" = $'KorMira Island Airways\r' ] ||
    fail "airline.dat: $(od -c "$reports/airline.dat" 2>&1)"
[ -z "$(ls -A "$wine_work/started-from")" ] ||
    fail "files landed where the shortcut was started from: $(ls -A "$wine_work/started-from")"
[ -z "$(find "$installed" -name '*.dat')" ] || fail "files landed in the program's folder"
stop_program

# The second start finds the folder and the pilot's files as they are.
printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nreports@kormira-airways.example\r\n' >"$reports/pilot.dat"
printf 'Cessna\r\nPiper\r\n' >"$reports/planes.dat"
printf 'a report\r\n' >"$reports/REP04711.QVA"
start_from_menu
[ "$(cat "$reports/planes.dat")" = $'Cessna\r\nPiper\r' ] || fail "the second start changed planes.dat"
stop_program
(cd "$reports" && sha256sum ./*) >"$wine_work/pilot-files.sha256"

# --- installing again over it, as an update does --------------------------------------------------------
# The installer removes the installation it finds first, silently too.
"$WINE" "$installer" /S || fail "installing again: the installer exited with status $?"
"$WINESERVER" -w
cmp "$wine_work/zip/pimalorvesta.exe" "$installed/pimalorvesta.exe" || fail "installing again: the program differs"
mapfile -t shortcuts_again < <(find "$drive_c" -path '*/Start Menu/Programs/*' -name 'Pimalorvesta.lnk')
[ "${shortcuts_again[*]}" = "$shortcut" ] || fail "installing again: the shortcuts are ${shortcuts_again[*]:-none}"
(cd "$reports" && sha256sum --quiet -c "$wine_work/pilot-files.sha256") || fail "installing again changed the pilot's files"

# --- removing it ---------------------------------------------------------------------------------------
# The uninstaller copies itself to the temporary folder and works from there, so its end is seen in
# the files it removes.
"$WINE" "$(winepath_of "$installed/Uninstall.exe")" /S || fail "the uninstaller exited with status $?"
timeout 60 bash -c "while [ -e '$installed' ]; do sleep 0.2; done" ||
    fail "the program's folder stayed: $(ls -A "$installed")"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut stayed"
[ ! -e "$(dirname "$shortcut")" ] || fail "the Start-menu folder stayed"
[ -z "$(registry_value "$uninstall_key" DisplayName)" ] || fail "the list of installed programs still shows it"
(cd "$reports" && sha256sum --quiet -c "$wine_work/pilot-files.sha256") || fail "the uninstaller changed the pilot's files"
[ "$(find "$reports" -mindepth 1 | wc -l)" -eq "$(wc -l <"$wine_work/pilot-files.sha256")" ] ||
    fail "the pilot's folder holds other files now: $(ls -A "$reports")"

echo "windows installer: zip checked, installed, started from the Start menu twice, installed again, uninstalled; the pilot's files stay"
