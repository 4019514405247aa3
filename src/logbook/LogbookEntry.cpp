#include "logbook/LogbookEntry.h"

#include "common/AsciiCase.h"
#include "common/Digits.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace pimalorvesta {

namespace {

// Whole numbers of up to six digits, blanks around them allowed.
std::optional<int> SmallNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (const std::optional<std::int64_t> value = ParseDigits(text, 6))
        return static_cast<int>(*value);
    return std::nullopt;
}

// The route's lines as the logbook keeps them: the first two, an absent one empty.
std::string_view RouteLine(const ParsedReport& report, std::size_t line) {
    const std::vector<std::string>& lines = report.Entries.RouteLines;
    return line < lines.size() ? std::string_view(lines[line]) : std::string_view();
}

void SetRouteLine(ParsedReport& report, std::size_t line, std::string text) {
    std::vector<std::string>& lines = report.Entries.RouteLines;
    if (lines.size() <= line)
        lines.resize(line + 1);
    lines[line] = std::move(text);
}

// Where each field of the logbook comes from in a parsed report, and where it goes back to.
struct FieldSource {
    LogbookField Field;
    std::string_view (*Read)(const ParsedReport& report);
    void (*Write)(ParsedReport& report, std::string text);
};

// A text of the report's entries or of its pilot's profile.
template <auto Part, auto Member> constexpr FieldSource Text(LogbookField field) {
    return {field, [](const ParsedReport& report) -> std::string_view { return report.*Part.*Member; },
            [](ParsedReport& report, std::string text) { report.*Part.*Member = std::move(text); }};
}

template <std::size_t line> constexpr FieldSource RouteText(LogbookField field) {
    return {field, [](const ParsedReport& report) { return RouteLine(report, line); },
            [](ParsedReport& report, std::string text) { SetRouteLine(report, line, std::move(text)); }};
}

template <auto Member> constexpr FieldSource OwnText(LogbookField field) {
    return {field, [](const ParsedReport& report) -> std::string_view { return report.*Member; },
            [](ParsedReport& report, std::string text) { report.*Member = std::move(text); }};
}

using F = LogbookField;
using P = ParsedReport;
using E = ReportEntries;
using Pilot = PilotProfile;
constexpr FieldSource kFieldSources[] = {
    Text<&P::Entries, &E::Airline>(F::Airline),
    Text<&P::Entries, &E::FlightCode>(F::FlightCode),
    OwnText<&P::ReportName>(F::ReportName),
    OwnText<&P::DateText>(F::DateText),
    Text<&P::Entries, &E::PilotName>(F::PilotName),
    Text<&P::Profile, &Pilot::Callsign>(F::Callsign),
    Text<&P::Profile, &Pilot::MemberNumber>(F::MemberNumber),
    Text<&P::Profile, &Pilot::EMail>(F::EMail),
    Text<&P::Entries, &E::Aboard>(F::Aboard),
    Text<&P::Entries, &E::Aircraft>(F::Aircraft),
    Text<&P::Entries, &E::Departure>(F::Departure),
    Text<&P::Entries, &E::Destination>(F::Destination),
    Text<&P::Entries, &E::DepartureHours>(F::DepartureHours),
    Text<&P::Entries, &E::DepartureMinutes>(F::DepartureMinutes),
    Text<&P::Entries, &E::EnrouteHours>(F::EnrouteHours),
    Text<&P::Entries, &E::EnrouteMinutes>(F::EnrouteMinutes),
    Text<&P::Entries, &E::Fuel>(F::Fuel),
    RouteText<0>(F::Route1),
    RouteText<1>(F::Route2),
    Text<&P::Entries, &E::Speed>(F::Speed),
    Text<&P::Entries, &E::Altitude>(F::Altitude),
};

constexpr bool EveryFieldInItsPlace() {
    for (std::size_t i = 0; i < std::size(kFieldSources); ++i) {
        if (static_cast<std::size_t>(kFieldSources[i].Field) != i)
            return false;
    }
    return true;
}
static_assert(std::size(kFieldSources) == kLogbookFieldCount, "a source for every LogbookField");
static_assert(EveryFieldInItsPlace(), "the sources in LogbookField's order");

} // namespace

