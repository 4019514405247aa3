#!/usr/bin/env python3
"""Turns a Qt Designer form into the control table of the Win32 window.

The Designer forms are the only description of the windows' layout; the Win32 windows are built from
the header this script writes, so a control moved in the form moves in both programs.

Usage: ui_to_win32.py FORM.ui OUTPUT.h
"""

import sys
import xml.etree.ElementTree as ElementTree

KINDS = {
    "QLabel": "Label",
    "QPushButton": "Button",
    "QRadioButton": "RadioButton",
    "QLineEdit": "Edit",
    "QPlainTextEdit": "Memo",
    "QComboBox": "ComboBox",
    "QScrollBar": "ScrollBar",
    "QGroupBox": "GroupBox",
    "QFrame": "Panel",
}
CONTAINERS = {"GroupBox", "Panel"}


def c_string(text):
    if text is None:
        return "nullptr"
    # Forms are UTF-8; every text of ours is ASCII, and the Win32 side passes bytes through as they are.
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + escaped + '"'


def prop(widget, name):
    return widget.find(f"property[@name='{name}']")


def text_of(widget, name):
    found = prop(widget, name)
    if found is None:
        return None
    string = found.find("string")
    return "" if string is None or string.text is None else string.text


def flag_of(widget, name, default=False):
    found = prop(widget, name)
    if found is None or found.find("bool") is None:
        return default
    return found.find("bool").text == "true"


def number_of(widget, name, default=0):
    found = prop(widget, name)
    if found is None or found.find("number") is None:
        return default
    return int(found.find("number").text)


def enum_of(widget, name):
    found = prop(widget, name)
    if found is None:
        return ""
    value = found.find("enum")
    return "" if value is None else value.text


def geometry_of(widget):
    rect = prop(widget, "geometry").find("rect")
    return [int(rect.find(part).text) for part in ("x", "y", "width", "height")]


def font_of(widget, kind):
    found = prop(widget, "font")
    bold = found is not None and found.find("font/bold") is not None and found.find("font/bold").text == "true"
    if not bold:
        return "Normal"
    # Bold labels are the small print of the form (the pilot block); bold fields keep the window's size.
    return "SmallBold" if kind == "Label" else "Bold"


def collect(parent, container, origin, controls):
    for widget in parent.findall("widget"):
        qt_class = widget.get("class")
        if qt_class not in KINDS:
            raise SystemExit(f"{widget.get('name')}: no Win32 control for {qt_class}")
        kind = KINDS[qt_class]
        if kind == "Label" and widget.get("name") == "Image1":
            kind = "Picture"
        x, y, width, height = geometry_of(widget)
        x += origin[0]
        y += origin[1]
        text = text_of(widget, "title") if kind == "GroupBox" else text_of(widget, "text")
        controls.append({
            "name": widget.get("name"),
            "kind": kind,
            "container": container,
            "geometry": (x, y, width, height),
            "text": text or "",
            "hint": text_of(widget, "toolTip") or "",
            "limit": number_of(widget, "maxLength"),
            "font": font_of(widget, kind),
            "visible": flag_of(widget, "visible", True),
            "read_only": flag_of(widget, "readOnly"),
            "checked": flag_of(widget, "checked"),
            "vertical_scroll_bar": enum_of(widget, "verticalScrollBarPolicy") == "Qt::ScrollBarAlwaysOn",
        })
        if kind in CONTAINERS:
            collect(widget, widget.get("name"), (x, y), controls)


def creation_order(controls, tab_stops):
    """Win32 walks the tab order in creation order and stacks later controls below earlier ones: the
    tab stops come first, then the other controls, then the frames that hold them, the pictures last."""
    by_name = {control["name"]: control for control in controls}
    ordered = [by_name[name] for name in tab_stops]
    rest = [control for control in controls if control["name"] not in tab_stops]
    ordered += [c for c in rest if c["kind"] not in CONTAINERS and c["kind"] != "Picture"]
    ordered += [c for c in rest if c["kind"] in CONTAINERS]
    ordered += [c for c in rest if c["kind"] == "Picture"]
    return ordered


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    form_path, output_path = sys.argv[1:]
    root = ElementTree.parse(form_path).getroot()
    form_class = root.find("class").text
    window = root.find("widget")
    _, _, width, height = geometry_of(window)
    caption = text_of(window, "windowTitle") or ""

    controls = []
    collect(window, None, (0, 0), controls)
    tab_stops = [stop.text for stop in root.findall("tabstops/tabstop")]
    known = {control["name"] for control in controls}
    for name in tab_stops:
        if name not in known:
            raise SystemExit(f"{form_path}: tab stop {name} names no control")

    lines = [
        f"// Generated by tools/ui_to_win32.py from {form_class}.ui; edit the form, not this file.",
        "#pragma once",
        "",
        '#include "ui/win32/ControlDefinition.h"',
        "",
        "namespace pimalorvesta::win32::layout {",
        "",
        f"inline constexpr WindowDefinition k{form_class}Window{{{c_string(caption)}, {width}, {height}}};",
        "",
        f"inline constexpr ControlDefinition k{form_class}Controls[] = {{",
    ]
    for control in creation_order(controls, tab_stops):
        x, y, w, h = control["geometry"]
        lines.append(
            "    {"
            f"{c_string(control['name'])}, ControlKind::{control['kind']}, "
            f"{c_string(control['container'])}, {{{x}, {y}, {w}, {h}}}, "
            f"{c_string(control['text'])}, {c_string(control['hint'])}, {control['limit']}, "
            f"ControlFont::{control['font']}, "
            f"{'true' if control['name'] in tab_stops else 'false'}, "
            f"{'true' if control['visible'] else 'false'}, "
            f"{'true' if control['read_only'] else 'false'}, "
            f"{'true' if control['checked'] else 'false'}, "
            f"{'true' if control['vertical_scroll_bar'] else 'false'}"
            "},"
        )
    lines += ["};", "", "} // namespace pimalorvesta::win32::layout", ""]
    with open(output_path, "w", encoding="ascii", newline="\n") as output:
        output.write("\n".join(lines))


if __name__ == "__main__":
    main()
