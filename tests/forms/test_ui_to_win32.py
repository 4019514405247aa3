"""The form generator's naming of controls for screen readers, on small forms of its own: what it
derives from labels' buddies and accessibility properties, and the forms it refuses."""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "ui_to_win32.py")


def form(widgets, tabstops=(), customs=()):
    stops = "".join(f"<tabstop>{name}</tabstop>" for name in tabstops)
    promoted = "".join(f"<customwidget><class>{qt_class}</class><extends>{base}</extends>"
                       f"<header>Probe.h</header></customwidget>" for qt_class, base in customs)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>Probe</class>
<widget class="QWidget" name="ProbeWindow">
<property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
{widgets}
</widget><customwidgets>{promoted}</customwidgets><tabstops>{stops}</tabstops></ui>"""


def widget(qt_class, name, *properties, y=0):
    inner = "".join(properties)
    return (f'<widget class="{qt_class}" name="{name}"><property name="geometry"><rect><x>0</x><y>{y}</y>'
            f"<width>50</width><height>20</height></rect></property>{inner}</widget>")


def string(name, value):
    return f'<property name="{name}"><string notr="true">{value}</string></property>'


def cstring(name, value, stdset=True):
    flag = "" if stdset else ' stdset="0"'
    return f'<property name="{name}"{flag}><cstring>{value}</cstring></property>'


class GeneratorTest(unittest.TestCase):
    def run_generator(self, mode, text):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "Probe.ui")
            output = os.path.join(folder, "Probe.h")
            with open(source, "w", encoding="utf-8") as file:
                file.write(text)
            done = subprocess.run([sys.executable, GENERATOR, mode, source, output],
                                  capture_output=True, text=True, check=False)
            header = ""
            if done.returncode == 0:
                with open(output, encoding="ascii") as file:
                    header = file.read()
            return done, header

    def test_names_descriptions_labels_and_value_fields(self):
        done, header = self.run_generator("controls", form(
            widget("QLabel", "FuelLabel", string("text", "Fuel used:"), cstring("buddy", "Fuel")) +
            widget("QLineEdit", "Fuel", string("toolTip", "in Gal"), y=20) +
            widget("QLineEdit", "Hours", string("accessibleName", "Departure time, hours"), y=40) +
            widget("QScrollBar", "HourArrows", string("accessibleName", "Departure time, hours"),
                   string("accessibleDescription", "Up for a later hour"),
                   cstring("valueField", "Hours", stdset=False), y=60) +
            widget("QPushButton", "Save", string("text", "Save"), y=80),
            ["Fuel", "HourArrows", "Save"]))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('{"Fuel", ControlFamily::Edit, {0, 20, 50, 20}, "", "in Gal", 0, nullptr, '
                      '{"Fuel used:", "in Gal", 0, -1}}', header)
        self.assertIn('{"FuelLabel", ControlFamily::Label, {0, 0, 50, 20}, "Fuel used:", "", 0, nullptr, '
                      '{"", "", -1, -1}}', header)
        self.assertIn('{"Departure time, hours", "Up for a later hour", -1, 2}}', header)
        self.assertIn('{"Save", "", -1, -1}}', header)

    def test_the_naming_label_comes_just_before_its_field_for_windows(self):
        done, header = self.run_generator("win32", form(
            widget("QLabel", "FuelLabel", string("text", "Fuel used:"), cstring("buddy", "Fuel")) +
            widget("QPushButton", "Save", string("text", "Save"), y=40) +
            widget("QLineEdit", "Fuel", y=20),
            ["Save", "Fuel"]))
        self.assertEqual(done.returncode, 0, done.stderr)
        order = [line.split(",")[1].strip().strip('"') for line in header.splitlines()
                 if line.startswith("    {")]
        self.assertEqual(order, ["Save", "FuelLabel", "Fuel"])

    def test_a_custom_widget_is_a_named_placeholder_frame(self):
        done, header = self.run_generator("win32", form(
            widget("probe::Drawing", "Drawing", string("accessibleName", "The drawing")),
            customs=[("probe::Drawing", "QWidget")]))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('{0, "Drawing", ControlKind::Panel, nullptr, {0, 0, 50, 20}, "", "", 0, nullptr, '
                      'ControlFont::Normal, false, true, false, false, false, {"The drawing", "", -1, -1}},',
                      header)

    def test_refused_forms(self):
        cases = {
            "a field without a name": (widget("QLineEdit", "Fuel"), "no label or accessibleName names Fuel"),
            "an arrow control without a name": (widget("QScrollBar", "Arrows"), "names Arrows"),
            "a picture without a name": (
                widget("QLabel", "Logo", '<property name="picture" stdset="0"><string>logo</string></property>'),
                "names Logo"),
            "a buddy that names no control": (
                widget("QLabel", "L", string("text", "A:"), cstring("buddy", "Missing")), "names no control"),
            "a buddy on a field": (
                widget("QLineEdit", "A", string("accessibleName", "A"), cstring("buddy", "B")) +
                widget("QLineEdit", "B", string("accessibleName", "B")), "only a label names"),
            "two labels for one field": (
                widget("QLabel", "L1", string("text", "A:"), cstring("buddy", "F")) +
                widget("QLabel", "L2", string("text", "B:"), cstring("buddy", "F")) +
                widget("QLineEdit", "F"), "F is named by two labels"),
            "a value field that is no field": (
                widget("QScrollBar", "Arrows", string("accessibleName", "A"),
                       cstring("valueField", "Other", stdset=False)) +
                widget("QPushButton", "Other", string("text", "Other")), "is no field"),
            "a value field on a field": (
                widget("QLineEdit", "A", string("accessibleName", "A"), cstring("valueField", "B", stdset=False)) +
                widget("QLineEdit", "B", string("accessibleName", "B")), "only an arrow control"),
        }
        for title, (widgets, message) in cases.items():
            with self.subTest(title):
                done, _ = self.run_generator("controls", form(widgets))
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
        custom_cases = {
            "a custom widget without a name": (
                widget("probe::Drawing", "Drawing"), "QWidget", "no label or accessibleName names Drawing"),
            "a custom widget of a class with no placeholder": (
                widget("probe::Drawing", "Drawing", string("accessibleName", "D")), "QLineEdit",
                "must extend QWidget or QFrame"),
        }
        for title, (widgets, base, message) in custom_cases.items():
            with self.subTest(title):
                done, _ = self.run_generator("controls", form(widgets, customs=[("probe::Drawing", base)]))
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    unittest.main()
