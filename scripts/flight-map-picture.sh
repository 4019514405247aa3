#!/usr/bin/env bash
# Makes docs/flight-map.png: the built Qt program under a private X server, on a folder of twelve
# reports of which two were recorded (their .gpx beside them), the logbook open, the newest flight
# selected, and the map window's picture taken once the tracks are in and the selection shows.
# Usage: scripts/flight-map-picture.sh [PROGRAM] [PICTURE]
#   PROGRAM  the Qt program (build/debug/src/ui/qt/pimalorvesta)
#   PICTURE  where the picture goes (docs/flight-map.png)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program="$(realpath "${1:-build/debug/src/ui/qt/pimalorvesta}")"
picture="$(realpath -m "${2:-docs/flight-map.png}")"

# shellcheck source=tests/e2e/desktop_helpers.sh
source tests/e2e/desktop_helpers.sh
failure_name="flight-map-picture"
# shellcheck source=tests/e2e/toolkit_qt.sh
source tests/e2e/toolkit_qt.sh
# A screen wide enough that the map window stands beside the logbook, never over its table: the
# click on a row that lands on the map window selects nothing (as it did on a 1280 x 1024 screen).
start_session() {
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 2200x1300x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 30 display_number <&"$display_fd" || fail "no X server could be started"
    exec {display_fd}<&-
    export DISPLAY=":$display_number"
}
start_session
trap end_session EXIT

mkdir "$work/pilot"
cd "$work/pilot"
printf 'Ada Lovelace\r\nADA1\r\n4711\r\nada@pilots.example\r\nlogbook@kormira-airways.example\r\n' >pilot.dat
printf 'Airbus A320\r\n' >planes.dat
printf 'Kormira Island Airways\r\n' >airline.dat
rule="$(printf -- '-%.0s' $(seq 1 66))"
report() { # $1 number, $2 date, $3 from, $4 to, $5 en route
    printf '%s\r\n' "$rule" "   Kormira Island Airways" "   Virtual Airline Flight Report" "$rule" \
        "Flight  : 0050" "Report #: $1" "Date    : $2" "Name    : Ada Lovelace" "Callsign: ADA1" \
        "QVA#    : 4711" "EMail   : ada@pilots.example" "# Aboard: 120" "VFR/IFR : IFR" \
        "Aircraft: Airbus A320" "Depart. : $3" "Destin. : $4" "Dep.time: 10:30" "Enroute : $5" \
        "Fuel    : 5200" "Route1  : DCT" "Route2  : N.A." "Speed   : 450" "Altitude: 36000" "$rule" \
        >"$1.TXT"
}
report REP00001 2024/1/8 EGLL LSZH 01:25
report REP00002 2024/1/12 LSZH LEMD 02:05
report REP00003 2024/1/20 "Madrid" "Lisbon (LPPT)" 01:10
report REP00004 2024/2/2 LPPT EGLL 02:30
report REP00005 2024/2/9 "EGLL London Heathrow" EHAM 01:05
report REP00006 2024/2/17 EHAM EKCH 01:20
report REP00007 2024/2/25 EKCH ENGM 01:05
report REP00008 2024/3/3 ENGM BIKF 02:45
report REP00009 2024/3/10 BIKF EGLL 02:55
report REP00010 2024/3/16 EGLL LIRF 02:25
report REP00011 2024/3/23 LIRF LOWW 01:30
report REP00012 2024/3/30 LOWW "EDDF Frankfurt/Main" 01:15

# Two flights as the recorder keeps them: a point every 5 s in the cruise, every second near the
# ground; departures and arrivals by way of their procedures' turns, the cruise along the airways'
# corners, not the great circle.
python3 - <<'PYTHON'
import math

