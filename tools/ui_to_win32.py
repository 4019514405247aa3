#!/usr/bin/env python3
"""Turns a Qt Designer form into the headers that both toolkits and the form logic build on.

The Designer forms are the only description of the windows. From each one this script writes:

  controls  the control identifiers of the window for src/forms: an enum of every control, an enum per
            family that has events (buttons, fields, arrow controls), and what the form says of each
            control (name, family, place, text, hint, character limit, picture role, tab order, and
            what a screen reader announces of it);
  win32     the control table the Win32 window is built from, each entry carrying its identifier.

What a screen reader says of a control comes from the form too, so both toolkits announce the same:
  - a label's "buddy" names the control it stands beside; the label's text is that control's name;
  - a control's own "accessibleName" names it where no label says what it is (the hour and minute
    fields beside one label, the arrow controls, the pictures); buttons are named by their text;
  - its "accessibleDescription", or else its hint, describes it;
  - an arrow control's "valueField" is the field that shows what the arrows set: its text is the
    arrow control's value, as the pilot reads it beside the arrows.
Every control the pilot can reach or see as a picture must end up with a name; a form that leaves one
without is refused.

A widget the program draws itself (a custom widget the form promotes from QWidget or QFrame, as the map)
is a placeholder frame for Win32, in whose place the window puts its own drawing; it too must be named,
as the screen reader announces the drawing by it.

So a control moved in the form moves in both programs, and a control added to it is a new identifier
that every `switch` over its family must handle.

Usage: ui_to_win32.py controls|win32 FORM.ui OUTPUT.h
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

FAMILIES = {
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
# The Qt classes a custom widget may extend to stand in the form as a placeholder frame.
CUSTOM_BASES = {"QWidget", "QFrame"}
# The families whose controls tell the form logic of the pilot's actions; each gets an enum of its own.
EVENT_FAMILIES = ["Button", "Edit", "ScrollBar"]
# The families a screen reader stops at: each of their controls needs a name.
NAMED_FAMILIES = {"Button", "RadioButton", "Edit", "Memo", "ComboBox", "ScrollBar", "Picture"}
# The families whose own text is their name.
SELF_NAMED_FAMILIES = {"Button", "RadioButton", "GroupBox"}
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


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


def object_name_of(widget, name):
    """A property that names another control of the form (Designer writes those as a cstring)."""
    found = prop(widget, name)
    if found is None:
        return None
    value = found.find("cstring")
    return None if value is None or not value.text else value.text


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


def font_of(widget, family):
    found = prop(widget, "font")
    bold = found is not None and found.find("font/bold") is not None and found.find("font/bold").text == "true"
    if not bold:
        return "Normal"
    # Bold labels are the small print of the form (the pilot block); bold fields keep the window's size.
    return "SmallBold" if family == "Label" else "Bold"


def custom_widgets(root):
    """The form's custom widgets, each by its class, with the Qt class it extends."""
    return {custom.findtext("class"): custom.findtext("extends") for custom in root.findall(
        "customwidgets/customwidget")}


def collect(parent, container, origin, controls, customs):
    for widget in parent.findall("widget"):
        qt_class = widget.get("class")
        name = widget.get("name")
        custom = qt_class in customs
        if custom:
            if customs[qt_class] not in CUSTOM_BASES:
                raise SystemExit(f"{name}: a custom widget must extend QWidget or QFrame, not {customs[qt_class]}")
        elif qt_class not in FAMILIES:
            raise SystemExit(f"{name}: no Win32 control for {qt_class}")
        if not IDENTIFIER.match(name):
            raise SystemExit(f"{name}: a control's name must be a C++ identifier")
        family = "Panel" if custom else FAMILIES[qt_class]
        # A label that shows one of the program's pictures says which one in its "picture" property.
        picture = text_of(widget, "picture")
        if picture is not None:
            if custom or family != "Label" or not IDENTIFIER.match(picture):
                raise SystemExit(f"{name}: the picture role belongs on a label and must be a plain name")
            family = "Picture"
        x, y, width, height = geometry_of(widget)
        x += origin[0]
        y += origin[1]
        text = text_of(widget, "title") if family == "GroupBox" else text_of(widget, "text")
        controls.append({
            "name": name,
            "family": family,
            "container": container,
            "geometry": (x, y, width, height),
            "text": text or "",
            "hint": text_of(widget, "toolTip") or "",
            # A field's own maxLength, or the same property set on a box that has none of its own.
            "limit": number_of(widget, "maxLength"),
            "picture": picture,
            "font": font_of(widget, family),
            "visible": flag_of(widget, "visible", True),
            "read_only": flag_of(widget, "readOnly"),
            "checked": flag_of(widget, "checked"),
            "vertical_scroll_bar": enum_of(widget, "verticalScrollBarPolicy") == "Qt::ScrollBarAlwaysOn",
            "buddy": object_name_of(widget, "buddy"),
            "accessible_name": text_of(widget, "accessibleName"),
            "accessible_description": text_of(widget, "accessibleDescription"),
            "value_field": object_name_of(widget, "valueField"),
            "custom": custom,
        })
        if family in CONTAINERS and not custom:
            collect(widget, name, (x, y), controls, customs)


