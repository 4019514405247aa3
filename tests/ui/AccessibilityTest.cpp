// What a screen reader hears of each window: the accessible interfaces Qt hands to AT-SPI.
#include "LogbookFlights.h"
#include "WindowFixture.h"
#include "forms/ChartText.h"
#include "forms/LogbookControls.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace pimalorvesta {
namespace {

using forms::ControlFamily;
using Expected = std::map<std::string, std::string>;

// Decides which controls ExpectNamed looks at. Labels, group boxes and panels are passed over
// there; a label is still checked through the control that it names. The switch has no default, so
// a compiler that warns about unhandled enumerators points here when a family is added.
bool ReachedByScreenReader(ControlFamily family) {
    switch (family) {
    case ControlFamily::Button:
    case ControlFamily::RadioButton:
    case ControlFamily::Edit:
    case ControlFamily::Memo:
    case ControlFamily::ComboBox:
    case ControlFamily::ScrollBar:
    case ControlFamily::Picture:
        return true;
    case ControlFamily::Label:
    case ControlFamily::GroupBox:
    case ControlFamily::Panel:
        return false;
    }
    // Reached only by a value outside the cases above.
    return false;
}

// Searches the whole tree below the window by object name. The result is null both when no child
// has the name and when the child is not a T.
template <typename T> T* Named(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// A widget without an interface gives a marker text instead of a null pointer, so a comparison
// with the wanted text fails and prints what was missing.
QString AccessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible == nullptr ? QStringLiteral("<no interface>") : accessible->text(text);
}

class AccessibilityTest : public testing::WindowTest {
protected:
    // Every control a screen reader stops at has a name, no two share one unless one is the arrow
    // control of the other, and each control's hint is its description; the names are those the form
    // gives (expected holds what its labels and texts say, for the controls listed there).
    template <typename Form> static void ExpectNamed(QWidget* window, const Expected& expected) {
        // Each name heard so far, with the control that had it first; emplace below keeps that
        // first one when a name comes again.
        std::map<QString, std::string> named;
        for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
            const forms::ControlFacts& control = Form::kControls[index];
            if (!ReachedByScreenReader(control.Family))
                continue;
            SCOPED_TRACE(control.Name);
            QWidget* widget = Named<QWidget>(window, control.Name);
            // An ASSERT in here leaves only ExpectNamed; the calling test goes on with its next
            // statement.
            ASSERT_NE(widget, nullptr);
            // Qt on Linux names a drop-down box by its text and tells its label through the
            // labelled-by relation; its edit line, which has the focus, carries the label's name.
            auto* box = qobject_cast<QComboBox*>(widget);
            const QString name = AccessibleText(box != nullptr ? box->lineEdit() : widget, QAccessible::Name);
            EXPECT_FALSE(name.isEmpty());
            // The name is held against the form's own table for every control reached, and against
            // the caller's literal text for those listed. The second check catches a wrong entry
            // in the table, which the window and the table would otherwise share.
            EXPECT_EQ(name.toStdString(), control.Accessible.Name);
            if (const auto found = expected.find(control.Name); found != expected.end()) {
                EXPECT_EQ(name.toStdString(), found->second);
            }
            // An empty hint in the table means that the description is not checked.
            if (control.Hint[0] != '\0') {
                EXPECT_EQ(AccessibleText(widget, QAccessible::Description).toStdString(), control.Hint);
            }
            if (const auto twin = named.find(name); twin != named.end()) {
                // ValueField refers to a control by its place in kControls, so the twin's name is
                // turned back into that index. The search finds it, since names enter the map only
                // from this same table.
                const int other = static_cast<int>(
                    std::find_if(std::begin(Form::kControls), std::end(Form::kControls),
                                 [&](const forms::ControlFacts& c) { return twin->second == c.Name; }) -
                    std::begin(Form::kControls));
                // Either of the two may come first in the table, so the link is accepted in both
                // directions. Edit8 and DThour_Scrollbar, for example, are both called "Departure
                // time, hours", which passes only if one names the other as its value field.
                EXPECT_TRUE(control.Accessible.ValueField == other ||
                            Form::kControls[other].Accessible.ValueField == static_cast<int>(index))
                    << control.Name << " and " << twin->second << " are both called " << name.toStdString();
            }
            named.emplace(name, control.Name);
            // Label is an index into kControls too, and a negative one means that the control has
            // no label of its own. The buddy is what Qt derives the accessible name from, so it
            // must be the control itself.
            if (control.Accessible.Label >= 0) {
                auto* label = Named<QLabel>(window, Form::kControls[control.Accessible.Label].Name);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->buddy(), widget);
            }
            // An editable box is typed into through its edit line, which is what has the focus.
            if (box != nullptr) {
                // The box must report exactly one label, and that label must carry the same name
                // as the edit line. A second label or none at all makes the lists differ.
                QStringList labels;
                for (const auto& [other, relation] :
                     QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label))
                    labels << other->text(QAccessible::Name);
                EXPECT_EQ(labels, QStringList{name});
            }
        }
        // The loop above looks up expected names only for controls in the table, so an entry with
        // a mistyped control would be passed over silently. This finds it, as the window has no
        // such widget.
        for (const auto& [control, name] : expected)
            EXPECT_NE(Named<QWidget>(window, control.c_str()), nullptr) << control;
    }

    // Null when the widget has no accessible interface and also when that interface offers no
    // value.
    static QAccessibleValueInterface* ValueOf(QWidget* arrows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(arrows);
        return accessible == nullptr ? nullptr : accessible->valueInterface();
    }
};

