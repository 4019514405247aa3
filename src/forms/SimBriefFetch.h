#pragma once

#include "forms/ReportWindow.h"
#include "net/HttpsFetcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

class Desktop;

// The pilot's SimBrief user name or pilot ID, kept in a file of its own in the working folder, one line.
inline constexpr const char* kSimBriefSettingsFileName = "simbrief.dat";

// SimBrief's fetch of a pilot's latest flight plan, taken with ?userid= (the pilot ID, digits only) or
// ?username= (the user name).
inline constexpr const char* kSimBriefFetchAddress = "https://www.simbrief.com/api/xml.fetcher.php";

// The kept name or ID; empty when there is none. Throws FileError when the file is there but cannot be
// read.
std::string LoadSimBriefPilot();
// Replaces the file as a whole; throws FileError.
void SaveSimBriefPilot(const std::string& pilot);

// What the pilot typed as a SimBrief user name or pilot ID, without the blanks around it; nothing for
// a text that is empty or holds control characters.
std::optional<std::string> SimBriefPilotFromText(const std::string& text);

// The address of pilot's latest plan at the fetch address given: digits are a pilot ID, anything else
// a user name; the value percent-encoded.
std::string SimBriefPlanAddress(const std::string& fetchAddress, const std::string& pilot);

namespace forms {

// "Flight plan..." with SimBrief beside the file: the pilot picks where the plan comes from; SimBrief's
// latest plan is fetched on a thread of its own while a message with Cancel shows that it is under way,
// and then fills the report as a plan file does. The first fetch asks for the SimBrief user name or
// pilot ID and keeps it; "SimBrief name..." changes it. Nothing of the report is saved.
class SimBriefFetch {
public:
    // The choice's buttons, in their order.
    static constexpr std::size_t kFromSimBrief = 0;
    static constexpr std::size_t kFromFile = 1;
    static constexpr std::size_t kChangeName = 2;

    // The program fetches from SimBrief itself: kSimBriefFetchAddress, through the system's HTTPS.
    SimBriefFetch(ReportWindowPresenter& report, Desktop& desktop);
    // Tests fetch with their own fetcher, from their own server's address; nothing the pilot can set or
    // drop into a folder leads here.
    SimBriefFetch(ReportWindowPresenter& report, Desktop& desktop, HttpsFetcher& fetcher,
                  std::string fetchAddress);
    ~SimBriefFetch();

    // Attaches the choice to the report window's "Flight plan...".
    void OfferOnFlightPlanButton();

    // "Flight plan...": From SimBrief, From a file, SimBrief name..., or Cancel.
    void ChooseSource();
    // Fetches the latest plan of the kept name, asking for one first when none is kept.
    void FetchLatestPlan();
    // Asks for the name or ID anew, keeps it and fetches with it.
    void ChangeName();

private:
    std::optional<std::string> AskName(const std::string& current);
    void Fetch(const std::string& pilot);

    ReportWindowPresenter& m_report;
    Desktop& m_desktop;
    std::unique_ptr<HttpsFetcher> m_ownFetcher;
    HttpsFetcher& m_fetcher;
    std::string m_fetchAddress;
    // Cancelled requests end on their own threads; kept until then, so that no wait falls on the window.
    std::vector<std::unique_ptr<PendingFetch>> m_cancelled;
};

} // namespace forms
} // namespace pimalorvesta
