// The logbook's report parser on arbitrary bytes, two ways. As a file: whatever it takes for a report
// renders and parses back to itself, and the logbook row built from it gives the same report back. As
// entries: the bytes cut into the texts of a report, rendered in either layout, parse back to exactly
// those entries and render again to the same bytes.
#include "FuzzSupport.h"
#include "common/TextFile.h"
#include "logbook/LogbookEntry.h"
#include "logbook/LogbookTable.h"
#include "logbook/ReportParser.h"
#include "report/ReportLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace pimalorvesta;
using fuzzing::Require;

namespace {

std::string Rendered(const ReportEntries& entries, const PilotProfile& profile, const std::string& name,
                     const CalendarDate& date, ReportLayout layout) {
    return JoinTextLines(RenderReport(entries, profile, name, layout, [date] { return date; }));
}

bool SameEntries(const ReportEntries& a, const ReportEntries& b) {
    return a.Airline == b.Airline && a.FlightCode == b.FlightCode && a.Aboard == b.Aboard &&
           a.Rules == b.Rules && a.Aircraft == b.Aircraft && a.Departure == b.Departure &&
           a.Destination == b.Destination && a.DepartureHours == b.DepartureHours &&
           a.DepartureMinutes == b.DepartureMinutes && a.EnrouteHours == b.EnrouteHours &&
           a.EnrouteMinutes == b.EnrouteMinutes && a.Fuel == b.Fuel && a.RouteLines == b.RouteLines &&
           a.Speed == b.Speed && a.Altitude == b.Altitude && a.RemarkLines == b.RemarkLines &&
           a.PilotName == b.PilotName;
}

bool SameProfileLines(const PilotProfile& a, const PilotProfile& b) {
    return a.Callsign == b.Callsign && a.MemberNumber == b.MemberNumber && a.EMail == b.EMail;
}

// Texts a report window field can hold: no line break, no end-of-text mark.
std::string FieldText(const std::string& bytes, bool hourField) {
    std::string text;
    for (const char c : bytes) {
        if (c != '\r' && c != '\n' && c != '\x1a' && !(hourField && c == ':'))
            text += c;
    }
    return text;
}

void CheckAsFile(const std::string& bytes) {
    const std::optional<ParsedReport> parsed = ParseReport(bytes);
    if (!parsed)
        return;
    for (const std::string& remark : parsed->Entries.RemarkLines)
        Require(fuzzing::IsSingleLine(remark), "a remark read is one line");
    Require(parsed->Entries.RouteLines.size() <= 2, "a report holds two route lines at most");

    const LogbookEntry row("REP00001.TXT", FileStamp{}, *parsed);
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
        CellText(row, static_cast<LogbookColumn>(column));
    const ParsedReport kept = row.Report();
    Require(SameEntries(kept.Entries, parsed->Entries), "a logbook row keeps the report's entries");
    Require(kept.ReportName == parsed->ReportName && kept.DateText == parsed->DateText,
            "a logbook row keeps the report's name and date");
    Require(SameProfileLines(kept.Profile, parsed->Profile), "a logbook row keeps the profile lines");

    const CalendarDate date = parsed->Date.value_or(CalendarDate{2000, 1, 1});
    const std::string again =
        Rendered(parsed->Entries, parsed->Profile, parsed->ReportName, date, parsed->Layout);
    const std::optional<ParsedReport> reparsed = ParseReport(again);
    Require(reparsed.has_value(), "a parsed report renders to a report");
    Require(SameEntries(reparsed->Entries, AsRendered(parsed->Entries)), "a parsed report renders to itself");
    Require(reparsed->ReportName == parsed->ReportName, "the report name survives rendering");
    Require(SameProfileLines(reparsed->Profile, parsed->Profile), "the profile lines survive rendering");
    Require(reparsed->Complete, "a rendered report is complete");
}

void CheckAsEntries(const std::string& bytes) {
    // The bytes cut at every 0x1F into the texts of a report, in a fixed order.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find('\x1f', start);
        pieces.push_back(bytes.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::size_t next = 0;
    auto take = [&](bool hourField = false) {
        return next < pieces.size() ? FieldText(pieces[next++], hourField) : std::string();
    };
    ReportEntries entries;
    entries.Airline = take();
    entries.FlightCode = take();
    entries.Aboard = take();
    entries.Aircraft = take();
    entries.Departure = take();
    entries.Destination = take();
    entries.DepartureHours = take(true);
    entries.DepartureMinutes = take();
    entries.EnrouteHours = take(true);
    entries.EnrouteMinutes = take();
    entries.Fuel = take();
    entries.Speed = take();
    entries.Altitude = take();
    entries.PilotName = take();
    PilotProfile profile;
    profile.Callsign = take();
    profile.MemberNumber = take();
    profile.EMail = take();
    const std::string name = take();
    const std::string choice = take();
    const unsigned char flags = choice.empty() ? 0 : static_cast<unsigned char>(choice[0]);
    entries.Rules = flags & 1 ? FlightRules::Vfr : FlightRules::Ifr;
    const ReportLayout layout = flags & 2 ? ReportLayout::ClipboardLayout : ReportLayout::FileLayout;
    const std::size_t routeLines = (flags >> 2) & 3;
    for (std::size_t i = 0; i < routeLines; ++i)
        entries.RouteLines.push_back(take());
    while (next < pieces.size())
        entries.RemarkLines.push_back(take());
    const CalendarDate date{1900 + (flags % 200), 1 + flags % 12, 1 + flags % 28};

    const std::string text = Rendered(entries, profile, name, date, layout);
    const std::optional<ParsedReport> parsed = ParseReport(text);
    Require(parsed.has_value(), "a rendered report is a report");
    Require(parsed->Layout == layout, "the layout is recognised");
    Require(SameEntries(parsed->Entries, AsRendered(entries)), "rendered entries parse back to themselves");
    Require(parsed->Rules == entries.Rules, "the flight rules parse back");
    Require(parsed->ReportName == name, "the report name parses back");
    Require(parsed->Date && parsed->Date->Year == date.Year && parsed->Date->Month == date.Month &&
                parsed->Date->Day == date.Day,
            "the date parses back");
    Require(SameProfileLines(parsed->Profile, profile), "the profile lines parse back");
    Require(parsed->Complete, "a rendered report is complete");
    Require(Rendered(parsed->Entries, parsed->Profile, parsed->ReportName, *parsed->Date, layout) == text,
            "parsed entries render to the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckAsFile(bytes);
    CheckAsEntries(bytes);
    return 0;
}
