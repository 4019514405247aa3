#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private X server: run_under_wine.sh PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"
status=0
"$WINE" "$@" || status=$?
exit $status