TEST_F(AccessibilityTest, TheMainWindowAndTheNewPilotPanelAreNamedByTheirLabels) {
    // An ASSERT inside StartProgram would end only that function; the wrapper ends the test as
    // well, before it uses windows that did not come up.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(InMain<QWidget>("NewPilotBox")->isVisible());
    ExpectNamed<forms::TForm1Form>(Main(), {{"Button1", "New Report"},
                                            {"Button2", "Quit"},
                                            {"Button4", "About Pimalorvesta"},
                                            {"Button5", "Logbook"},
                                            {"Button3", "Save"},
                                            {"NPEdit1", "Name"},
                                            {"NPEdit2", "Callsign"},
                                            {"NPEdit3", "QVA#"},
                                            {"NPEdit4", "E-Mail:"},
                                            {"NPEdit5", "Office:"},
                                            {"Image1", "Background picture"}});
    // A spot check with the hint written out, while ExpectNamed compares hints with the form's
    // table.
    EXPECT_EQ(AccessibleText(InMain<QWidget>("NPEdit1"), QAccessible::Description).toStdString(),
              "Please enter name and lastname");
}

TEST_F(AccessibilityTest, EveryReportFieldIsNamedByItsLabelAndEveryArrowControlByWhatItSets) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    // Several names stand here twice, once for the field and once for the arrows that set it;
    // ExpectNamed lets such a pair through only when the table links the two.
    ExpectNamed<forms::TForm2Form>(Report(), {{"Airlinebox", "Airline:"},
                                              {"Edit1", "Flight:"},
                                              {"Edit2", "No.aboard:"},
                                              {"NO_Scrollbar", "Number aboard"},
                                              {"AircraftBox", "Aircraft:"},
                                              {"Edit3", "Departure:"},
                                              {"Edit4", "Destination:"},
                                              {"Memo1", "Route:"},
                                              {"Edit5", "Cruise Speed:"},
                                              {"Edit6", "Altitude:"},
                                              {"Edit7", "Fuel used:"},
                                              {"RadioButton1", "VFR"},
                                              {"RadioButton2", "IFR"},
                                              {"Memo2", "Remarks:"},
                                              {"Edit8", "Departure time, hours"},
                                              {"Edit9", "Departure time, minutes"},
                                              {"DThour_Scrollbar", "Departure time, hours"},
                                              {"DTmin_Scrollbar", "Departure time, minutes"},
                                              {"Edit12", "Arrival time, hours"},
                                              {"Edit13", "Arrival time, minutes"},
                                              {"AThour_ScrollBar", "Arrival time, hours"},
                                              {"ATmin_ScrollBar", "Arrival time, minutes"},
                                              {"Edit14", "Time zone change, hours"},
                                              {"TZ_scrollbar", "Time zone change, hours"},
                                              {"Edit10", "Time en route, hours"},
                                              {"Edit11", "Time en route, minutes"},
                                              {"Button3", "Copy to clipboard"},
                                              {"Button4", "Send to"},
                                              {"Button1", "Save"},
                                              {"Button2", "Exit"},
                                              {"FlightPlanButton", "Flight plan..."},
                                              {"SimBox", "Simulator:"},
                                              {"SimHost", "Host:"},
                                              {"SimPort", "Port:"},
                                              {"Image1", "Airline logo"}});
    // The two spaces at the end belong to the expected hint; the comparison is exact.
    EXPECT_EQ(AccessibleText(InReport<QWidget>("Airlinebox"), QAccessible::Description).toStdString(),
              "Choose or edit your airline  ");
}

