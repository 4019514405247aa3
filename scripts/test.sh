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

# --- Windows: the Win32 program cross-built with mingw-w64; its window tests and its end-to-end test
# run under Wine, each on a private X server. The release build is the .exe that pilots get.
cmake --preset windows-debug -DPIMALORVESTA_BUILD_TESTS=ON
cmake --build --preset windows-debug
ctest --test-dir build/windows-debug --output-on-failure || status=1
scripts/build-windows.sh || status=1
tests/e2e/windows_file_a_report.sh build/windows-release/pimalorvesta.exe \
    build/windows-debug/tests/win32/print_clipboard.exe || status=1
tests/packaging/test_windows_installer.sh || status=1
# --- end of the Windows block

exit $status
