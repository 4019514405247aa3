// The Start-menu shortcut starts this small program instead of Pimalorvesta itself. Pimalorvesta keeps
// the pilot's files in the folder it starts in, and a shortcut's "Start in" folder would have to exist
// already (Windows refuses to start a shortcut whose folder is missing; Wine quietly starts it in
// whatever folder the caller is in) and would be the same for every user of an installation for all
// users. This one finds the user's own Documents folder, makes
// "Flight Reports" in it on first use and starts the program there, beside which it is installed.
#include <string>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

namespace {

const wchar_t kProgramName[] = L"pimalorvesta.exe";
const wchar_t kReportsFolderName[] = L"Flight Reports";
const wchar_t kTitle[] = L"Pimalorvesta";

std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    if (folder.empty()) {
        // A profile without a known Documents folder still has a home of its own.
        wchar_t profile[MAX_PATH] = {};
        const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            folder = profile;
    }
    return folder;
}

std::wstring FolderOfThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring SystemMessage(DWORD error) {
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   static_cast<DWORD>(sizeof(text) / sizeof(text[0])), nullptr);
    return text;
}

int Complain(const std::wstring& what, DWORD error) {
    const std::wstring message = what + L"\n\n" + SystemMessage(error);
    MessageBoxW(nullptr, message.c_str(), kTitle, MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
    const std::wstring documents = DocumentsFolder();
    if (documents.empty())
        return Complain(L"Your Documents folder could not be found.", ERROR_PATH_NOT_FOUND);
    const std::wstring folder = documents + L"\\" + kReportsFolderName;
    if (CreateDirectoryW(folder.c_str(), nullptr) == FALSE) {
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            return Complain(L"The folder \"" + folder + L"\" could not be created.", error);
    }

    const std::wstring program = FolderOfThisProgram() + L"\\" + kProgramName;
    std::wstring commandLine = L"\"" + program + L"\"";

    // The window opens the way the shortcut asks (normal, minimised or maximised).
    STARTUPINFOW given{};
    given.cb = sizeof(given);
    GetStartupInfoW(&given);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if ((given.dwFlags & STARTF_USESHOWWINDOW) != 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = given.wShowWindow;
    }
    PROCESS_INFORMATION started{};
    if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                       &startup, &started) == FALSE) {
        const DWORD error = GetLastError();
        return Complain(L"\"" + program + L"\" could not be started.", error);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}
