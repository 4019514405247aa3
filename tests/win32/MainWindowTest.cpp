#include "Win32WindowTest.h"
#include "forms/BuildSettings.h"
#include "forms/TForm1Controls.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::Win32WindowTest;
using Lines = std::vector<std::string>;

class MainWindowTest : public Win32WindowTest {
protected:
    // The panel is up and "New Report" and "Quit" wait for a profile; "?" works regardless.
    void ExpectPanelAsking() {
        for (const char* name : {"NewPilotBox", "NameLabel", "NPEdit1", "NPEdit5", "Button3"})
            EXPECT_TRUE(IsShown(InMain(name))) << name;
        EXPECT_FALSE(IsWindowEnabled(InMain("Button1")));
        EXPECT_FALSE(IsWindowEnabled(InMain("Button2")));
        EXPECT_TRUE(IsWindowEnabled(InMain("Button4")));
        EXPECT_EQ(GetFocus(), InMain("Button3"));
    }

    void ExpectPanelFieldsEmpty() {
        for (const char* name : {"NPEdit1", "NPEdit2", "NPEdit3", "NPEdit4"})
            EXPECT_EQ(TextOf(InMain(name)), "") << name;
        EXPECT_EQ(TextOf(InMain("NPEdit5")), build::kReportOffice);
    }

    void TypeProfile() {
        TypeOver(InMain("NPEdit1"), "Jane Doe");
        TypeOver(InMain("NPEdit2"), "KMA042");
        TypeOver(InMain("NPEdit3"), "4711");
        TypeOver(InMain("NPEdit4"), "jane@example.org");
    }
};

TEST_F(MainWindowTest, FirstStartAsksForAProfileAndSeedsTheLists) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_EQ(Form1->Caption(), "Pimalorvesta");
    const SIZE client = ClientSize(Form1->Handle());
    EXPECT_EQ(client.cx, 799);
    EXPECT_EQ(client.cy, 600);
    ExpectPanelAsking();
    ExpectPanelFieldsEmpty();
    EXPECT_FALSE(Form2->IsVisible());
    EXPECT_TRUE(Events().empty());

    EXPECT_EQ(ReadBytes("planes.dat"), "Cessna\r\n");
    EXPECT_EQ(ReadBytes("airline.dat"), "KorMira Island Airways\r\n");
    EXPECT_EQ(TextOf(InReport("AircraftBox")), "Cessna");
    EXPECT_EQ(TextOf(InReport("Airlinebox")), "KorMira Island Airways");
    EXPECT_EQ(TextOf(InReport("Label3")), "");
    EXPECT_EQ(TextOf(InReport("Label23")), "");
}

TEST_F(MainWindowTest, PanelSaveWritesTheProfileAndUnlocksTheButtons) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    TypeProfile();
    TypeOver(InMain("NPEdit5"), "desk@kormira.example");
    Click(InMain("Button3"));

    EXPECT_EQ(ReadBytes("pilot.dat"),
              "Jane Doe\r\nKMA042\r\n4711\r\njane@example.org\r\ndesk@kormira.example\r\n");
    EXPECT_TRUE(Events().empty());
    for (const char* name : {"NewPilotBox", "NameLabel", "NPEdit1", "NPEdit5", "Button3"})
        EXPECT_FALSE(IsShown(InMain(name))) << name;
    EXPECT_TRUE(IsWindowEnabled(InMain("Button1")));
    EXPECT_TRUE(IsWindowEnabled(InMain("Button2")));
    // The member number shows at once; the name waits for the next New Report.
    EXPECT_EQ(TextOf(InReport("Label23")), "4711");
    EXPECT_EQ(TextOf(InReport("Label3")), "");

    Click(InMain("Button1"));
    EXPECT_TRUE(Form2->IsVisible());
    EXPECT_FALSE(Form1->IsVisible());
    EXPECT_EQ(TextOf(InReport("Label3")), "Jane Doe");
}

TEST_F(MainWindowTest, FailedPanelSaveKeepsThePanelAndThePreviousProfile) {
    // A folder in the file's place counts as no profile at start and makes the write fail.
    std::filesystem::create_directory("pilot.dat");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(Events().empty());
    TypeProfile();
    Click(InMain("Button3"));

    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].rfind("error: ", 0), 0u) << Events()[0];
    EXPECT_NE(Events()[0].find("pilot.dat"), std::string::npos) << Events()[0];
    ExpectPanelAsking();
    EXPECT_EQ(m_profile.MemberNumber, "");
    EXPECT_EQ(TextOf(InReport("Label23")), "");
    EXPECT_TRUE(std::filesystem::is_directory("pilot.dat"));
}

