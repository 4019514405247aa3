# shellcheck shell=bash
# Sourced by the Windows tests: a private X server and a private Wine prefix in a temporary folder,
# both ended when the sourcing script exits. Sets DISPLAY, WINEPREFIX, WINE and wine_work. The screen is
# 1600 x 1200 unless the sourcing script sets wine_screen (WIDTHxHEIGHT) first: room for the logbook
# window (1240 wide) and the tests that make it larger.
wine_work="$(mktemp -d /tmp/pimalorvesta-wine.XXXXXX)"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
xvfb_pid=""

end_wine_session() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" -k 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$wine_work"
}
trap end_wine_session EXIT

# Xvfb picks a free display number itself and tells it through a pipe, so parallel sessions never
# share a server.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 "${wine_screen:-1600x1200}x24" -nolisten tcp >"$wine_work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <&"$display_fd" || {
    echo "no X server could be started" >&2
    exit 1
}
exec {display_fd}<&-
export DISPLAY=":$display_number"

export WINEPREFIX="$wine_work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$WINE" wineboot -i >"$wine_work/wineboot.log" 2>&1
"$WINESERVER" -w