TEST_F(AccessibilityTest, AnArrowControlAnnouncesTheValueItsFieldShowsAndSetsIt) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    auto* hours = InReport<QScrollBar>("DThour_Scrollbar");
    auto* field = InReport<QLineEdit>("Edit8");
    QAccessibleValueInterface* value = ValueOf(hours);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(hours)->role(), QAccessible::SpinBox);
    // The bar stands at 23 for a shown 00: the value heard is the field's.
    EXPECT_EQ(hours->value(), 23);
    EXPECT_EQ(value->currentValue().toInt(), 0);
    // Two clicks up raise the shown hours from 00 to 02. The numeric value is then 2, while the
    // value as text keeps the field's leading zero.
    ClickArrow(hours, Arrow::Up, 2);
    EXPECT_EQ(field->text(), QStringLiteral("02"));
    EXPECT_EQ(value->currentValue().toInt(), 2);
    EXPECT_EQ(AccessibleText(hours, QAccessible::Value), QStringLiteral("02"));
    // A value set through the screen reader moves the arrows, and the field and the en-route time follow.
    value->setCurrentValue(5);
    // The 5 is taken as hours and not as the bar's position, so the bar ends at 23 - 5 = 18.
    // Passing it straight to the bar would have shown 18 hours.
    EXPECT_EQ(field->text(), QStringLiteral("05"));
    EXPECT_EQ(hours->value(), 18);
    EXPECT_EQ(value->currentValue().toInt(), 5);

    // The zone change counts the other way round its zero and stops at its ends.
    auto* zone = InReport<QScrollBar>("TZ_scrollbar");
    // Three clicks up from zero give 3, shown without a leading zero, within the announced range
    // of -5 to 5.
    ClickArrow(zone, Arrow::Up, 3);
    EXPECT_EQ(InReport<QLineEdit>("Edit14")->text(), QStringLiteral("3"));
    EXPECT_EQ(ValueOf(zone)->currentValue().toInt(), 3);
    EXPECT_EQ(ValueOf(zone)->maximumValue().toInt(), 5);
    EXPECT_EQ(ValueOf(zone)->minimumValue().toInt(), -5);
    // The read-only time fields announce what they show.
    EXPECT_EQ(AccessibleText(InReport<QWidget>("Edit14"), QAccessible::Value), QStringLiteral("3"));
}

TEST_F(AccessibilityTest, TheLogbookNamesItsTableTotalsAndChartAndReadsTheChartAsHoursPerMonth) {
    // The pilot and both reports are written before the program starts and the logbook opens, so
    // that they are there when it reads the folder.
    WriteBytes("pilot.dat", testing::kPilotFile);
    WriteBytes("REP00001.TXT", testing::LogbookFileBytes(testing::LogbookFlight("Cessna", "01"),
                                                         "REP00001.TXT", {2024, 1, 15}));
    WriteBytes("REP00002.TXT", testing::LogbookFileBytes(testing::LogbookFlight("Dash 8-300", "02"),
                                                         "REP00002.TXT", {2024, 3, 2}));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain<QPushButton>("Button5"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow));
    // The rows can all be in the table while reading still goes on, so a second wait follows for
    // its end. Both waits run the event loop, which lets the window take in the results.
    QTRY_COMPARE_WITH_TIMEOUT(TheLogbookWindow->Table()->model()->rowCount(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_program->Logbook()->Reading(), 60000);

    // Only the filter, the totals and the two buttons are listed here; the table and the chart are
    // asked for directly below.
    ExpectNamed<forms::LogbookForm>(TheLogbookWindow, {{"FilterEdit", "Filter:"},
                                                       {"TotalsMemo", "Totals"},
                                                       {"ShowButton", "Show report"},
                                                       {"CloseButton", "Close"}});
    EXPECT_EQ(AccessibleText(TheLogbookWindow->Table(), QAccessible::Name), QStringLiteral("Flights"));
    EXPECT_EQ(AccessibleText(TheLogbookWindow->Chart(), QAccessible::Name),
              QStringLiteral("Hours per month, the last 24 months"));
    const std::string chart =
        AccessibleText(TheLogbookWindow->Chart(), QAccessible::Description).toStdString();
    // The first comparison ties the description to the bars the chart holds. The second fixes the
    // wording and the sums, since a mistake inside HoursPerMonthText would show on both sides of
    // the first. The flights made with "01" and "02" come out as 1:30 and 2:30 hours, in the
    // months of their dates.
    EXPECT_EQ(chart, forms::HoursPerMonthText(TheLogbookWindow->ChartBars()));
    EXPECT_EQ(chart,
              "January 2024: 1:30 hours, 1 flight; March 2024: 2:30 hours, 1 flight; no flights in the "
              "other months");
    // The totals are text the screen reader reads line by line.
    EXPECT_FALSE(
        AccessibleText(Named<QWidget>(TheLogbookWindow, "TotalsMemo"), QAccessible::Value).isEmpty());
}

} // namespace
} // namespace pimalorvesta
