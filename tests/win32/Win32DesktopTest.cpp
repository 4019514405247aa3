#include "ui/win32/Win32Desktop.h"

#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/WideText.h"
#include "ui/win32/ResourceIds.h"

#include <atomic>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
// clang-format on

namespace pimalorvesta::win32 {
namespace {

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    if (IsWindowVisible(window) == FALSE || std::string(className) != "#32770")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Answers the next dialog of this thread from inside its modal loop: a thread timer fires there,
// finds the dialog and hands it to answer, which must close it.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(HWND)> answer) {
        s_answer = std::move(answer);
        s_answered = false;
        m_timer = SetTimer(nullptr, 0, 20, &DialogAnswerer::Tick);
    }
    ~DialogAnswerer() {
        KillTimer(nullptr, m_timer);
        s_answer = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    static bool Answered() { return s_answered; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (s_answered || !s_answer)
            return;
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog == nullptr)
            return;
        s_answered = true;
        s_answer(dialog);
    }

    UINT_PTR m_timer = 0;
    static inline std::function<void(HWND)> s_answer;
    static inline bool s_answered = false;
};

std::string ClipboardBytes() {
    if (OpenClipboard(nullptr) == FALSE)
        return "<clipboard not open>";
    std::string bytes;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        bytes = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

TEST(Win32DesktopTest, ClipboardHoldsTheTextAsCfTextByteForByte) {
    Win32Desktop desktop;
    const std::string text = "Line one\r\nZ\xFCrich \xE9t\xE9\r\n\r\nlast\r\n";
    desktop.SetClipboardText(FileText{text});
    EXPECT_EQ(ClipboardBytes(), text);
}

TEST(Win32DesktopTest, BusyClipboardIsAnErrorThatSaysSo) {
    Win32Desktop desktop;
    desktop.SetClipboardText(FileText{"before\r\n"});
    // Another program holds the clipboard open for longer than the retries wait.
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread other([&] {
        const HWND owner =
            CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        holding = OpenClipboard(owner) != FALSE;
        while (!release)
            Sleep(10);
        if (holding)
            CloseClipboard();
        DestroyWindow(owner);
    });
    while (!holding)
        Sleep(10);
    try {
        desktop.SetClipboardText(FileText{"during\r\n"});
        ADD_FAILURE() << "no error for a busy clipboard";
    } catch (const CoreError& error) {
        EXPECT_NE(std::string(error.what()).find("clipboard is held by another program"), std::string::npos)
            << error.what();
    }
    release = true;
    other.join();
    EXPECT_EQ(ClipboardBytes(), "before\r\n");
    desktop.SetClipboardText(FileText{"after\r\n"});
    EXPECT_EQ(ClipboardBytes(), "after\r\n");
}

TEST(Win32DesktopTest, SaveDialogProposesTheNameSelectedAndTakesWhatIsTyped) {
    Win32Desktop desktop;
    std::string title;
    DWORD selectionStart = 1;
    DWORD selectionEnd = 0;
    LRESULT limit = 0;
    const DialogAnswerer answerer([&](HWND dialog) {
        title = TextOf(dialog);
        const HWND field = GetDlgItem(dialog, kSaveReportTextId);
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                     reinterpret_cast<LPARAM>(&selectionEnd));
        limit = SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
        SetWindowTextA(field, "REP12345.QVA");
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const std::optional<std::string> answer = desktop.AskText("Save Report", "", "REP00007.TXT");

    ASSERT_TRUE(DialogAnswerer::Answered());
    EXPECT_EQ(title, "Save Report");
    EXPECT_EQ(selectionStart, 0u);
    EXPECT_EQ(selectionEnd, 12u);
    EXPECT_EQ(limit, kAskTextLimit);
    EXPECT_EQ(answer, std::optional<std::string>("REP12345.QVA"));
}

TEST(Win32DesktopTest, CancelledSaveDialogGivesNothing) {
    Win32Desktop desktop;
    const DialogAnswerer answerer(
        [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(desktop.AskText("Save Report", "", "REP00007.TXT"), std::nullopt);
    EXPECT_TRUE(DialogAnswerer::Answered());
}

TEST(Win32DesktopTest, YesNoQuestionDefaultsToNo) {
    Win32Desktop desktop;
    bool noIsDefault = false;
    bool yesIsDefault = true;
    const DialogAnswerer answerer([&](HWND dialog) {
        const auto isDefault = [dialog](int button) {
            return (GetWindowLongPtrA(GetDlgItem(dialog, button), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
        };
        noIsDefault = isDefault(IDNO);
        yesIsDefault = isDefault(IDYES);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    });
    EXPECT_TRUE(desktop.AskYesNo("Save Report", "Replace REP00007.TXT?"));
    EXPECT_TRUE(noIsDefault);
    EXPECT_FALSE(yesIsDefault);
}

TEST(Win32DesktopTest, UrlThatNothingOpensShowsTheMessage) {
    Win32Desktop desktop;
    std::string shown;
    const DialogAnswerer answerer([&](HWND dialog) {
        // The message box's text is its static control with the id 0xFFFF.
        shown = TextOf(GetDlgItem(dialog, 0xFFFF));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    desktop.OpenUrl("pimalorvesta-no-such-scheme:report", "No mail program opened.");
    EXPECT_TRUE(DialogAnswerer::Answered());
    EXPECT_EQ(shown, "No mail program opened.");
}

// A folder of the temporary folder whose name no Western code page can spell, made for one test.
class UnicodeFolder {
public:
    UnicodeFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 std::filesystem::u8path("pimalorvesta-\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82 "
                                         "\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0-" +
                                         std::to_string(GetCurrentProcessId()))) {
        std::filesystem::create_directories(m_path);
    }
    ~UnicodeFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    UnicodeFolder(const UnicodeFolder&) = delete;
    UnicodeFolder& operator=(const UnicodeFolder&) = delete;

    std::string Name() const { return m_path.u8string(); }
    void Add(const std::string& file) const { std::ofstream(m_path / std::filesystem::u8path(file)) << "x"; }

private:
    std::filesystem::path m_path;
};

// The folder a file dialog shows, as the dialog itself says.
std::string FolderShownIn(HWND dialog) {
    wchar_t folder[4096] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, std::size(folder), reinterpret_cast<LPARAM>(folder));
    return FromWide(folder, std::wcslen(folder));
}

// Types into the file dialog's name field, whichever of the two the system's template has.
void TypeFileName(HWND dialog, const std::string& name) {
    for (const int field : {cmb13, edt1}) {
        if (GetDlgItem(dialog, field) != nullptr)
            SetDlgItemTextW(dialog, field, ToWide(name).c_str());
    }
}

constexpr const char* kJapanesePlan = "\xE3\x83\x91\xE3\x82\xA4\xE3\x83\xAD\xE3\x83\x83\xE3\x83\x88.fms";
constexpr const char* kGreekExport = "\xCE\x96\xCE\xAE\xCF\x84\xCF\x89.csv";

TEST(Win32DesktopTest, OpenDialogStartsInTheFolderGivenAndAnswersAnyNameInUtf8) {
    const UnicodeFolder folder;
    folder.Add(kJapanesePlan);
    Win32Desktop desktop;
    std::string shown;
    const DialogAnswerer answerer([&](HWND dialog) {
        shown = FolderShownIn(dialog);
        TypeFileName(dialog, kJapanesePlan);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const std::optional<std::string> chosen = desktop.AskFileToOpen(
        "Fill the report from a flight plan", "Flight plans", {"*.xml", "*.fms"}, folder.Name());
    ASSERT_TRUE(DialogAnswerer::Answered());
    EXPECT_EQ(shown, folder.Name());
    EXPECT_EQ(chosen, std::optional<std::string>(PathInFolder(folder.Name(), kJapanesePlan)));
}

TEST(Win32DesktopTest, SaveDialogStartsInTheFolderGivenWithTheNameProposed) {
    const UnicodeFolder folder;
    Win32Desktop desktop;
    std::string shown;
    const DialogAnswerer answerer([&](HWND dialog) {
        shown = FolderShownIn(dialog);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(desktop.AskSaveFileName("Export", kGreekExport, "CSV files (*.csv)", folder.Name()),
              std::optional<std::string>(PathInFolder(folder.Name(), kGreekExport)));
    ASSERT_TRUE(DialogAnswerer::Answered());
    EXPECT_EQ(shown, folder.Name());
}

// A message names a file in any folder legibly: each line shows in its own encoding, as in the files.
TEST(Win32DesktopTest, MessageShowsAFoldersNameAndAWindows1252LineAsWritten) {
    Win32Desktop desktop;
    std::wstring shown;
    const DialogAnswerer answerer([&](HWND dialog) {
        wchar_t text[1024] = {};
        GetWindowTextW(GetDlgItem(dialog, 0xFFFF), text, static_cast<int>(std::size(text)));
        shown = text;
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    desktop.ShowError("Cannot open \"C:\\\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82\\pilot.dat\"\nZ\xFCrich");
    ASSERT_TRUE(DialogAnswerer::Answered());
    EXPECT_EQ(shown, L"Cannot open \"C:\\\x041F\x0438\x043B\x043E\x0442\\pilot.dat\"\nZ\x00FCrich");
}

} // namespace
} // namespace pimalorvesta::win32

namespace pimalorvesta::win32 {
namespace {

// The text of a dialog's control, wide, as the pilot reads it.
std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetWindowTextW(GetDlgItem(dialog, id), text, 256);
    return text;
}

TEST(Win32DesktopTest, ChoiceNamesEachButtonAndCancelChoosesNothing) {
    const std::vector<std::string> choices{"From SimBrief", "From a file", "SimBrief name..."};
    for (const int press :
         {kFirstChoiceButtonId, kFirstChoiceButtonId + 1, kFirstChoiceButtonId + 2, IDCANCEL}) {
        SCOPED_TRACE(press);
        Win32Desktop desktop;
        std::vector<std::wstring> names;
        const DialogAnswerer answerer([&](HWND dialog) {
            for (int i = 0; i < 3; ++i)
                names.push_back(ControlText(dialog, kFirstChoiceButtonId + i));
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), 0);
        });
        const std::optional<std::size_t> chosen = desktop.AskChoice("Flight plan", "From where?", choices);
        ASSERT_TRUE(DialogAnswerer::Answered());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"From SimBrief", L"From a file", L"SimBrief name..."}));
        if (press == IDCANCEL)
            EXPECT_EQ(chosen, std::nullopt);
        else
            EXPECT_EQ(chosen, std::optional<std::size_t>(press - kFirstChoiceButtonId));
    }
}

TEST(Win32DesktopTest, WaitClosesWhenTheWorkIsDoneAndItsCancelEndsItBefore) {
    Win32Desktop desktop;
    int asked = 0;
    EXPECT_TRUE(desktop.WaitWithCancel("SimBrief", "Fetching...", [&] { return ++asked >= 3; }));
    EXPECT_GE(asked, 3);

    bool cancelled = false;
    {
        const DialogAnswerer answerer([&](HWND dialog) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            cancelled = true;
        });
        EXPECT_FALSE(desktop.WaitWithCancel("SimBrief", "Fetching...", [] { return false; }));
    }
    EXPECT_TRUE(cancelled);
    // Work already done shows no message at all.
    EXPECT_TRUE(desktop.WaitWithCancel("SimBrief", "Fetching...", [] { return true; }));
}

} // namespace
} // namespace pimalorvesta::win32
