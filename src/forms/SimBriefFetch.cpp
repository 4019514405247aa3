/*
 * Lets the pilot fill the report from SimBrief's latest plan, and keeps the name to fetch with.
 * The report's plan button leads to ChooseSource, which goes on to FetchLatestPlan, ChangeName or
 * the report's own file choice. Both SimBrief paths end in Fetch, which starts the request, waits
 * behind a message that can be cancelled, reads the answer and only then fills the report. The
 * public steps run under RunGuarded, so Fetch and the file functions simply throw. A typed name
 * passes through SimBriefPilotFromText before it is saved or fetched with.
 */
#include "forms/SimBriefFetch.h"

#include "common/Desktop.h"
#include "common/Digits.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"
#include "plan/SimBriefAnswer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pimalorvesta {

namespace {

constexpr const char* kTitle = "SimBrief";
// What the note says the plan came from.
constexpr const char* kPlanSource = "your latest SimBrief flight plan";

} // namespace

// Only the first line of the file counts. A missing file and an unusable line both give an empty
// string, which callers take as "no name kept".
std::string LoadSimBriefPilot() {
    if (!FileIsPresent(kSimBriefSettingsFileName))
        return std::string();
    // A line that is no name (blanks, control characters) counts as none, so the pilot is asked again.
    return SimBriefPilotFromText(LineOrEmpty(ReadTextLines(kSimBriefSettingsFileName), 0)).value_or("");
}

void SaveSimBriefPilot(const std::string& pilot) {
    ReplaceTextFile(kSimBriefSettingsFileName, {pilot});
}

std::optional<std::string> SimBriefPilotFromText(const std::string& text) {
    // With two blanks before "ab" and one after, first is 2 and the last kept character is at 3,
    // so 3 - 2 + 1 = 2 characters stay. Blanks inside the name are kept.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there, fall
    // below ' ' and be refused as control characters.
    if (std::any_of(trimmed.begin(), trimmed.end(),
                    [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; }))
        return std::nullopt;
    return trimmed;
}

// The fetch address must not carry a query yet, since the "?" is added here. "12345" ends in
// "?userid=12345" and "Jo Doe" in "?username=Jo%20Doe".
std::string SimBriefPlanAddress(const std::string& fetchAddress, const std::string& pilot) {
    std::string encoded;
    for (const char c : pilot) {
        const auto byte = static_cast<unsigned char>(c);
        // These are the characters a URL takes unescaped. Plain ranges keep the test independent
        // of the locale, and anything else is escaped byte by byte, so a two-byte UTF-8 letter
        // becomes two escapes.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            // Room for the percent sign, two hex digits and the closing null.
            char escape[4];
            std::snprintf(escape, sizeof(escape), "%%%02X", byte);
            encoded += escape;
        }
    }
    return fetchAddress + (IsAsciiDigits(pilot) ? "?userid=" : "?username=") + encoded;
}

