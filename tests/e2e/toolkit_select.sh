# shellcheck shell=bash
# Sourced by the end-to-end scenarios that run on either toolkit, with the scenario's arguments:
#   qt PROGRAM [MORE...]  or  windows PIMALORVESTA.EXE PRINT_CLIPBOARD.EXE [MORE...]
# Sets toolkit, program, print_clipboard (Windows only) and scenario_args (the MORE that follow), then
# sources desktop_helpers.sh and the toolkit's own file (toolkit_qt.sh or toolkit_windows.sh). The
# sourcing script sets scenario_usage (what MORE it takes) first, and may name its failure picture
# (failure_name) after.

toolkit="${1:-}"
case "$toolkit" in
qt)
    [ $# -ge 2 ] || toolkit=""
    ;;
windows)
    [ $# -ge 3 ] || toolkit=""
    ;;
esac
if [ "$toolkit" != qt ] && [ "$toolkit" != windows ]; then
    echo "usage: $(basename "$0") qt PROGRAM ${scenario_usage:-}" >&2
    echo "       $(basename "$0") windows PIMALORVESTA.EXE PRINT_CLIPBOARD.EXE ${scenario_usage:-}" >&2
    exit 2
fi
program="$(realpath "$2")"
# The sourcing scenario reads scenario_args, toolkit_windows.sh print_clipboard.
# shellcheck disable=SC2034
if [ "$toolkit" = windows ]; then
    print_clipboard="$(realpath "$3")"
    scenario_args=("${@:4}")
else
    scenario_args=("${@:3}")
fi

# shellcheck source=tests/e2e/desktop_helpers.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/desktop_helpers.sh"
failure_name="$toolkit-e2e"
# shellcheck source=tests/e2e/toolkit_qt.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/toolkit_$toolkit.sh"
