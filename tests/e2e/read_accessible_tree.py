"""Reads the program's windows through AT-SPI as a screen reader does and checks what it would say.

Every control a screen reader stops at (buttons, radio buttons, fields, drop-down boxes, arrow
controls, pictures, tables) must have a name; the names and descriptions listed below are those the
forms' labels and hints give. The New Pilot panel is filled and its Save pressed, and New Report and
Logbook pressed, through the accessibility interfaces, as a screen reader's user would."""

import calendar
import datetime
import sys
import time

import pyatspi

STOPS = {"push button", "radio button", "text", "password text", "combo box", "scroll bar",
         "spin button", "image", "table", "slider"}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            fail(f"{what} (waited {seconds} s)")
        time.sleep(0.2)


def nodes(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from nodes(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def program_window(title, marker=None):
    """The shown window of that title; with a marker (role, name), the one that shows that control:
    the main and the report window share their title."""
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is None or window.name != title or not showing(window):
                    continue
                if marker is None or control(window, *marker) is not None:
                    return window
        return None
    return find


def control(window, role, name):
    for node in nodes(window):
        if node.getRoleName() == role and node.name == name and showing(node):
            return node
    return None


def check_window(title, marker, expected):
    """expected: (role, name, description or None) for the controls the window must show."""
    window = wait_for(f"no window titled {title!r} with the {marker[0]} {marker[1]!r}",
                      program_window(title, marker))
    problems = []
    for node in nodes(window):
        if node.getRoleName() in STOPS and showing(node) and not node.name.strip():
            problems.append(f"a {node.getRoleName()} without a name")
    for role, name, description in expected:
        node = control(window, role, name)
        if node is None:
            problems.append(f"no {role} named {name!r}")
        elif description is not None and node.description != description:
            problems.append(f"{role} {name!r} is described as {node.description!r}, not {description!r}")
    if problems:
        fail(f"{title}: " + "; ".join(problems))
    print(f"{title}: {len(expected)} controls read as the form says")
    return window


def press(window, role, name):
    node = control(window, role, name)
    if node is None:
        fail(f"no {role} {name!r} to press")
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("press", "click", "Press", "SetFocus") and action.getName(index) != "SetFocus":
            action.doAction(index)
            return
    action.doAction(0)


main = check_window("Pimalorvesta", ("push button", "New Report"), [
    ("push button", "New Report", None),
    ("push button", "Quit", None),
    ("push button", "About Pimalorvesta", None),
    ("push button", "Logbook", "Every report in this folder as a flight, with totals and exports"),
    ("push button", "Save", None),
    ("text", "Name", "Please enter name and lastname"),
    ("text", "Callsign", "Your favorite callsign"),
    ("text", "QVA#", "Enter your QVA-Number"),
    ("text", "E-Mail:", "Your E-Mail Adress"),
    ("text", "Office:", "Send report to:"),
    ("image", "Background picture", None),
])

for name, typed in (("Name", "Jane Doe"), ("Callsign", "KMA042"), ("QVA#", "4711"),
                    ("E-Mail:", "jane@example.org")):
    control(main, "text", name).queryEditableText().setTextContents(typed)
press(main, "push button", "Save")
wait_for("the New Pilot panel did not close after Save", lambda: None if control(main, "text", "Name") else True)
press(main, "push button", "New Report")

report = check_window("Pimalorvesta", ("push button", "Exit"), [
    ("text", "Airline:", "Choose or edit your airline  "),
    ("text", "Flight:", "Flight-Code, for QVA-Lines please only the four numbers, f.i. 0050 for line0050"),
    ("text", "No.aboard:", "max. 500 Pass."),
    ("spin button", "Number aboard", None),
    ("text", "Aircraft:", "Choose or Edit Aircraft"),
    ("text", "Departure:", None),
    ("text", "Destination:", None),
    ("text", "Route:", None),
    ("text", "Cruise Speed:", "av.Cruisespeed in Kts"),
    ("text", "Altitude:", "av. Altitude in Ft."),
    ("text", "Fuel used:", "in Gal"),
    ("radio button", "VFR", None),
    ("radio button", "IFR", None),
    ("text", "Remarks:", "max 99 lines of text"),
    ("text", "Departure time, hours", None),
    ("text", "Departure time, minutes", None),
    ("spin button", "Departure time, hours", "hh:mm"),
    ("spin button", "Departure time, minutes", "hh:mm"),
    ("text", "Arrival time, hours", None),
    ("text", "Arrival time, minutes", None),
    ("spin button", "Arrival time, hours", None),
    ("spin button", "Arrival time, minutes", None),
    ("text", "Time zone change, hours", None),
    ("spin button", "Time zone change, hours", "Set Timezone-Change"),
    ("text", "Time en route, hours", None),
    ("text", "Time en route, minutes", None),
    ("push button", "Copy to clipboard", None),
    ("push button", "Send to", None),
    ("push button", "Save", None),
    ("push button", "Exit", None),
    ("push button", "Flight plan...", None),
    ("image", "Airline logo", None),
])
# The arrow controls announce what their fields show, not the bar's position behind it.
for name, shown in (("Departure time, hours", 0), ("Number aboard", 1), ("Time zone change, hours", 0)):
    value = control(report, "spin button", name).queryValue().currentValue
    if value != shown:
        fail(f"the arrow control {name!r} announces {value}, its field shows {shown}")
hours = control(report, "text", "Departure time, hours").queryText()
if hours.getText(0, -1) != "00":
    fail(f"the departure hours read {hours.getText(0, -1)!r}")
# The drop-down boxes tell their label through the labelled-by relation as well.
for box in [n for n in nodes(report) if n.getRoleName() == "combo box" and showing(n)]:
    labels = [target.name for relation in box.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    if not labels:
        fail(f"the drop-down box {box.name!r} has no label")

press(report, "push button", "Exit")
main = wait_for("the main window did not come back",
                program_window("Pimalorvesta", ("push button", "New Report")))
press(main, "push button", "Logbook")
logbook = check_window("Logbook", ("table", "Flights"), [
    ("text", "Filter:", "Words to look for in every column, the route, the remarks and the file name"),
    ("table", "Flights", None),
    ("text", "Totals", None),
    ("push button", "Show report", "The report file as it was written"),
    ("push button", "Close", None),
])
chart = [n for n in nodes(logbook) if n.name == "Hours per month, the last 24 months" and n.getRoleName() != "label"]
if not chart:
    fail("the logbook's chart has no name")
today = datetime.date.today()
expected_chart = f"{calendar.month_name[today.month]} {today.year}: 1:30 hours, 1 flight; no flights in the other months"
# The chart stands in the form's frame of the same name.
wait_for(f"the chart does not read {expected_chart!r} but {[n.description for n in chart]!r}",
         lambda: True if any(n.description == expected_chart for n in chart) else None)
print("Logbook: the chart reads as hours per month")
