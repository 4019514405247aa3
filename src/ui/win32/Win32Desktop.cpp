#include "ui/win32/Win32Desktop.h"

#include "common/Errors.h"
#include "common/FileSystem.h"
#include "common/WideText.h"
#include "ui/win32/ResourceIds.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

namespace pimalorvesta::win32 {
namespace {

constexpr int kClipboardAttempts = 20;
constexpr DWORD kClipboardRetryMilliseconds = 50;

BOOL CALLBACK FindShownWindow(HWND window, LPARAM found) {
    if (IsWindowVisible(window) == FALSE)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Dialogs belong to the window the pilot works in, so that it waits for them.
HWND DialogOwner() {
    if (HWND active = GetActiveWindow())
        return active;
    HWND shown = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShownWindow, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

int ShowBox(const std::string& text, const std::string& title, UINT type) {
    return MessageBoxW(DialogOwner(), ToWide(text).c_str(), ToWide(title).c_str(), type | MB_TASKMODAL);
}

// A file dialog's filter: pairs of a name and its patterns, each ended by a zero, the list by another.
std::wstring FilterOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::wstring filter;
    for (const auto& [name, patterns] : pairs) {
        filter += ToWide(name) + L'\0';
        filter += ToWide(patterns) + L'\0';
    }
    return filter + L'\0';
}

// What a file dialog wrote into its name buffer, up to its first zero.
std::string ChosenName(const std::wstring& buffer) {
    return FromWide(buffer.c_str(), std::wcslen(buffer.c_str()));
}

// The most a file dialog may write: Windows' long paths, not MAX_PATH.
constexpr std::size_t kFileNameRoom = 32768;

struct AskTextState {
    const std::string* Title;
    const std::string* Prompt;
    const std::string* Initial;
    std::string Answer;
};

INT_PTR CALLBACK AskTextProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const auto* state = reinterpret_cast<const AskTextState*>(lParam);
        SetWindowTextA(dialog, state->Title->c_str());
        SetDlgItemTextA(dialog, kSaveReportPromptId, state->Prompt->c_str());
        const HWND field = GetDlgItem(dialog, kSaveReportTextId);
        SendMessageA(field, EM_SETLIMITTEXT, kAskTextLimit, 0);
        SetWindowTextA(field, state->Initial->c_str());
        // The proposed text is selected, so typing replaces it.
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* state = reinterpret_cast<AskTextState*>(GetWindowLongPtrA(dialog, DWLP_USER));
            const HWND field = GetDlgItem(dialog, kSaveReportTextId);
            const int length = GetWindowTextLengthA(field);
            std::string answer(static_cast<std::size_t>(length) + 1, '\0');
            const int copied = GetWindowTextA(field, answer.data(), length + 1);
            answer.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
            state->Answer = answer;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// Holds the clipboard open for as long as it lives.
class OpenedClipboard {
public:
    OpenedClipboard() {
        for (int attempt = 0; attempt < kClipboardAttempts; ++attempt) {
            if (OpenClipboard(DialogOwner()) != FALSE) {
                m_open = true;
                return;
            }
            Sleep(kClipboardRetryMilliseconds);
        }
    }
    ~OpenedClipboard() {
        if (m_open)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

} // namespace

std::optional<std::string> Win32Desktop::AskSaveFileName(const std::string& title,
                                                         const std::string& proposedName,
                                                         const std::string& fileTypes,
                                                         const std::string& startFolder) {
    // "CSV files (*.csv)" becomes the filter pair "CSV files (*.csv)", "*.csv", then all files.
    const std::size_t open = fileTypes.find("(*");
    const std::size_t close = fileTypes.find(')', open == std::string::npos ? 0 : open);
    const std::string pattern = open == std::string::npos || close == std::string::npos
                                    ? "*.*"
                                    : fileTypes.substr(open + 1, close - open - 1);
    const std::wstring filter = FilterOf({{fileTypes, pattern}, {"All files (*.*)", "*.*"}});
    const std::wstring extension =
        ToWide(pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 ? pattern.substr(2) : "");
    const std::wstring wideTitle = ToWide(title);
    const std::wstring folder = ToWide(startFolder);

    // The proposed name with its folder: the dialog opens where the name is, before any folder it
    // remembers from an earlier dialog.
    std::wstring name = ToWide(startFolder.empty() ? proposedName : PathInFolder(startFolder, proposedName));
    name.resize(kFileNameRoom, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = DialogOwner();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = wideTitle.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetSaveFileNameW(&dialog) == FALSE) {
        if (const DWORD error = CommDlgExtendedError(); error != 0)
            throw CoreError("The \"" + title + "\" dialog could not be shown (error " +
                            std::to_string(error) + ").");
        return std::nullopt;
    }
    return ChosenName(name);
}

void Win32Desktop::ShowMessage(const std::string& text) {
    ShowBox(text, kApplicationTitle, MB_OK | MB_ICONINFORMATION);
}

std::optional<std::string> Win32Desktop::AskText(const std::string& title, const std::string& prompt,
                                                 const std::string& initialText) {
    AskTextState state{&title, &prompt, &initialText, {}};
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kSaveReportDialogId), DialogOwner(),
                        &AskTextProcedure, reinterpret_cast<LPARAM>(&state));
    if (result == -1)
        throw CoreError("The \"" + title + "\" dialog could not be shown.");
    if (result != IDOK)
        return std::nullopt;
    return state.Answer;
}

bool Win32Desktop::AskYesNo(const std::string& title, const std::string& question) {
    // No is the default, so a stray Enter never replaces anything.
    return ShowBox(question, title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

namespace {

// Task dialogs live in the common controls of version 6, which the program's manifest asks for; taken
// by name, so that a program started without that manifest still starts.
using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

TaskDialogFunction TaskDialogOrThrow(const std::string& title) {
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    if (controls == nullptr)
        controls = LoadLibraryW(L"comctl32.dll");
    const auto function = controls == nullptr ? nullptr
                                              : reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(
                                                    GetProcAddress(controls, "TaskDialogIndirect")));
    if (function == nullptr)
        throw CoreError("The \"" + title +
                        "\" question could not be shown: this Windows lacks task dialogs.");
    return function;
}

struct WaitState {
    const std::function<bool()>* Finished;
    bool Done = false;
};

HRESULT CALLBACK WaitCallback(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR data) {
    auto& state = *reinterpret_cast<WaitState*>(data);
    switch (notification) {
    case TDN_CREATED:
        SendMessageW(dialog, TDM_SET_PROGRESS_BAR_MARQUEE, TRUE, 30);
        break;
    case TDN_TIMER:
        // About five times a second; the dialog closes through its own Cancel, marked as done.
        if (!state.Done && (*state.Finished)()) {
            state.Done = true;
            SendMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
        }
        break;
    default:
        break;
    }
    return S_OK;
}

} // namespace

std::optional<std::size_t> Win32Desktop::AskChoice(const std::string& title, const std::string& question,
                                                   const std::vector<std::string>& choices) {
    const TaskDialogFunction taskDialog = TaskDialogOrThrow(title);
    const std::wstring wideTitle = ToWide(title);
    const std::wstring wideQuestion = ToWide(question);
    std::vector<std::wstring> names;
    for (const std::string& choice : choices)
        names.push_back(ToWide(choice));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t index = 0; index < names.size(); ++index)
        buttons.push_back({kFirstChoiceButtonId + static_cast<int>(index), names[index].c_str()});

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = DialogOwner();
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = wideTitle.c_str();
    config.pszContent = wideQuestion.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = buttons.empty() ? IDCANCEL : kFirstChoiceButtonId;
    int pressed = 0;
    if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr)))
        throw CoreError("The \"" + title + "\" question could not be shown.");
    if (pressed < kFirstChoiceButtonId || pressed >= kFirstChoiceButtonId + static_cast<int>(buttons.size()))
        return std::nullopt;
    return static_cast<std::size_t>(pressed - kFirstChoiceButtonId);
}

