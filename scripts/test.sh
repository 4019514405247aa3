#!/usr/bin/env bash
# Installs what is missing, builds the debug and the sanitizer presets and runs every test of both.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh

status=0
for preset in debug asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" --output-on-failure || status=1
done

# The Debian package: built, installed with apt, started from its menu entry, removed.
tests/packaging/test_debian_package.sh || status=1

# --- Fuzzing: every libFuzzer target for about 30 seconds, so CI keeps them building and running.
# A longer run: scripts/fuzz.sh SECONDS (see docs/reliability.md).
scripts/fuzz.sh 30 || status=1

exit $status
