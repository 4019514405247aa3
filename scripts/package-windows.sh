#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows program and packs it twice: the installer (NSIS)
# and a zip that holds only pimalorvesta.exe, for pilots who keep the program in a folder of their
# own. Prints the paths of both, the installer first.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$source_dir/build/windows-release"
packages="$build/packages"

"$source_dir/scripts/install-deps.sh" >&2
"$source_dir/scripts/build-windows.sh" >&2
cmake --build "$build" --target pimalorvesta_launcher >&2

rm -f "$packages"/pimalorvesta-*-win64.exe "$packages"/pimalorvesta-*-win64.zip
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$packages" >&2
installer="$(ls "$packages"/pimalorvesta-*-win64.exe)"
zip_file="${installer%.exe}.zip"
zip -q -X -j "$zip_file" "$build/pimalorvesta.exe"
echo "$installer"
echo "$zip_file"
