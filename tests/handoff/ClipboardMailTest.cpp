#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "forms/ReportWindowActions.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::CopyReportToClipboard;
using forms::ReportContext;
using forms::SaveReport;
using forms::SendReport;

using Lines = std::vector<std::string>;
using testing::ScriptedDesktop;
using testing::ScriptedNumbers;
using testing::TempWorkingDirTest;

const std::string kRule(66, '-');
const char* const kGotoBody = "message: Goto Body and press CTRL-V !";
const char* const kOffice = "reports@kormira.example";

CalendarDate FixedToday() {
    return CalendarDate{2026, 3, 7};
}

ReportEntries SampleReport() {
    ReportEntries report;
    report.Airline = "Kormira Island Airways";
    report.FlightCode = "KIA123";
    report.Aboard = "3";
    report.Rules = FlightRules::Vfr;
    report.Aircraft = "Piper";
    report.Departure = "Kormira Intl";
    report.Destination = "Port Elvan";
    report.DepartureHours = "08";
    report.DepartureMinutes = "15";
    report.EnrouteHours = "01";
    report.EnrouteMinutes = "30";
    report.Fuel = "12";
    report.RouteLines = {"KMA VOR"};
    report.Speed = "120";
    report.Altitude = "4500";
    report.RemarkLines = {"smooth", "caf\xe9"};
    report.PilotName = "J\xf6rg";
    return report;
}

// The office in memory differs from the file's on purpose: only the file may address the mail.
const PilotProfile kProfile{"J\xf6rg", "KMA042", "42", "joerg@example.org", "memory@example.org"};

std::string PilotFile(const std::string& office) {
    return "J\xf6rg\r\nKMA042\r\n42\r\njoerg@example.org\r\n" + office + "\r\n";
}

std::string MailUrlFor(const std::string& encodedRecipient, const std::string& encodedName) {
    return "open: mailto:" + encodedRecipient + "?Subject=Flight%20Report%20" + encodedName + "&body=";
}

class ClipboardMailTest : public TempWorkingDirTest {
protected:
    void SetUp() override {
        TempWorkingDirTest::SetUp();
        SeedLookupList(kAircraftListFileName, kDefaultAircraft);
        SeedLookupList(kAirlineListFileName, kDefaultAirline);
        WriteBytes("pilot.dat", PilotFile(kOffice));
    }

    // Each case of a table starts from the files of a fresh working directory.
    void StartOver() {
        TearDown();
        SetUp();
    }
};