TEST_F(MainWindowTest, UnusableMemberNumberIsRefusedAndThePanelKeepsTheEntries) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    for (const char* number : {"", "0", "42 ", "QVA"}) {
        SCOPED_TRACE(std::string("member number \"") + number + "\"");
        TypeProfile();
        TypeOver(InMain("NPEdit3"), number);
        const std::size_t before = Events().size();
        Click(InMain("Button3"));

        ASSERT_EQ(Events().size(), before + 1);
        EXPECT_EQ(Events().back().rfind("error: ", 0), 0u) << Events().back();
        EXPECT_NE(Events().back().find("whole number other than 0"), std::string::npos) << Events().back();
        EXPECT_FALSE(std::filesystem::exists("pilot.dat"));
        EXPECT_TRUE(IsShown(InMain("NewPilotBox")));
        EXPECT_FALSE(IsWindowEnabled(InMain("Button1")));
        EXPECT_EQ(TextOf(InMain("NPEdit1")), "Jane Doe");
        EXPECT_EQ(TextOf(InMain("NPEdit3")), number);
        EXPECT_EQ(GetFocus(), InMain("NPEdit3"));
    }
}

TEST_F(MainWindowTest, OlderProfileIsAnnouncedAndAskedForAgainWithAnEmptyPanel) {
    WriteBytes("pilot.dat", "Old Pilot\r\nOLD1\r\n0\r\nold@example.org\r\nold-office@example.org\r\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_EQ(Events(), Lines{"message: pilot.dat from older version found, rebuilding"});
    ExpectPanelAsking();
    ExpectPanelFieldsEmpty();
}

TEST_F(MainWindowTest, UsableProfileGoesStraightToTheButtons) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(IsShown(InMain("NewPilotBox")));
    EXPECT_FALSE(IsShown(InMain("NPEdit3")));
    EXPECT_TRUE(IsWindowEnabled(InMain("Button1")));
    EXPECT_TRUE(IsWindowEnabled(InMain("Button2")));
    EXPECT_EQ(GetFocus(), InMain("Button1"));
    EXPECT_EQ(TextOf(InReport("Label3")), "Jane Doe");
    EXPECT_EQ(TextOf(InReport("Label23")), "4711");
}

TEST_F(MainWindowTest, VersionMessageShowsTheBuildsVersion) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain("Button4"));

    EXPECT_EQ(Events(), Lines{std::string("message: Version: 1.7.7.2 (Kormira)\rAuthor:") +
                              build::kAuthorName + "\rEMail:" + build::kAuthorContact});
}

// A value of the program file's version strings, where Windows shows them in the file's properties.
std::string ProgramVersionString(const char* value) {
    char path[MAX_PATH + 1] = {};
    if (GetModuleFileNameA(nullptr, path, MAX_PATH) == 0)
        return "no program file";
    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeA(path, &ignored));
    if (info.empty() || GetFileVersionInfoA(path, 0, static_cast<DWORD>(info.size()), info.data()) == FALSE)
        return "no version information";
    char* text = nullptr;
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\") + kVersionBlockName + "\\" + value;
    if (VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) == FALSE ||
        text == nullptr)
        return "no " + key;
    return text;
}

TEST_F(MainWindowTest, VersionResourceCarriesTheBuildsVersion) {
    EXPECT_EQ(ProgramVersionString("FileVersion"), build::kVersion);
    EXPECT_EQ(ProgramVersionString("ProductVersion"), build::kVersion);
}

// Writes an uncompressed 24-bit bitmap of the given size.
std::string BitmapFile(int width, int height) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int imageBytes = rowBytes * height;
    std::string file(54 + static_cast<std::size_t>(imageBytes), '\0');
    auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(imageBytes), 4);
    return file;
}

TEST_F(MainWindowTest, BackgroundPictureIsShownUnscaledOrReplacedByTheDefault) {
    struct Case {
        const char* name;
        std::string file; // empty: no background.bmp
        SIZE shown;
        bool reported;
    };
    const Case cases[] = {
        {"no file: the default picture", "", {800, 600}, false},
        {"a smaller bitmap", BitmapFile(320, 200), {320, 200}, false},
        {"a larger bitmap", BitmapFile(1024, 700), {1024, 700}, false},
        {"not a bitmap: reported, the default instead", "this is no picture", {800, 600}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("background.bmp");
        if (!c.file.empty())
            WriteBytes("background.bmp", c.file);
        const std::size_t before = Events().size();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        RECT place{};
        GetWindowRect(InMain("Image1"), &place);
        EXPECT_EQ(place.right - place.left, c.shown.cx);
        EXPECT_EQ(place.bottom - place.top, c.shown.cy);
        ASSERT_EQ(Events().size() - before, c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(Events().back().find("background.bmp"), std::string::npos) << Events().back();
        }
        DestroyWindows();
    }
}

TEST_F(MainWindowTest, ControlsStandAsTheFormSaysWithItsHintsAndTabOrder) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ExpectControlsAsTheFormSays<forms::TForm1Form>(*Form1);
    ExpectTheFormsTabOrder<forms::TForm1Form>(*Form1);
}

TEST_F(MainWindowTest, QuitAndTheCloseBoxEndTheMessageLoop) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_FALSE(TakeQuitMessage());
    Click(InMain("Button2"));
    EXPECT_TRUE(TakeQuitMessage());
    EXPECT_FALSE(Form1->IsVisible());

    Form1->Show();
    SendMessageA(Form1->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(TakeQuitMessage());
}

} // namespace
} // namespace pimalorvesta