def resolve_accessibility(form_path, controls):
    """Gives every control its accessible name, description, naming label and value field (indices into
    the form's controls, -1 for none), from the form's buddies and accessibility properties."""
    index = {control["name"]: number for number, control in enumerate(controls)}
    labelled_by = {}
    for number, control in enumerate(controls):
        target = control["buddy"]
        if target is None:
            continue
        if control["family"] != "Label":
            raise SystemExit(f"{form_path}: {control['name']}: only a label names another control")
        if target not in index:
            raise SystemExit(f"{form_path}: {control['name']}: the buddy {target} names no control")
        if target in labelled_by:
            raise SystemExit(f"{form_path}: {target} is named by two labels")
        labelled_by[target] = number
    unnamed = []
    for control in controls:
        label = labelled_by.get(control["name"], -1)
        name = control["accessible_name"]
        if not name and control["family"] in SELF_NAMED_FAMILIES:
            name = control["text"]
        if not name and label >= 0:
            name = controls[label]["text"]
        if not name and (control["family"] in NAMED_FAMILIES or control["custom"]):
            unnamed.append(control["name"])
        value_field = control["value_field"]
        if value_field is not None:
            if control["family"] != "ScrollBar":
                raise SystemExit(f"{form_path}: {control['name']}: only an arrow control has a value field")
            if value_field not in index or controls[index[value_field]]["family"] != "Edit":
                raise SystemExit(f"{form_path}: {control['name']}: the value field {value_field} is no field")
        control["accessible"] = {
            "name": name or "",
            "description": control["accessible_description"] or control["hint"],
            "label": label,
            "value_field": index[value_field] if value_field is not None else -1,
        }
    if unnamed:
        raise SystemExit(f"{form_path}: no label or accessibleName names {', '.join(unnamed)}")


def creation_order(controls, tab_stops):
    """Win32 walks the tab order in creation order and stacks later controls below earlier ones: the
    tab stops come first, then the other controls, then the frames that hold them, the pictures last.
    A label that names a control comes just before it, which is where Windows' accessibility looks
    for the name of a field that has no text of its own."""
    by_name = {control["name"]: control for control in controls}
    naming = {control["accessible"]["label"] for control in controls} - {-1}
    naming_names = {controls[label]["name"] for label in naming}
    ordered = [by_name[name] for name in tab_stops]
    rest = [c for c in controls if c["name"] not in tab_stops and c["name"] not in naming_names]
    ordered += [c for c in rest if c["family"] not in CONTAINERS and c["family"] != "Picture"]
    ordered += [c for c in rest if c["family"] in CONTAINERS]
    ordered += [c for c in rest if c["family"] == "Picture"]
    with_labels = []
    for control in ordered:
        label = control["accessible"]["label"]
        if label >= 0:
            with_labels.append(controls[label])
        with_labels.append(control)
    return with_labels


def bool_literal(value):
    return "true" if value else "false"


def accessible_literal(control):
    facts = control["accessible"]
    return (f"{{{c_string(facts['name'])}, {c_string(facts['description'])}, {facts['label']}, "
            f"{facts['value_field']}}}")


