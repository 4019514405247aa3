#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64: one static build/windows-release/pimalorvesta.exe
# that runs from any folder with nothing else installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake --preset windows-release
cmake --build --preset windows-release --target pimalorvesta
exe=build/windows-release/src/ui/win32/pimalorvesta.exe
cp "$exe" build/windows-release/pimalorvesta.exe
echo "build/windows-release/pimalorvesta.exe: $(stat -c %s build/windows-release/pimalorvesta.exe) bytes"
