#include "ui/win32/TForm1.h"

#include "common/Desktop.h"
#include "common/TextFile.h"
#include "profile/PilotProfile.h"
#include "ui/BuildSettings.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/TForm1Layout.h"
#include "ui/win32/TForm2.h"

#include <vector>

namespace pimalorvesta {

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kBackgroundFile = "background.bmp";

} // namespace

std::string FileVersionText(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0)
        return "No version information found";
    std::vector<char> info(size);
    if (GetFileVersionInfoA(path.c_str(), 0, size, info.data()) == FALSE)
        return "No version information found";
    char* value = nullptr;
    UINT valueLength = 0;
    if (VerQueryValueA(info.data(), "\\StringFileInfo\\040704E4\\FileVersion",
                       reinterpret_cast<void**>(&value), &valueLength) == FALSE ||
        value == nullptr)
        return "";
    return std::string(value);
}

std::string ProgramFileVersion() {
    char path[MAX_PATH + 1] = {};
    if (GetModuleFileNameA(nullptr, path, MAX_PATH) == 0)
        return "No version information found";
    return FileVersionText(path);
}

TForm1::TForm1(PilotProfile& profile, Desktop& desktop)
    : FormWindow(win32::layout::kTForm1Window, win32::layout::kTForm1Controls, COLOR_INACTIVECAPTIONTEXT,
                 "PimalorvestaTForm1", desktop),
      m_profile(profile) {
    FormCreate();
}

void TForm1::FormCreate() {
    Find("NPEdit5").SetText(build::kReportOffice);
    LoadBackground();

    // An unreadable pilot.dat is reported and then treated as a missing one, so the pilot is never
    // locked out.
    ProfileLoadResult loaded = ProfileLoadResult::Missing;
    RunGuarded(TheDesktop(), [&] { loaded = LoadPilotProfile(m_profile, TheDesktop()); });
    ShowNewPilotPanel(loaded != ProfileLoadResult::Ready);
}

void TForm1::LoadBackground() {
    HBITMAP picture = nullptr;
    if (FileIsPresent(kBackgroundFile)) {
        picture = static_cast<HBITMAP>(
            LoadImageA(nullptr, kBackgroundFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (picture == nullptr)
            TheDesktop().ShowError(std::string("Cannot load the picture \"") + kBackgroundFile +
                                   "\": it is not a bitmap this program can read.");
    }
    if (picture == nullptr)
        picture =
            static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDefaultBackgroundId),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // Shown unscaled from the top-left corner; the window cuts off whatever is larger than itself.
    if (picture != nullptr)
        Find<win32::PictureCtrl>("Image1").SetBitmap(picture);
}

void TForm1::ShowNewPilotPanel(bool shown) {
    ShowFrame("NewPilotBox", shown);
    Find("Button1").Enable(!shown);
    Find("Button2").Enable(!shown);
    // The first control in the tab order that can take the focus.
    FocusControl(shown ? "Button3" : "Button1");
}

void TForm1::Click(const std::string& control) {
    if (control == "Button1") { // "New Report"
        if (Form2 != nullptr)
            Form2->StartNewReport();
    } else if (control == "Button2") { // "Quit"
        CloseRequest();
    } else if (control == "Button3") { // "Save" of the New Pilot panel
        Button3Click();
    } else if (control == "Button4") { // "?"
        ShowAbout();
    }
}

void TForm1::Button3Click() {
    const PilotProfile entered{Find("NPEdit1").Text(), Find("NPEdit2").Text(), Find("NPEdit3").Text(),
                               Find("NPEdit4").Text(), Find("NPEdit5").Text()};
    // A profile the next start would throw away is not saved: the pilot puts the number right in the
    // panel, which keeps everything typed.
    if (const std::string reason = UnusableProfileReason(entered); !reason.empty()) {
        TheDesktop().ShowError(reason);
        FocusControl("NPEdit3");
        return;
    }
    // A failed write throws here, so the panel, the buttons and the label stay as they were.
    SavePilotProfile(m_profile, entered);
    if (Form2 != nullptr)
        Form2->SetMemberNumberLabel(m_profile.MemberNumber);
    ShowNewPilotPanel(false);
}

void TForm1::ShowAbout() {
    const std::string text = "Version: " + ProgramFileVersion() + " (Kormira)" + "\r" +
                             "Author:" + build::kAuthorName + "\r" + "EMail:" + build::kAuthorContact;
    TheDesktop().ShowMessage(text);
}

void TForm1::CloseRequest() {
    // Closing the main window ends the program; the windows are destroyed after the message loop.
    Hide();
    PostQuitMessage(0);
}

} // namespace pimalorvesta
