#include "logbook/StoredReport.h"

#include "LogbookFixtures.h"
#include "ScriptedDesktop.h"
#include "ScriptedNaming.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "forms/ReportWindowActions.h"
#include "profile/LookupList.h"
#include "report/ReportActions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::ReportContext;
using forms::SendReport;

using testing::LogbookSampleEntries;
using testing::LogbookSampleProfile;
using testing::RenderedFile;
using testing::ScriptedDesktop;
using testing::ScriptedNumbers;
using testing::TempWorkingDirTest;

const char* const kPilotFile =
    "Ana L\xf3pez\r\nQVA214\r\n214\r\nana.lopez@example.org\r\nreports@example.org\r\n";

class StoredReportTest : public TempWorkingDirTest {
protected:
    void SetUp() override {
        TempWorkingDirTest::SetUp();
        WriteBytes("pilot.dat", kPilotFile);
        SeedLookupList(kAircraftListFileName, kDefaultAircraft);
        SeedLookupList(kAirlineListFileName, kDefaultAirline);
    }

    // Sends the sample from the report window's own Send to, on 2026/3/7, as REP04711.QVA, and
    // returns what the desktop saw from the save's message on: the clipboard, the message, the mail.
    ScriptedDesktop SendFromTheReportWindow() {
        ScriptedDesktop desktop;
        PlainReportNameHolder naming;
        ScriptedNumbers numbers;
        numbers.Add(4711);
        ReportContext context{desktop, naming, numbers, [] { return CalendarDate{2026, 3, 7}; }};
        SendReport(LogbookSampleEntries(), LogbookSampleProfile(), context);
        return desktop;
    }

    static std::vector<std::string> EventsFrom(const ScriptedDesktop& desktop, const std::string& first) {
        const std::vector<std::string>& events = desktop.Events();
        auto start = std::find(events.begin(), events.end(), first);
        return std::vector<std::string>(start, events.end());
    }

    static std::map<std::string, std::string> Folder() {
        std::map<std::string, std::string> files;
        for (const std::string& name : DirectoryNames())
            files[name] = ReadBytes(name);
        return files;
    }
};

TEST_F(StoredReportTest, CopyAndSendAgainGiveWhatTheReportWindowGaveAndWriteNothing) {
    const ScriptedDesktop window = SendFromTheReportWindow();
    ASSERT_TRUE(window.Clipboard());
    ASSERT_TRUE(std::filesystem::exists("REP04711.QVA"));
    const std::vector<std::string> windowSend = EventsFrom(window, "clipboard");
    ASSERT_EQ(windowSend.size(), 3u) << "clipboard, message, mail";
    // The lists forget what the report window taught them, so a list that learns shows.
    WriteBytes(kAircraftListFileName, "Cessna\r\n");
    WriteBytes(kAirlineListFileName, "KorMira Island Airways\r\n");
    const auto folder = Folder();

    ScriptedDesktop copy;
    CopyStoredReport("REP04711.QVA", copy);
    EXPECT_EQ(copy.Clipboard(), window.Clipboard());
    EXPECT_EQ(copy.Events(), (std::vector<std::string>{"clipboard"}));

    ScriptedDesktop send;
    SendStoredReport("REP04711.QVA", send);
    EXPECT_EQ(send.Clipboard(), window.Clipboard());
    EXPECT_EQ(send.Events(), windowSend);

    EXPECT_TRUE(Folder() == folder) << "the logbook wrote to the folder";
}

TEST_F(StoredReportTest, TheReportKeepsItsOwnNameAndDateAndTheMailGoesToTodaysOffice) {
    const ScriptedDesktop window = SendFromTheReportWindow();
    std::filesystem::rename("REP04711.QVA", "March flight.txt");
    WriteBytes("pilot.dat",
               "Ana L\xf3pez\r\nQVA214\r\n214\r\nana.lopez@example.org\r\nnew-office@example.org\r\n");

    ScriptedDesktop send;
    SendStoredReport("March flight.txt", send);
    EXPECT_EQ(send.Clipboard(), window.Clipboard()) << "the name and date are those the report carries";
    ASSERT_EQ(send.Events().size(), 3u);
    EXPECT_EQ(send.Events()[2],
              "open: mailto:new-office@example.org?Subject=Flight%20Report%20REP04711.QVA&body=");
}

TEST_F(StoredReportTest, AReportWithoutItsNameLineGoesByItsFileName) {
    std::string text = RenderedFile(LogbookSampleEntries(), "REP04711.QVA", {2026, 3, 7});
    text.erase(text.find("Report #: REP04711.QVA\r\n"), 24);
    WriteBytes("REP00815.TXT", text);
    ScriptedDesktop send;
    SendStoredReport("REP00815.TXT", send);
    ASSERT_TRUE(send.Clipboard());
    EXPECT_NE(send.Clipboard()->find("Report #: REP00815.TXT\r\n"), std::string::npos);
    EXPECT_EQ(send.Events().back(),
              "open: mailto:reports@example.org?Subject=Flight%20Report%20REP00815.TXT&body=");
}

TEST_F(StoredReportTest, WhatCannotBeSentStopsBeforeTheClipboardChanges) {
    WriteBytes("REP00001.TXT", RenderedFile(LogbookSampleEntries(), "REP00001.TXT", {2026, 3, 7}));
    std::string undated = RenderedFile(LogbookSampleEntries(), "REP00002.TXT", {2026, 3, 7});
    undated.replace(undated.find("2026/3/7"), 8, "last Tuesday");
    WriteBytes("REP00002.TXT", undated);
    WriteBytes("REP00003.TXT", "Cessna\r\nPiper\r\n");

    const struct {
        const char* name;
        const char* file;
        bool removePilotFile;
        const char* says;
    } cases[] = {
        {"no pilot.dat", "REP00001.TXT", true, "pilot.dat"},
        {"a date the report window cannot render", "REP00002.TXT", false, "last Tuesday"},
        {"no longer a report", "REP00003.TXT", false, "REP00003.TXT\" no longer holds a report"},
        {"no longer there", "REP00004.TXT", false, "REP00004.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removePilotFile)
            std::filesystem::rename("pilot.dat", "pilot.away");
        for (const bool send : {false, true}) {
            if (c.removePilotFile && !send)
                continue;
            ScriptedDesktop desktop;
            try {
                if (send)
                    SendStoredReport(c.file, desktop);
                else
                    CopyStoredReport(c.file, desktop);
                ADD_FAILURE() << "nothing stopped the action";
            } catch (const CoreError& error) {
                EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
            }
            EXPECT_TRUE(desktop.Events().empty());
        }
        if (c.removePilotFile)
            std::filesystem::rename("pilot.away", "pilot.dat");
    }
}

TEST_F(StoredReportTest, TheReportAsWrittenIsShownDecodedLineByLine) {
    WriteBytes("REP00001.TXT", "Line one\r\nM\xfcller\r\nM\xc3\xbcller\r\nCR only\rthen\r\n");
    EXPECT_EQ(StoredReportText("REP00001.TXT"), "Line one\nM\xc3\xbcller\nM\xc3\xbcller\nCR onlythen\n");
    WriteBytes("REP00002.TXT", "old\rmac\rfile");
    EXPECT_EQ(StoredReportText("REP00002.TXT"), "old\nmac\nfile\n");
    EXPECT_THROW(StoredReportText("REP00009.TXT"), FileError);
}

} // namespace
} // namespace pimalorvesta
