#!/usr/bin/env bash
# Runs the windows' DPI tests of the Win32 window tests under Wine set to 120, 144 and 192 dpi in turn
# (125 %, 150 % and 200 %): run_dpi_under_wine.sh win32_window_tests.exe. The window tests' own run is
# the one at 96 dpi. One prefix is booted once; Wine takes a new DPI (LogPixels) when its server
# starts again, so the server is ended between the runs.
set -euo pipefail
# Room for the largest window at 192 dpi: the logbook, 1800 x 1280 pixels inside its frame. Windows
# larger than the screen would be cut to it.
wine_screen=2560x1600
# shellcheck source=tests/win32/wine_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
status=0
for dpi in 120 144 192; do
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    "$WINESERVER" -k
    "$WINESERVER" -w
    echo "--- Wine at $dpi dpi"
    PIMALORVESTA_TEST_DPI=$dpi LC_ALL=C.UTF-8 "$WINE" "$1" --gtest_filter='DpiScalingTest.*' || status=1
done
exit $status
