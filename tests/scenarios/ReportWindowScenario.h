/*
 * Enters one prepared report through the report window's own controls, so that a scenario can
 * compare what is saved or copied with the text expected for the same entries. The texts go in
 * first, then the arrow clicks that set the times and counts, then the click on the rules button.
 * A scenario calls StartReport before FillReport, and wraps FillReport in ASSERT_NO_FATAL_FAILURE,
 * because a failed assertion in it only leaves the helper.
 */
#pragma once

#include "ScenarioTest.h"
#include "TypedReport.h"
#include "forms/TForm2Controls.h"

#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta::testing {

// The report window's fixture: the typed report of TypedReport.h, filled in as a pilot would.
class ReportWindowScenario : public ScenarioTest {
protected:
    using Report = forms::TForm2Control;

    void FillReport() {
        for (const TypedText& typed : TypedReportTexts()) {
            std::string text;
            // The break goes before a line once there is text, so "a" and "b" become "a\r\nb" with
            // no break at the end.
            for (const std::string& line : typed.lines)
                text += (text.empty() ? "" : "\r\n") + line;
            TypeInto(ControlNamed(Window::Report, typed.control), text);
        }
        for (const ArrowClicks& arrows : TypedReportArrows())
            ClickArrowOf(ControlNamed(Window::Report, arrows.control),
                         arrows.up ? ArrowDirection::Up : ArrowDirection::Down, arrows.times);
        ClickOn(ControlNamed(Window::Report, kTypedReportRulesButton));
        // Checks the calculated en route time before the scenario goes on, as a wrong one would
        // spoil each later comparison of the report.
        ASSERT_EQ(Read(In(Report::Edit10)), kTypedReportEnrouteHours);
        ASSERT_EQ(Read(In(Report::Edit11)), kTypedReportEnrouteMinutes);
    }

    std::string Caption() { return CaptionOf(Window::Report); }
};

} // namespace pimalorvesta::testing
