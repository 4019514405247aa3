/*
 * Hands a finished report to the pilot's mail program in two halves. The text goes to the
 * clipboard in its clipboard layout, and a mailto URL carries just the recipient and subject, so
 * the pilot pastes the body. The copy therefore has to come before the mail step, whose messages
 * take it for granted. Nothing is stored here: the desktop object passed in does the outside work.
 */
#include "common/Desktop.h"
#include "common/TextFile.h"
#include "report/ReportActions.h"

#include <vector>

namespace pimalorvesta {

namespace {

// Characters that mean the same inside a mailto address or header value as they do outside it.
bool PassesUnencoded(unsigned char c) {
    // Spelled-out ranges keep the answer independent of the locale, which isalnum would not.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ',':
    case ';':
    case ':':
    case '@':
        return true;
    default:
        return false;
    }
}

// Percent-encodes every byte that could end the field or be read differently by the mail program,
// so the address and subject arrive exactly as given, whatever their code page.
std::string PercentEncode(const std::string& text) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE4 is negative and its shifted value would index
        // before the digit table. As unsigned it splits into 14 and 4, giving "%E4"; a blank gives
        // "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (PassesUnencoded(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace

void PlaceReportOnClipboard(const ReportEntries& report, const PilotProfile& profile,
                            const std::string& reportName, const TodayFunction& today, Desktop& desktop) {
    desktop.SetClipboardText(FileText{
        JoinTextLines(RenderReport(report, profile, reportName, ReportLayout::ClipboardLayout, today))});
}

void OpenReportMail(const std::string& recipient, const std::string& reportName, bool saved,
                    Desktop& desktop) {
    desktop.ShowMessage(kPasteReportMessage);
    // The failure text is built before the outcome is known, because it travels with the URL.
    desktop.OpenUrl(BuildMailUrl(recipient, reportName), UnopenedMailMessage(reportName, saved, recipient));
}

std::string UnopenedMailMessage(const std::string& reportName, bool saved, const std::string& recipient) {
    std::string text = "No mail program opened for the report.\n";
    // Both wordings mention the clipboard, the one copy that exists when the report was not saved.
    text += saved ? "The report is saved as " + reportName + " and is on the clipboard.\n"
                  : "The report " + reportName + " is not saved, but it is on the clipboard.\n";
    text += recipient.empty()
                ? "Paste it into an e-mail to the report office; pilot.dat holds no address for it."
                : "Paste it into an e-mail to the report office: " + recipient;
    return text;
}

std::string BuildMailUrl(const std::string& recipient, const std::string& reportName) {
    // The separators stay outside PercentEncode, which would turn "?" and "&" into data. An empty
    // recipient still gives a well-formed "mailto:?Subject=..." and leaves the address to the
    // pilot.
    return "mailto:" + PercentEncode(recipient) + "?Subject=" + PercentEncode("Flight Report " + reportName) +
           "&body=";
}

} // namespace pimalorvesta
