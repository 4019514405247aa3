#!/usr/bin/env bash
# Installs what is missing, builds the release program and makes the Debian package of it; prints
# the package's path. Install it with: sudo apt-get install ./build/release/packages/pimalorvesta_*.deb
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$source_dir/scripts/install-deps.sh" >&2
cmake -S "$source_dir" --preset release >/dev/null
cmake --build "$source_dir/build/release" >&2
packages="$source_dir/build/release/packages"
rm -f "$packages"/pimalorvesta_*.deb
cpack --config "$source_dir/build/release/CPackConfig.cmake" -G DEB -B "$packages" >&2
ls "$packages"/pimalorvesta_*.deb