def gpx(name, out, waypoints, cruise_ft):
    legs = []
    for (a, b) in zip(waypoints, waypoints[1:]):
        legs.append((a, b))
    points = []
    t = out + 300
    total = sum(math.hypot(b[0] - a[0], (b[1] - a[1]) * math.cos(math.radians(a[0]))) for a, b in legs)
    flown = 0.0
    for a, b in legs:
        length = math.hypot(b[0] - a[0], (b[1] - a[1]) * math.cos(math.radians(a[0])))
        steps = max(1, int(length / 0.0104))
        for k in range(steps):
            f = k / steps
            lat, lon = a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])
            along = flown + f * length
            near = min(along, total - along)
            alt = min(cruise_ft, near * 60 * 330)
            points.append((t, lat, lon, alt))
            t += 1 if near < 0.3 else 5
        flown += length
    last = waypoints[-1]
    points.append((t, last[0], last[1], 0))
    iso = lambda s: __import__("time").strftime("%Y-%m-%dT%H:%M:%SZ", __import__("time").gmtime(s))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="Pimalorvesta" xmlns="http://www.topografix.com/GPX/1/1" '
             'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:pim="urn:x-pimalorvesta:flight:1" '
             'xsi:schemaLocation="http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd">',
             ' <metadata>', '  <time>%s</time>' % iso(out), '  <extensions>', '   <pim:flight>',
             '    <pim:out>%s</pim:out>' % iso(out), '    <pim:off>%s</pim:off>' % iso(out + 300),
             '    <pim:on>%s</pim:on>' % iso(t - 120), '    <pim:in>%s</pim:in>' % iso(t + 300),
             '   </pim:flight>', '  </extensions>', ' </metadata>', ' <trk>', '  <name>Flight</name>', '  <trkseg>']
    for (s, lat, lon, alt) in points:
        lines += ['   <trkpt lat="%.6f" lon="%.6f">' % (lat, lon), '    <ele>%.1f</ele>' % (alt * 0.3048),
                  '    <time>%s</time>' % iso(s), '   </trkpt>']
    lines += ['  </trkseg>', ' </trk>', '</gpx>']
    open(name, "w", newline="").write("\r\n".join(lines) + "\r\n")

# Vienna to Frankfurt: the departure west, north of the Alps by Linz and Nuremberg, the arrival from
# the east to runway 25.
gpx("REP00012.gpx", 1711794600, [(48.1103, 16.5697), (48.02, 16.25), (48.16, 15.60), (48.23, 14.19),
    (48.99, 12.90), (49.50, 11.08), (49.90, 9.80), (50.06, 9.05), (50.0365, 8.5613)], 36000)
# Reykjavik to London: south-east over the Faroes and Scotland's west coast.
gpx("REP00009.gpx", 1710064800, [(63.985, -22.6056), (63.70, -21.60), (61.80, -12.60), (59.50, -7.50),
    (56.50, -5.50), (54.00, -3.20), (52.60, -1.50), (51.75, -0.90), (51.4706, -0.4619)], 37000)
PYTHON

start_program "$program"
main="$(wait_for_window Pimalorvesta 799x600)"
xdotool windowfocus --sync "$main"
click "$main" 748 456 # Logbook at 704,440
logbook="$(wait_for_window Logbook 1240x660)"
xdotool windowmove --sync "$logbook" 0 0
click "$logbook" 1176 429 # Map... at 1120,417
map="$(wait_for_window 'Map of the flights shown' 900x560)"
xdotool windowmove --sync "$map" 1260 0

# The map is stable once the folder and the tracks are read: two pictures alike half a second apart.
shot() { import -window "$map" "$work/$1.png" 2>/dev/null; }
settled() {
    shot a && sleep 0.5 && shot b && compare -metric AE "$work/a.png" "$work/b.png" null: 2>/dev/null
}
wait_until "the map did not settle" 30 settled
# The newest flight (Vienna to Frankfurt) is the table's first row; the click selects once the rows
# are in, and the map then draws that flight in the desktop's highlight colour (Qt's own palette's
# under a bare X server). A picture that merely differs is no proof: a click that lands on the map
# window changes its buttons' look, and selects nothing.
highlight="#308CC6"
highlighted() {
    local count
    count="$(/usr/bin/convert "$work/b.png" -crop 900x500+0+0 -format %c histogram:info:- |
        grep -i "$highlight" | awk '{ sum += $1 } END { print sum + 0 }')"
    [ "$count" -ge 40 ]
}
selected() {
    click "$logbook" 300 76 # the first row of the table at 8,40
    settled && highlighted
}
wait_until "the selection did not show on the map" 30 selected
cp "$work/b.png" "$picture"
echo "wrote $picture"