LogbookEntry::LogbookEntry(std::string fileName, const FileStamp& stamp, const ParsedReport& report)
    : m_fileName(std::move(fileName)), m_stamp(stamp) {
    const ReportEntries& entries = report.Entries;
    std::size_t length = 0;
    for (const FieldSource& source : kFieldSources)
        length += source.Read(report).size();
    for (const std::string& remark : entries.RemarkLines)
        length += remark.size();
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a report too long for the logbook");
    m_text.reserve(length);
    m_ends.reserve(kLogbookFieldCount + entries.RemarkLines.size());
    for (const FieldSource& source : kFieldSources) {
        m_text += source.Read(report);
        m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
    }
    for (const std::string& remark : entries.RemarkLines) {
        m_text += remark;
        m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
    }

    if (report.Date)
        m_date = report.Date->Year * 10000 + report.Date->Month * 100 + report.Date->Day;
    if (report.Rules)
        m_rules = *report.Rules == FlightRules::Vfr ? 1 : 2;
    m_clipboardLayout = report.Layout == ReportLayout::ClipboardLayout;
    m_complete = report.Complete;

    const std::optional<int> enrouteHours = SmallNumber(entries.EnrouteHours);
    const std::optional<int> enrouteMinutes = SmallNumber(entries.EnrouteMinutes);
    if (enrouteHours && enrouteMinutes && *enrouteHours <= 99999)
        m_enrouteMinutes = *enrouteHours * 60 + *enrouteMinutes;
    const std::optional<int> hour = SmallNumber(entries.DepartureHours);
    const std::optional<int> minute = SmallNumber(entries.DepartureMinutes);
    if (hour && minute && *hour < 24 && *minute < 60)
        m_departureMinute = static_cast<std::int16_t>(*hour * 60 + *minute);
}

std::shared_ptr<const LogbookEntry> LogbookEntry::WithFlight(std::shared_ptr<const GpxSummary> flight) const {
    auto entry = std::make_shared<LogbookEntry>(*this);
    entry->m_flight = std::move(flight);
    return entry;
}

std::string_view LogbookEntry::Piece(std::size_t index) const {
    const std::uint32_t begin = index == 0 ? 0 : m_ends[index - 1];
    return std::string_view(m_text).substr(begin, m_ends[index] - begin);
}

std::string_view LogbookEntry::Text(LogbookField field) const {
    return Piece(static_cast<std::size_t>(field));
}

std::string_view LogbookEntry::Remark(std::size_t index) const {
    return Piece(kLogbookFieldCount + index);
}

std::optional<CalendarDate> LogbookEntry::Date() const {
    if (m_date == 0)
        return std::nullopt;
    return CalendarDate{m_date / 10000, m_date / 100 % 100, m_date % 100};
}

std::optional<FlightRules> LogbookEntry::Rules() const {
    if (m_rules == 0)
        return std::nullopt;
    return m_rules == 1 ? FlightRules::Vfr : FlightRules::Ifr;
}

std::optional<int> LogbookEntry::EnrouteMinutes() const {
    if (m_enrouteMinutes < 0)
        return std::nullopt;
    return m_enrouteMinutes;
}

std::optional<int> LogbookEntry::DepartureMinute() const {
    if (m_departureMinute < 0)
        return std::nullopt;
    return m_departureMinute;
}

std::string_view LogbookEntry::ReportNumber() const {
    const std::string_view name = Text(LogbookField::ReportName);
    return name.empty() ? std::string_view(m_fileName) : name;
}

bool LogbookEntry::SameReport(const LogbookEntry& other) const {
    return m_text == other.m_text && m_ends == other.m_ends && m_clipboardLayout == other.m_clipboardLayout &&
           m_complete == other.m_complete && ReportNumber() == other.ReportNumber();
}

ParsedReport LogbookEntry::Report() const {
    ParsedReport report;
    report.Layout = Layout();
    report.Rules = Rules();
    report.Date = Date();
    report.Complete = m_complete;
    for (const FieldSource& source : kFieldSources)
        source.Write(report, std::string(Text(source.Field)));
    ReportEntries& entries = report.Entries;
    entries.Rules = report.Rules.value_or(FlightRules::Ifr);
    while (!entries.RouteLines.empty() && entries.RouteLines.back().empty())
        entries.RouteLines.pop_back();
    for (std::size_t i = 0; i < RemarkCount(); ++i)
        entries.RemarkLines.emplace_back(Remark(i));
    return report;
}

