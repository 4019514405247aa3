#pragma once

#include "report/ReportLayout.h"

#include <string>
#include <vector>

namespace pimalorvesta::testing {

// The report that the window tests of every toolkit fill in, as a pilot would, and what it must become.
// One table, so the Qt and the Win32 windows are held to the same report.

struct TypedText {
    const char* control;
    // A multi-line box gets these lines joined by the toolkit's own line break.
    std::vector<std::string> lines;
};

struct ArrowClicks {
    const char* control;
    bool up;
    int times;
};

inline const std::vector<TypedText>& TypedReportTexts() {
    static const std::vector<TypedText> texts = {
        {"Airlinebox", {"Kormira Inland Post"}},
        {"Edit1", {"0050"}},
        {"AircraftBox", {"Boeing 737"}},
        {"Edit3", {"Frankfurt EDDF"}},
        {"Edit4", {"Paris LFPG"}},
        {"Memo1", {"EDDF DCT LFPG"}},
        {"Edit5", {"450"}},
        {"Edit6", {"35000"}},
        {"Edit7", {"1200"}},
        {"Memo2", {"Smooth flight.", "Landed on 27R."}},
    };
    return texts;
}

// Three aboard, departure 01:00, arrival 03:05, no time-zone change: en route 02:05.
inline const std::vector<ArrowClicks>& TypedReportArrows() {
    static const std::vector<ArrowClicks> arrows = {
        {"NO_Scrollbar", true, 2},
        {"DThour_Scrollbar", true, 1},
        {"AThour_ScrollBar", true, 3},
        {"ATmin_ScrollBar", true, 5},
    };
    return arrows;
}

inline constexpr const char* kTypedReportRulesButton = "RadioButton1"; // VFR
inline constexpr const char* kTypedReportEnrouteHours = "02";
inline constexpr const char* kTypedReportEnrouteMinutes = "05";

// The typed report as the file and the clipboard must hold it under a given name, on 9 March 2024.
inline std::vector<std::string> ExpectedTypedReport(ReportLayout layout, const std::string& name,
                                                    const std::string& fuel = "1200") {
    const std::string rule(66, '-');
    const bool file = layout == ReportLayout::FileLayout;
    return {rule,
            file ? "Kormira Inland Post" : "   Kormira Inland Post",
            file ? "Virtual Airline Fligh Report" : "   Virtual Airline Flight Report",
            rule,
            "Flight  : 0050",
            "Report #: " + name,
            "Date    : 2024/3/9",
            "Name    : Jane Doe",
            "Callsign: KMA042",
            file ? "Qva#      4711" : "QVA#    : 4711",
            "EMail   : jane@example.org",
            "# Aboard: 3",
            "VFR/IFR : VFR",
            "Aircraft: Boeing 737",
            "Depart. : Frankfurt EDDF",
            "Destin. : Paris LFPG",
            "Dep.time: 01:00",
            "Enroute : 02:05",
            "Fuel    : " + fuel,
            "Route1  : EDDF DCT LFPG",
            "Route2  : N.A.",
            "Speed   : 450",
            "Altitude: 35000",
            "Remark 1: Smooth flight.",
            "Remark 2: Landed on 27R.",
            rule};
}

// What the scripted desktop records for the save dialog and its confirmation.
inline constexpr const char* kSavePrompt = "ask: Save Report |  | ";
inline constexpr const char* kSavedMessage = "message: Report saved as ";

} // namespace pimalorvesta::testing