bool Win32Desktop::WaitWithCancel(const std::string& title, const std::string& text,
                                  const std::function<bool()>& finished) {
    if (finished())
        return true;
    const TaskDialogFunction taskDialog = TaskDialogOrThrow(title);
    const std::wstring wideTitle = ToWide(title);
    const std::wstring wideText = ToWide(text);
    WaitState state{&finished};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = DialogOwner();
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW |
                     TDF_SHOW_MARQUEE_PROGRESS_BAR | TDF_CALLBACK_TIMER;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = wideTitle.c_str();
    config.pszContent = wideText.c_str();
    config.pfCallback = &WaitCallback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&state);
    if (FAILED(taskDialog(&config, nullptr, nullptr, nullptr)))
        throw CoreError("The \"" + title + "\" message could not be shown.");
    return state.Done;
}

std::optional<std::string> Win32Desktop::AskFileToOpen(const std::string& title,
                                                       const std::string& filterName,
                                                       const std::vector<std::string>& patterns,
                                                       const std::string& startFolder) {
    std::string joined;
    for (const std::string& pattern : patterns)
        joined += (joined.empty() ? "" : ";") + pattern;
    const std::wstring filter = FilterOf({{filterName, joined}, {"All files", "*.*"}});
    const std::wstring wideTitle = ToWide(title);
    const std::wstring folder = ToWide(startFolder);
    std::wstring file(kFileNameRoom, L'\0');
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = DialogOwner();
    chooser.lpstrFilter = filter.c_str();
    chooser.lpstrFile = file.data();
    chooser.nMaxFile = static_cast<DWORD>(file.size());
    chooser.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    chooser.lpstrTitle = wideTitle.c_str();
    // The chooser must not move the working folder, where the program keeps the pilot's files.
    chooser.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (GetOpenFileNameW(&chooser) == FALSE) {
        if (const DWORD error = CommDlgExtendedError(); error != 0)
            throw CoreError("The \"" + title + "\" dialog could not be shown (error " +
                            std::to_string(error) + ").");
        return std::nullopt;
    }
    return ChosenName(file);
}

void Win32Desktop::ShowError(const std::string& text) {
    ShowBox(text, kApplicationTitle, MB_OK | MB_ICONERROR);
}

void Win32Desktop::SetClipboardText(const FileText& report) {
    const std::string& text = report.Bytes;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen())
        throw CoreError("The clipboard is held by another program, so the report could not be copied to it. "
                        "Nothing is lost: a saved report stays saved. Try again in a moment.");
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory == nullptr)
        throw CoreError("There is not enough memory to copy the report to the clipboard.");
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    EmptyClipboard();
    if (SetClipboardData(CF_TEXT, memory) == nullptr) {
        GlobalFree(memory);
        throw CoreError("The report could not be put on the clipboard.");
    }
}

void Win32Desktop::OpenUrl(const std::string& url, const std::string& messageIfUnopened) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", ToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values up to 32 are the shell's error codes.
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        ShowBox(messageIfUnopened, kApplicationTitle, MB_OK | MB_ICONWARNING);
}

} // namespace pimalorvesta::win32