std::string FoldCase(std::string_view utf8) {
    std::string folded(utf8);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte < 0x80) {
            folded[i] = AsciiLower(folded[i]);
        } else if (byte == 0xC3 && i + 1 < folded.size()) {
            // U+00C0 to U+00DE, the accented capitals of Latin-1 (but the multiplication sign), are
            // their small letters less 0x20.
            const auto next = static_cast<unsigned char>(folded[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                folded[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return folded;
}

namespace {

// The plain small letters of U+0100 to U+017F, Latin Extended-A, in order; '*' marks the two ligatures,
// which become two letters.
constexpr std::string_view kExtendedAPlain =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllll"
    "nnnnnnnnnoooooo**rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kExtendedAPlain.size() == 0x80);

// The plain small letters of U+00C0 to U+00FF, Latin-1's letters, in order; '*' marks the letters that
// become two (Æ, Þ, ß and their small ones), '-' the two signs among them (multiplication, division).
constexpr std::string_view kLatin1Plain = "aaaaaa*ceeeeiiiidnooooo-ouuuuy**"
                                          "aaaaaa*ceeeeiiiidnooooo-ouuuuy*y";
static_assert(kLatin1Plain.size() == 0x40);

std::string_view Latin1Plain(char32_t code) {
    switch (kLatin1Plain[code - 0xC0]) {
    case '-':
        return {};
    case '*':
        return code == 0xDF ? "ss" : (code & 0x1F) == 0x06 ? "ae" : "th";
    default:
        return kLatin1Plain.substr(code - 0xC0, 1);
    }
}

} // namespace

namespace {
constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212
} // namespace

std::string FoldForSearch(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            folded += AsciiLower(utf8[i]);
            ++i;
            continue;
        }
        // The minus sign the flight's figures are shown with is found by the hyphen a keyboard types.
        if (utf8.substr(i, 3) == kMinusSign) {
            folded += '-';
            i += 3;
            continue;
        }
        // Only two-byte sequences reach the letters folded here; every other byte is kept as it is.
        if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
            (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            const char32_t code =
                (static_cast<char32_t>(byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            std::string_view plain;
            bool letter = false;
            if (code >= 0xC0 && code <= 0xFF) {
                plain = Latin1Plain(code);
                letter = !plain.empty();
            } else if (code >= 0x100 && code <= 0x17F) {
                plain = kExtendedAPlain[code - 0x100] != '*' ? kExtendedAPlain.substr(code - 0x100, 1)
                        : code <= 0x133                      ? "ij"
                                                             : "oe";
                letter = true;
            }
            if (letter) {
                folded += plain;
                i += 2;
                continue;
            }
        }
        folded += utf8[i];
        ++i;
    }
    return folded;
}

std::vector<ReportCopy> FindCopies(const std::vector<const LogbookEntry*>& rows) {
    std::unordered_map<std::string_view, std::vector<const LogbookEntry*>> byContents;
    for (const LogbookEntry* row : rows)
        byContents[row->Contents()].push_back(row);
    const auto namedAfterReport = [](const LogbookEntry* row) {
        return FoldCase(row->FileName()) == FoldCase(row->ReportNumber());
    };
    // The file that counts comes first.
    const auto counts = [&](const LogbookEntry* a, const LogbookEntry* b) {
        if (namedAfterReport(a) != namedAfterReport(b))
            return namedAfterReport(a);
        if (a->FileName().size() != b->FileName().size())
            return a->FileName().size() < b->FileName().size();
        return a->FileName() < b->FileName();
    };
    std::vector<ReportCopy> copies;
    for (auto& [contents, same] : byContents) {
        if (same.size() < 2)
            continue;
        std::sort(same.begin(), same.end(), counts);
        // Reports whose texts are alike but whose numbers differ are flights of their own.
        std::vector<const LogbookEntry*> originals;
        for (const LogbookEntry* row : same) {
            const auto original =
                std::find_if(originals.begin(), originals.end(),
                             [row](const LogbookEntry* kept) { return kept->SameReport(*row); });
            if (original == originals.end())
                originals.push_back(row);
            else
                copies.push_back({row, *original});
        }
    }
    std::sort(copies.begin(), copies.end(), [](const ReportCopy& a, const ReportCopy& b) {
        return a.Copy->FileName() < b.Copy->FileName();
    });
    return copies;
}

} // namespace pimalorvesta
