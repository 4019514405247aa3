#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private X server: run_under_wine.sh PROGRAM.exe [ARGS...]
set -euo pipefail
# shellcheck source=tests/win32/wine_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"
# Windows that no window manager takes care of: Wine then does not wait for one to confirm that a
# hidden window is withdrawn, which otherwise costs two seconds each time a window hides.
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$WINESERVER" -w
# The locale the tests pin, so the system's formats (the short date) read the same everywhere: Wine
# gives the C locale the formats of US English.
status=0
LC_ALL=C.UTF-8 "$WINE" "$@" || status=$?
exit $status