namespace forms {

// m_fetcher refers to the object m_ownFetcher holds, so m_ownFetcher must stay declared before it
// in the class: members are initialized in declaration order.
SimBriefFetch::SimBriefFetch(ReportWindowPresenter& report, Desktop& desktop)
    : m_report(report), m_desktop(desktop), m_ownFetcher(std::make_unique<SystemHttpsFetcher>()),
      m_fetcher(*m_ownFetcher), m_fetchAddress(kSimBriefFetchAddress) {}

// m_ownFetcher stays empty here, so the caller's fetcher has to outlive this object.
SimBriefFetch::SimBriefFetch(ReportWindowPresenter& report, Desktop& desktop, HttpsFetcher& fetcher,
                             std::string fetchAddress)
    : m_report(report), m_desktop(desktop), m_fetcher(fetcher), m_fetchAddress(std::move(fetchAddress)) {}

// Members are destroyed in reverse order of declaration, so the cancelled requests go before the
// fetcher that started them.
SimBriefFetch::~SimBriefFetch() = default;

void SimBriefFetch::OfferOnFlightPlanButton() {
    // The callback holds this, so the object must live as long as the report may call it.
    m_report.OfferPlanSources([this] { ChooseSource(); });
}

void SimBriefFetch::ChooseSource() {
    RunGuarded(m_desktop, [this] {
        const std::string pilot = LoadSimBriefPilot();
        const std::string question =
            pilot.empty() ? std::string("Fill the report from your latest SimBrief flight plan, or from a "
                                        "flight plan file?")
                          : "Fill the report from the latest SimBrief flight plan of " + pilot +
                                ", or from a flight plan file?";
        // The labels must stand in the order of kFromSimBrief, kFromFile and kChangeName, because
        // the answer is an index into this list.
        const std::optional<std::size_t> choice = m_desktop.AskChoice(
            "Flight plan", question, {"From SimBrief", "From a file", "SimBrief name..."});
        if (!choice)
            return;
        switch (*choice) {
        case kFromSimBrief:
            FetchLatestPlan();
            break;
        case kFromFile:
            m_report.ChooseFlightPlan();
            break;
        case kChangeName:
            ChangeName();
            break;
        default:
            break;
        }
    });
}

void SimBriefFetch::FetchLatestPlan() {
    RunGuarded(m_desktop, [this] {
        std::string pilot = LoadSimBriefPilot();
        if (pilot.empty()) {
            // AskName has already saved what it returns, so the next fetch finds it and does not
            // ask.
            const std::optional<std::string> asked = AskName("");
            if (!asked)
                return;
            pilot = *asked;
        }
        Fetch(pilot);
    });
}

void SimBriefFetch::ChangeName() {
    RunGuarded(m_desktop, [this] {
        // The kept name is offered for editing. Leaving the question without an answer keeps the
        // old name and fetches nothing.
        const std::optional<std::string> asked = AskName(LoadSimBriefPilot());
        if (asked)
            Fetch(*asked);
    });
}

// Returns nothing both when the question is dismissed and when the text holds no usable name. Only
// the second case shows a message, and callers just stop in either case.
std::optional<std::string> SimBriefFetch::AskName(const std::string& current) {
    const std::optional<std::string> typed = m_desktop.AskText(
        kTitle,
        "Your SimBrief user name, or your pilot ID (the number on your SimBrief account page):", current);
    if (!typed)
        return std::nullopt;
    const std::optional<std::string> pilot = SimBriefPilotFromText(*typed);
    if (!pilot) {
        m_desktop.ShowMessage("No SimBrief user name or pilot ID was typed, so nothing was fetched.");
        return std::nullopt;
    }
    // Kept before the fetch, so that a fetch that fails for the network does not lose it.
    SaveSimBriefPilot(*pilot);
    return pilot;
}

void SimBriefFetch::Fetch(const std::string& pilot) {
    // Requests cancelled earlier that have ended since are let go here, on the window's thread.
    m_cancelled.erase(
        std::remove_if(m_cancelled.begin(), m_cancelled.end(),
                       [](const std::unique_ptr<PendingFetch>& fetch) { return fetch->Finished(); }),
        m_cancelled.end());

    // The same options supply the time shown while waiting and the limits named in an error, so
    // the two agree.
    const HttpsOptions& options = m_fetcher.Options();
    std::unique_ptr<PendingFetch> pending = m_fetcher.Start(SimBriefPlanAddress(m_fetchAddress, pilot));
    const std::string seconds =
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(options.Timeout).count());
    const bool finished =
        m_desktop.WaitWithCancel(kTitle,
                                 "Fetching the latest flight plan of " + pilot +
                                     " from SimBrief...\n\nThis gives up after " + seconds + " seconds.",
                                 [&pending] { return pending->Finished(); });
    if (!finished) {
        // The report stays as it is; the request ends on its own thread.
        pending->Cancel();
        m_cancelled.push_back(std::move(pending));
        return;
    }
    // Taken only once the request has finished. A request that ended as cancelled is no error and
    // leaves without a message.
    const HttpsAnswer answer = pending->TakeAnswer();
    if (answer.Failure == HttpsFailure::Cancelled)
        return;
    if (answer.Failure != HttpsFailure::None)
        throw CoreError("The flight plan could not be fetched from SimBrief. " +
                        DescribeHttpsFailure(answer, options.Timeout, options.MaxBytes) +
                        "\nThe report was left as it was.");
    // Everything that can fail comes before the fill, so a failure leaves every field as it was.
    const FlightPlanFacts plan = ReadSimBriefAnswer(answer.Status, answer.Body);
    m_report.FillFromFlightPlan(plan, kPlanSource);
}

} // namespace forms
} // namespace pimalorvesta