TEST_F(ClipboardMailTest, NewReportIsSavedOrGivenItsDrawnNameBeforeTheCopy) {
    enum class Action { Copy, Send };
    struct Case {
        const char* what;
        Action action;
        std::optional<std::optional<std::string>> answer; // nothing queued: the proposal is confirmed
        std::string name;
        bool written;
        Lines events;
    };
    const std::string ask = "ask: Save Report |  | REP00042.QVA";
    const Case cases[] = {
        {"copy, confirmed",
         Action::Copy,
         std::nullopt,
         "REP00042.QVA",
         true,
         {ask, "message: Report saved as REP00042.QVA", "clipboard"}},
        {"send, confirmed",
         Action::Send,
         std::nullopt,
         "REP00042.QVA",
         true,
         {ask, "message: Report saved as REP00042.QVA", "clipboard", kGotoBody,
          MailUrlFor(kOffice, "REP00042.QVA")}},
        {"send, cancelled",
         Action::Send,
         std::optional<std::string>{},
         "REP00042.QVA",
         false,
         {ask, "clipboard", kGotoBody, MailUrlFor(kOffice, "REP00042.QVA")}},
        {"send, renamed",
         Action::Send,
         std::optional<std::string>{"Trip 5 & back.txt"},
         "Trip 5 & back.txt",
         true,
         {ask, "message: Report saved as Trip 5 & back.txt", "clipboard", kGotoBody,
          MailUrlFor(kOffice, "Trip%205%20%26%20back.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        ScriptedDesktop desktop;
        PlainReportNameHolder naming;
        if (c.answer)
            desktop.QueueAnswer(*c.answer);
        ScriptedNumbers numbers;
        numbers.Add(42);
        ReportContext context{desktop, naming, numbers, FixedToday};

        if (c.action == Action::Copy)
            CopyReportToClipboard(SampleReport(), kProfile, context);
        else
            SendReport(SampleReport(), kProfile, context);

        EXPECT_EQ(desktop.Events(), c.events);
        EXPECT_EQ(naming.ReportName(), c.name);
        ASSERT_TRUE(desktop.Clipboard().has_value());
        EXPECT_NE(desktop.Clipboard()->find("\r\nReport #: " + c.name + "\r\n"), std::string::npos);
        EXPECT_EQ(FileIsPresent(c.name), c.written);
        if (c.written) {
            EXPECT_EQ(ReadTextLines(c.name).at(5), "Report #: " + c.name);
        }
        // Learned by the save and again by the copy, yet appended once.
        EXPECT_EQ(ReadBytes(kAircraftListFileName), "Cessna\r\nPiper\r\n");
        EXPECT_EQ(ReadBytes(kAirlineListFileName), "KorMira Island Airways\r\nKormira Island Airways\r\n");
    }
}

TEST_F(ClipboardMailTest, CopyOfASavedReportRebuildsTheClipboardTextFromTheCurrentFields) {
    ScriptedDesktop desktop;
    PlainReportNameHolder naming;
    naming.SetReportName("REP00007.QVA");
    ScriptedNumbers numbers;
    ReportContext context{desktop, naming, numbers, FixedToday};
    ReportEntries report = SampleReport();

    CopyReportToClipboard(report, kProfile, context);

    const std::string head = kRule + "\r\n" +
                             "   Kormira Island Airways\r\n"
                             "   Virtual Airline Flight Report\r\n" +
                             kRule +
                             "\r\n"
                             "Flight  : KIA123\r\n"
                             "Report #: REP00007.QVA\r\n"
                             "Date    : 2026/3/7\r\n"
                             "Name    : J\xf6rg\r\n"
                             "Callsign: KMA042\r\n"
                             "QVA#    : 42\r\n"
                             "EMail   : joerg@example.org\r\n"
                             "# Aboard: 3\r\n"
                             "VFR/IFR : VFR\r\n"
                             "Aircraft: Piper\r\n"
                             "Depart. : Kormira Intl\r\n"
                             "Destin. : Port Elvan\r\n"
                             "Dep.time: 08:15\r\n"
                             "Enroute : 01:30\r\n"
                             "Fuel    : ";
    const std::string tail = "\r\n"
                             "Route1  : KMA VOR\r\n"
                             "Route2  : N.A.\r\n"
                             "Speed   : 120\r\n"
                             "Altitude: 4500\r\n"
                             "Remark 1: smooth\r\n"
                             "Remark 2: caf\xe9\r\n" +
                             kRule + "\r\n";
    EXPECT_EQ(desktop.Clipboard(), head + "12" + tail);

    report.Fuel = "30";
    CopyReportToClipboard(report, kProfile, context);
    EXPECT_EQ(desktop.Clipboard(), head + "30" + tail);

    EXPECT_EQ(desktop.Events(), (Lines{"clipboard", "clipboard"}));
    // The copy learns the lists itself, once, even when no save runs first.
    EXPECT_EQ(ReadBytes(kAircraftListFileName), "Cessna\r\nPiper\r\n");
    EXPECT_EQ(ReadBytes(kAirlineListFileName), "KorMira Island Airways\r\nKormira Island Airways\r\n");
    EXPECT_EQ(DirectoryNames(), (Lines{"airline.dat", "pilot.dat", "planes.dat"}));
}

TEST_F(ClipboardMailTest, UnreadablePilotFileStopsTheSendBeforeAnythingHappens) {
    const std::string planes = ReadBytes(kAircraftListFileName);
    const std::string airlines = ReadBytes(kAirlineListFileName);
    for (const bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "pilot.dat is a folder" : "no pilot.dat");
        std::filesystem::remove_all("pilot.dat");
        if (asFolder)
            std::filesystem::create_directory("pilot.dat");
        ScriptedDesktop desktop;
        PlainReportNameHolder naming;
        ScriptedNumbers numbers;
        ReportContext context{desktop, naming, numbers, FixedToday};

        EXPECT_THROW(SendReport(SampleReport(), kProfile, context), FileError);

        EXPECT_TRUE(desktop.Events().empty());
        EXPECT_FALSE(desktop.Clipboard().has_value());
        EXPECT_EQ(naming.ReportName(), kNewReportMarker);
        EXPECT_EQ(ReadBytes(kAircraftListFileName), planes);
        EXPECT_EQ(ReadBytes(kAirlineListFileName), airlines);
        const Lines expectedNames =
            asFolder ? Lines{"airline.dat", "pilot.dat", "planes.dat"} : Lines{"airline.dat", "planes.dat"};
        EXPECT_EQ(DirectoryNames(), expectedNames);
    }
}

TEST_F(ClipboardMailTest, FileErrorOfTheReportInsideTheCopyStopsTheSend) {
    ScriptedDesktop desktop;
    PlainReportNameHolder naming;
    desktop.QueueAnswer("nowhere/REP00042.QVA");
    ScriptedNumbers numbers;
    numbers.Add(42);
    ReportContext context{desktop, naming, numbers, FixedToday};

    EXPECT_THROW(SendReport(SampleReport(), kProfile, context), FileError);

    EXPECT_EQ(desktop.Events(), Lines{"ask: Save Report |  | REP00042.QVA"});
    EXPECT_FALSE(desktop.Clipboard().has_value());
}

TEST_F(ClipboardMailTest, ListThatCannotLearnIsReportedOncePerActionAndTheReportGoesOn) {
    enum class Action { Copy, Send };
    struct Case {
        const char* what;
        Action action;
        std::string name; // the naming state before the action
        const char* spoiled;
    };
    const Case cases[] = {
        {"copy of a new report, no planes.dat", Action::Copy, kNewReportMarker, kAircraftListFileName},
        {"send of a new report, airline.dat read-only", Action::Send, kNewReportMarker, kAirlineListFileName},
        {"copy of a saved report, airline.dat read-only", Action::Copy, "REP00007.QVA", kAirlineListFileName},
        {"send of a saved report, no planes.dat", Action::Send, "REP00007.QVA", kAircraftListFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        std::filesystem::remove(c.spoiled);
        if (std::string(c.what).find("read-only") != std::string::npos)
            MakeUnwritableFile(c.spoiled);
        ScriptedDesktop desktop;
        PlainReportNameHolder naming;
        naming.SetReportName(c.name);
        ScriptedNumbers numbers;
        numbers.Add(42);
        ReportContext context{desktop, naming, numbers, FixedToday};

        if (c.action == Action::Copy)
            CopyReportToClipboard(SampleReport(), kProfile, context);
        else
            SendReport(SampleReport(), kProfile, context);

        int errors = 0;
        for (const std::string& event : desktop.Events()) {
            if (event.rfind("error: ", 0) == 0) {
                ++errors;
                EXPECT_NE(event.find(c.spoiled), std::string::npos) << event;
            }
        }
        EXPECT_EQ(errors, 1);
        ASSERT_TRUE(desktop.Clipboard().has_value());
        const bool isNew = c.name == kNewReportMarker;
        const std::string name = isNew ? "REP00042.QVA" : c.name;
        EXPECT_NE(desktop.Clipboard()->find("\r\nReport #: " + name + "\r\n"), std::string::npos);
        if (isNew) {
            EXPECT_TRUE(FileIsPresent(name));
        }
        if (c.action == Action::Send) {
            EXPECT_EQ(desktop.Events().back(), MailUrlFor(kOffice, name));
        }
    }
}

TEST_F(ClipboardMailTest, NoMailProgramTellsWhereTheReportIsAndWhereItMustGo) {
    struct Case {
        const char* what;
        std::optional<std::optional<std::string>> answer; // nothing queued: the proposal is confirmed
        std::string office;
        std::string message;
    };
    const Case cases[] = {
        {"saved", std::nullopt, kOffice,
         "No mail program opened for the report.\n"
         "The report is saved as REP00042.QVA and is on the clipboard.\n"
         "Paste it into an e-mail to the report office: reports@kormira.example"},
        {"save cancelled", std::optional<std::string>{}, kOffice,
         "No mail program opened for the report.\n"
         "The report REP00042.QVA is not saved, but it is on the clipboard.\n"
         "Paste it into an e-mail to the report office: reports@kormira.example"},
        {"no office in pilot.dat", std::nullopt, "",
         "No mail program opened for the report.\n"
         "The report is saved as REP00042.QVA and is on the clipboard.\n"
         "Paste it into an e-mail to the report office; pilot.dat holds no address for it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        WriteBytes("pilot.dat", PilotFile(c.office));
        ScriptedDesktop desktop;
        desktop.SetUrlsOpen(false);
        if (c.answer)
            desktop.QueueAnswer(*c.answer);
        PlainReportNameHolder naming;
        ScriptedNumbers numbers;
        numbers.Add(42);
        ReportContext context{desktop, naming, numbers, FixedToday};

        SendReport(SampleReport(), kProfile, context);

        ASSERT_GE(desktop.Events().size(), 2u);
        EXPECT_EQ(desktop.Events()[desktop.Events().size() - 2], MailUrlFor(c.office, "REP00042.QVA"));
        EXPECT_EQ(desktop.Events().back(), "unopened: " + c.message);
    }
}

TEST_F(ClipboardMailTest, ReportSavedEarlierCountsAsSavedWhenTheMailDoesNotOpen) {
    ScriptedDesktop desktop;
    desktop.SetUrlsOpen(false);
    PlainReportNameHolder naming;
    ScriptedNumbers numbers;
    numbers.Add(42);
    ReportContext context{desktop, naming, numbers, FixedToday};
    ASSERT_EQ(SaveReport(SampleReport(), kProfile, context), SaveOutcome::Saved);

    SendReport(SampleReport(), kProfile, context);
    EXPECT_EQ(desktop.Events().back(),
              "unopened: No mail program opened for the report.\n"
              "The report is saved as REP00042.QVA and is on the clipboard.\n"
              "Paste it into an e-mail to the report office: reports@kormira.example");
}

TEST_F(ClipboardMailTest, RecipientIsReadAfreshFromTheFifthLineOfThePilotFile) {
    struct Case {
        std::string pilotFile;
        std::string encodedRecipient;
    };
    const Case cases[] = {
        {PilotFile(kOffice), kOffice},
        {PilotFile("other@kormira.example") + "sixth@example.org\r\n", "other@kormira.example"},
        {"J\xf6rg\r\nKMA042\r\n", ""},
        {"J\xf6rg\r\nKMA042\r\n42\r\njoerg@example.org\r\n", ""},
        {PilotFile(""), ""},
        {PilotFile("Report Office <reports@kormira.example>"),
         "Report%20Office%20%3Creports@kormira.example%3E"},
    };
    for (const Case& c : cases) {
        WriteBytes("pilot.dat", c.pilotFile);
        ScriptedDesktop desktop;
        PlainReportNameHolder naming;
        naming.SetReportName("REP00007.QVA");
        ScriptedNumbers numbers;
        ReportContext context{desktop, naming, numbers, FixedToday};

        SendReport(SampleReport(), kProfile, context);

        EXPECT_EQ(desktop.Events(),
                  (Lines{"clipboard", kGotoBody, MailUrlFor(c.encodedRecipient, "REP00007.QVA")}))
            << c.pilotFile;
    }
}

TEST(BuildMailUrlTest, EncodesEveryByteThatWouldChangeTheUrl) {
    struct Case {
        std::string recipient;
        std::string reportName;
        std::string url;
    };
    const Case cases[] = {
        {"reports@kormira.example", "REP01234.QVA",
         "mailto:reports@kormira.example?Subject=Flight%20Report%20REP01234.QVA&body="},
        {"", "REP00000.TXT", "mailto:?Subject=Flight%20Report%20REP00000.TXT&body="},
        {"a b&c?d#e%f=g+h/i@x.example", "R&D 1.txt",
         "mailto:a%20b%26c%3Fd%23e%25f%3Dg%2Bh%2Fi@x.example?Subject=Flight%20Report%20R%26D%201.txt&body="},
        {"j\xf6rg@caf\xc3\xa9.example", "\x7f\x80\xff",
         "mailto:j%F6rg@caf%C3%A9.example?Subject=Flight%20Report%20%7F%80%FF&body="},
        {"a\r\nb\t@x", std::string("n\0l", 3), "mailto:a%0D%0Ab%09@x?Subject=Flight%20Report%20n%00l&body="},
        {"AZaz09-._~!$'()*,;:@", "\"<>[]\\^`{|}",
         "mailto:AZaz09-._~!$'()*,;:@?Subject=Flight%20Report%20%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D&body="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildMailUrl(c.recipient, c.reportName), c.url)
            << "[" << c.recipient << "] [" << c.reportName << "]";
}

// What a mail program does with a mailto URL: split at the structural characters, then decode.
struct MailFields {
    std::string recipient;
    std::vector<std::pair<std::string, std::string>> headers;
};

std::string PercentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

MailFields ParseMailUrl(const std::string& url) {
    MailFields fields;
    const std::string scheme = "mailto:";
    EXPECT_EQ(url.compare(0, scheme.size(), scheme), 0) << url;
    EXPECT_EQ(url.find('#'), std::string::npos) << url;
    const std::size_t query = url.find('?');
    fields.recipient = PercentDecode(url.substr(scheme.size(), query - scheme.size()));
    if (query == std::string::npos)
        return fields;
    std::size_t start = query + 1;
    while (start <= url.size()) {
        std::size_t end = url.find('&', start);
        if (end == std::string::npos)
            end = url.size();
        const std::string pair = url.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        fields.headers.emplace_back(PercentDecode(pair.substr(0, equals)),
                                    equals == std::string::npos ? ""
                                                                : PercentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

TEST(BuildMailUrlTest, MailProgramReceivesTheAddressAndSubjectWhole) {
    const std::pair<std::string, std::string> cases[] = {
        {"reports@kormira.example", "REP01234.QVA"},
        {"a&b?c=d#e f%g+h@x.example", "Trip 5 & back?#%=+.txt"},
        {"\"Office, Kormira\" <o@x.example>", "caf\xe9 \x01&body=evil"},
        {"%41%", "%20"},
    };
    for (const auto& [recipient, reportName] : cases) {
        const std::string url = BuildMailUrl(recipient, reportName);
        const MailFields fields = ParseMailUrl(url);
        EXPECT_EQ(fields.recipient, recipient) << url;
        using Header = std::pair<std::string, std::string>;
        EXPECT_EQ(fields.headers,
                  (std::vector<Header>{{"Subject", "Flight Report " + reportName}, {"body", ""}}))
            << url;
    }
}

} // namespace
} // namespace pimalorvesta