def controls_header(form_class, window, controls, tab_stops):
    _, _, width, height = window["geometry"]
    index = {control["name"]: number for number, control in enumerate(controls)}
    control_enum = f"{form_class}Control"
    lines = [
        f"// Generated by tools/ui_to_win32.py from {form_class}.ui; edit the form, not this file.",
        "#pragma once",
        "",
        '#include "forms/ControlFacts.h"',
        "",
        "namespace pimalorvesta::forms {",
        "",
        f"// Every control of {form_class}, in the form's order.",
        f"enum class {control_enum} {{",
    ]
    lines += [f"    {control['name']} = {index[control['name']]}," for control in controls]
    lines += ["};", ""]
    for family in EVENT_FAMILIES:
        members = [c for c in controls if c["family"] == family]
        lines.append(f"// The {family} controls, numbered as in {control_enum}.")
        lines.append(f"enum class {form_class}{family} {{")
        lines += [f"    {c['name']} = {index[c['name']]}," for c in members]
        lines += ["};", ""]
        lines.append(f"inline constexpr {control_enum} ToControl({form_class}{family} control) {{")
        lines.append(f"    return static_cast<{control_enum}>(control);")
        lines += ["}", ""]
    lines += [
        f"// What {form_class}.ui says of the window and its controls.",
        f"struct {form_class}Form {{",
        f"    using Control = {control_enum};",
    ]
    lines += [f"    using {family} = {form_class}{family};" for family in EVENT_FAMILIES]
    lines += [
        "",
        f"    static constexpr WindowFacts kWindow{{{c_string(window['caption'])}, {width}, {height}}};",
        "",
        f"    // Indexed by {control_enum}.",
        "    static constexpr ControlFacts kControls[] = {",
    ]
    for control in controls:
        x, y, w, h = control["geometry"]
        lines.append(
            f"        {{{c_string(control['name'])}, ControlFamily::{control['family']}, "
            f"{{{x}, {y}, {w}, {h}}}, {c_string(control['text'])}, {c_string(control['hint'])}, "
            f"{control['limit']}, {c_string(control['picture'])}, {accessible_literal(control)}}},"
        )
    lines += [
        "    };",
        "",
        "    // The form's tab order.",
        f"    static constexpr {control_enum} kTabOrder[] = {{",
    ]
    lines += [f"        {control_enum}::{name}," for name in tab_stops]
    lines += ["    };", "};", "", "} // namespace pimalorvesta::forms", ""]
    return lines


def win32_header(form_class, window, controls, tab_stops):
    _, _, width, height = window["geometry"]
    index = {control["name"]: number for number, control in enumerate(controls)}
    lines = [
        f"// Generated by tools/ui_to_win32.py from {form_class}.ui; edit the form, not this file.",
        "#pragma once",
        "",
        '#include "ui/win32/ControlDefinition.h"',
        "",
        "namespace pimalorvesta::win32::layout {",
        "",
        f"inline constexpr WindowDefinition k{form_class}Window{{{c_string(window['caption'])}, {width}, {height}}};",
        "",
        f"inline constexpr ControlDefinition k{form_class}Controls[] = {{",
    ]
    for control in creation_order(controls, tab_stops):
        x, y, w, h = control["geometry"]
        lines.append(
            "    {"
            f"{index[control['name']]}, {c_string(control['name'])}, ControlKind::{control['family']}, "
            f"{c_string(control['container'])}, {{{x}, {y}, {w}, {h}}}, "
            f"{c_string(control['text'])}, {c_string(control['hint'])}, {control['limit']}, "
            f"{c_string(control['picture'])}, ControlFont::{control['font']}, "
            f"{bool_literal(control['name'] in tab_stops)}, "
            f"{bool_literal(control['visible'])}, "
            f"{bool_literal(control['read_only'])}, "
            f"{bool_literal(control['checked'])}, "
            f"{bool_literal(control['vertical_scroll_bar'])}, "
            f"{accessible_literal(control)}"
            "},"
        )
    lines += ["};", "", "} // namespace pimalorvesta::win32::layout", ""]
    return lines


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("controls", "win32"):
        raise SystemExit(__doc__)
    mode, form_path, output_path = sys.argv[1:]
    root = ElementTree.parse(form_path).getroot()
    form_class = root.find("class").text
    widget = root.find("widget")
    window = {"geometry": geometry_of(widget), "caption": text_of(widget, "windowTitle") or ""}

    controls = []
    collect(widget, None, (0, 0), controls, custom_widgets(root))
    resolve_accessibility(form_path, controls)
    tab_stops = [stop.text for stop in root.findall("tabstops/tabstop")]
    known = {control["name"] for control in controls}
    for name in tab_stops:
        if name not in known:
            raise SystemExit(f"{form_path}: tab stop {name} names no control")

    write = controls_header if mode == "controls" else win32_header
    with open(output_path, "w", encoding="ascii", newline="\n") as output:
        output.write("\n".join(write(form_class, window, controls, tab_stops)))


if __name__ == "__main__":
    main()
