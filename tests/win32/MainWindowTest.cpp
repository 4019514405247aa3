#include "MainWindowScenario.h"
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

using Lines = std::vector<std::string>;

// The main window's tests that only Windows has; the scenarios both toolkits share are in
// tests/scenarios/MainWindowScenarios.cpp.
class MainWindowTest : public testing::MainWindowScenario {};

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
