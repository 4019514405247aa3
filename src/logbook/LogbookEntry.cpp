#include "logbook/LogbookEntry.h"

#include "common/AsciiCase.h"
#include "common/Decimal.h"
#include "common/Digits.h"
#include "common/TextEncoding.h"

#include <algorithm>
#include <cstdio>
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

std::string Decoded(std::string_view bytes) {
    return DecodeToUtf8(std::string(bytes));
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string Clock(std::string_view hours, std::string_view minutes) {
    if (hours.empty() && minutes.empty())
        return std::string();
    return Decoded(hours) + ":" + Decoded(minutes);
}

// A fuel figure as a number: digits with at most one decimal point or comma, blanks around them.
std::optional<double> FuelValue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return ParsePlainDecimal(text, DecimalSeparator::PointOrComma);
}

} // namespace

LogbookEntry::LogbookEntry(std::string fileName, const FileStamp& stamp, const ParsedReport& report)
    : m_fileName(std::move(fileName)), m_stamp(stamp) {
    const ReportEntries& entries = report.Entries;
    const std::string* const fields[kLogbookFieldCount] = {
        &entries.Airline,
        &entries.FlightCode,
        &report.ReportName,
        &report.DateText,
        &entries.PilotName,
        &report.Profile.Callsign,
        &report.Profile.MemberNumber,
        &report.Profile.EMail,
        &entries.Aboard,
        &entries.Aircraft,
        &entries.Departure,
        &entries.Destination,
        &entries.DepartureHours,
        &entries.DepartureMinutes,
        &entries.EnrouteHours,
        &entries.EnrouteMinutes,
        &entries.Fuel,
        nullptr,
        nullptr,
        &entries.Speed,
        &entries.Altitude,
    };
    const std::string route1 = entries.RouteLines.empty() ? std::string() : entries.RouteLines[0];
    const std::string route2 = entries.RouteLines.size() < 2 ? std::string() : entries.RouteLines[1];

    std::size_t length = route1.size() + route2.size();
    for (const std::string* field : fields)
        length += field == nullptr ? 0 : field->size();
    for (const std::string& remark : entries.RemarkLines)
        length += remark.size();
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a report too long for the logbook");
    m_text.reserve(length);
    m_ends.reserve(kLogbookFieldCount + entries.RemarkLines.size());
    for (std::size_t i = 0; i < kLogbookFieldCount; ++i) {
        const std::string& text = fields[i] != nullptr                                  ? *fields[i]
                                  : i == static_cast<std::size_t>(LogbookField::Route1) ? route1
                                                                                        : route2;
        m_text += text;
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
    auto text = [this](LogbookField field) { return std::string(Text(field)); };
    ReportEntries& entries = report.Entries;
    entries.Airline = text(LogbookField::Airline);
    entries.FlightCode = text(LogbookField::FlightCode);
    entries.Aboard = text(LogbookField::Aboard);
    entries.Rules = report.Rules.value_or(FlightRules::Ifr);
    entries.Aircraft = text(LogbookField::Aircraft);
    entries.Departure = text(LogbookField::Departure);
    entries.Destination = text(LogbookField::Destination);
    entries.DepartureHours = text(LogbookField::DepartureHours);
    entries.DepartureMinutes = text(LogbookField::DepartureMinutes);
    entries.EnrouteHours = text(LogbookField::EnrouteHours);
    entries.EnrouteMinutes = text(LogbookField::EnrouteMinutes);
    entries.Fuel = text(LogbookField::Fuel);
    entries.RouteLines = {text(LogbookField::Route1), text(LogbookField::Route2)};
    while (!entries.RouteLines.empty() && entries.RouteLines.back().empty())
        entries.RouteLines.pop_back();
    entries.Speed = text(LogbookField::Speed);
    entries.Altitude = text(LogbookField::Altitude);
    for (std::size_t i = 0; i < RemarkCount(); ++i)
        entries.RemarkLines.emplace_back(Remark(i));
    entries.PilotName = text(LogbookField::PilotName);
    report.ReportName = text(LogbookField::ReportName);
    report.DateText = text(LogbookField::DateText);
    report.Profile.Callsign = text(LogbookField::Callsign);
    report.Profile.MemberNumber = text(LogbookField::MemberNumber);
    report.Profile.EMail = text(LogbookField::EMail);
    return report;
}

const char* ColumnTitle(LogbookColumn column) {
    switch (column) {
    case LogbookColumn::Date:
        return "Date";
    case LogbookColumn::ReportNumber:
        return "Report #";
    case LogbookColumn::Airline:
        return "Airline";
    case LogbookColumn::Flight:
        return "Flight";
    case LogbookColumn::Aircraft:
        return "Aircraft";
    case LogbookColumn::From:
        return "From";
    case LogbookColumn::To:
        return "To";
    case LogbookColumn::DepartureTime:
        return "Departure";
    case LogbookColumn::TimeEnroute:
        return "En route";
    case LogbookColumn::Fuel:
        return "Fuel";
    case LogbookColumn::Rules:
        return "VFR/IFR";
    }
    return "";
}

std::string CellText(const LogbookEntry& entry, LogbookColumn column) {
    switch (column) {
    case LogbookColumn::Date:
        if (const std::optional<CalendarDate> date = entry.Date())
            return std::to_string(date->Year) + "-" + TwoDigits(date->Month) + "-" + TwoDigits(date->Day);
        return Decoded(entry.Text(LogbookField::DateText));
    case LogbookColumn::ReportNumber:
        return Decoded(entry.ReportNumber());
    case LogbookColumn::Airline:
        return Decoded(entry.Text(LogbookField::Airline));
    case LogbookColumn::Flight:
        return Decoded(entry.Text(LogbookField::FlightCode));
    case LogbookColumn::Aircraft:
        return Decoded(entry.Text(LogbookField::Aircraft));
    case LogbookColumn::From:
        return Decoded(entry.Text(LogbookField::Departure));
    case LogbookColumn::To:
        return Decoded(entry.Text(LogbookField::Destination));
    case LogbookColumn::DepartureTime:
        return Clock(entry.Text(LogbookField::DepartureHours), entry.Text(LogbookField::DepartureMinutes));
    case LogbookColumn::TimeEnroute:
        return Clock(entry.Text(LogbookField::EnrouteHours), entry.Text(LogbookField::EnrouteMinutes));
    case LogbookColumn::Fuel:
        return Decoded(entry.Text(LogbookField::Fuel));
    case LogbookColumn::Rules:
        if (const std::optional<FlightRules> rules = entry.Rules())
            return *rules == FlightRules::Vfr ? "VFR" : "IFR";
        return std::string();
    }
    return std::string();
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

namespace {

struct SortKey {
    bool hasNumber = false;
    double number = 0;
    std::string text;
    const LogbookEntry* row = nullptr;
};

SortKey KeyOf(const LogbookEntry& row, LogbookColumn column) {
    SortKey key;
    key.row = &row;
    std::optional<double> number;
    switch (column) {
    case LogbookColumn::Date:
        if (const std::optional<CalendarDate> date = row.Date())
            number = date->Year * 10000.0 + date->Month * 100 + date->Day;
        break;
    case LogbookColumn::DepartureTime:
        if (const std::optional<int> minute = row.DepartureMinute())
            number = *minute;
        break;
    case LogbookColumn::TimeEnroute:
        if (const std::optional<int> minutes = row.EnrouteMinutes())
            number = *minutes;
        break;
    case LogbookColumn::Fuel:
        number = FuelValue(row.Text(LogbookField::Fuel));
        break;
    default:
        break;
    }
    key.hasNumber = number.has_value();
    key.number = number.value_or(0);
    // Rows with equal values keep their file-name order; only a text needs its letters compared.
    if (!key.hasNumber)
        key.text = FoldCase(CellText(row, column));
    return key;
}

// Negative, zero or positive as a sorts before, with or after b, rows without a value last.
int Compare(const SortKey& a, const SortKey& b) {
    if (a.hasNumber != b.hasNumber)
        return a.hasNumber ? -1 : 1;
    if (a.hasNumber && a.number != b.number)
        return a.number < b.number ? -1 : 1;
    return a.text.compare(b.text);
}

} // namespace

void SortRows(std::vector<const LogbookEntry*>& rows, LogbookColumn column, bool ascending) {
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const LogbookEntry* row : rows)
        keys.push_back(KeyOf(*row, column));
    std::sort(keys.begin(), keys.end(), [ascending](const SortKey& a, const SortKey& b) {
        // Rows without a value stay last in either direction.
        if (a.hasNumber != b.hasNumber)
            return a.hasNumber;
        const int order = Compare(a, b);
        if (order != 0)
            return ascending ? order < 0 : order > 0;
        return a.row->FileName() < b.row->FileName();
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = keys[i].row;
}

LogbookFilter::LogbookFilter(const std::string& textUtf8) {
    const std::string folded = FoldForSearch(textUtf8);
    std::size_t start = 0;
    while (start < folded.size()) {
        const std::size_t end = std::min(folded.find_first_of(" \t", start), folded.size());
        if (end > start)
            m_words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
}

bool LogbookFilter::Matches(const LogbookEntry& entry) const {
    if (m_words.empty())
        return true;
    std::string haystack;
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column) {
        haystack += CellText(entry, static_cast<LogbookColumn>(column));
        haystack += '\n';
    }
    haystack += Decoded(entry.Text(LogbookField::Route1));
    haystack += '\n';
    haystack += Decoded(entry.Text(LogbookField::Route2));
    haystack += '\n';
    for (std::size_t i = 0; i < entry.RemarkCount(); ++i) {
        haystack += Decoded(entry.Remark(i));
        haystack += '\n';
    }
    haystack += Decoded(entry.FileName());
    haystack = FoldForSearch(haystack);
    return std::all_of(m_words.begin(), m_words.end(), [&haystack](const std::string& word) {
        return haystack.find(word) != std::string::npos;
    });
}

} // namespace pimalorvesta
