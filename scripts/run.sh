#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts it as its menu entry does: in
# "Flight Reports" under the documents folder (or the home folder), where it keeps the pilot's
# profile, lists and reports. The launcher says which folder that is.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$source_dir/scripts/install-deps.sh"
cmake -S "$source_dir" --preset release >/dev/null
cmake --build "$source_dir/build/release"
exec "$source_dir/build/release/src/ui/qt/pimalorvesta-launcher" "$@"
