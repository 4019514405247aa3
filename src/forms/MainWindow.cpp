#include "forms/MainWindow.h"

#include "common/Desktop.h"
#include "common/TextFile.h"
#include "forms/BuildSettings.h"
#include "forms/Logbook.h"
#include "forms/Program.h"
#include "forms/ReportWindow.h"
#include "profile/PilotProfile.h"

#include <string>

namespace pimalorvesta::forms {
namespace {

using C = TForm1Control;

constexpr const char* kBackgroundFile = "background.bmp";

} // namespace

std::string AboutText() {
    return std::string("Version: ") + build::kVersion + " (Kormira)" + "\r" + "Author:" + build::kAuthorName +
           "\r" + "EMail:" + build::kAuthorContact;
}

MainWindowPresenter::MainWindowPresenter(MainWindowView& view, OtherWindows& windows, PilotProfile& profile,
                                         Desktop& desktop)
    : m_view(view), m_windows(windows), m_profile(profile), m_desktop(desktop) {}

void MainWindowPresenter::Start() {
    m_view.SetText(C::NPEdit5, Utf8Text{build::kReportOffice});
    RunGuarded(m_desktop, [this] { LoadBackground(); });

    // An unreadable pilot.dat is reported and then treated as a missing one, so the pilot is never
    // locked out.
    ProfileLoadResult loaded = ProfileLoadResult::Missing;
    RunGuarded(m_desktop, [&] { loaded = LoadPilotProfile(m_profile); });
    if (loaded == ProfileLoadResult::OlderVersion)
        m_desktop.ShowMessage("pilot.dat from older version found, rebuilding");
    ShowNewPilotPanel(loaded != ProfileLoadResult::Ready);
}

void MainWindowPresenter::LoadBackground() {
    if (FileIsPresent(kBackgroundFile)) {
        if (m_view.ShowPictureFile(C::Image1, kBackgroundFile))
            return;
        m_desktop.ShowError(std::string("Cannot load the picture \"") + kBackgroundFile +
                            "\": it is not a picture this program can read.");
    }
    m_view.ShowBuiltInPicture(C::Image1);
}

void MainWindowPresenter::ShowNewPilotPanel(bool shown) {
    m_view.Show(C::NewPilotBox, shown);
    m_view.Enable(C::Button1, !shown);
    m_view.Enable(C::Button2, !shown);
    // The first control in the tab order that can take the focus.
    m_view.Focus(shown ? C::Button3 : C::Button1);
}

void MainWindowPresenter::Click(TForm1Button button) {
    RunGuarded(m_desktop, [&] {
        switch (button) {
        case TForm1Button::Button1: // "New Report"
            if (ReportWindowPresenter* report = m_windows.ReportWindow())
                report->StartNewReport();
            break;
        case TForm1Button::Button2: // "Quit"
            m_windows.EndProgram();
            break;
        case TForm1Button::Button3: // "Save" of the New Pilot panel
            SavePanel();
            break;
        case TForm1Button::Button4: // "?"
            ShowAbout();
            break;
        case TForm1Button::Button5: // "Logbook"
            if (LogbookPresenter* logbook = m_windows.Logbook())
                logbook->Open();
            break;
        }
    });
}

void MainWindowPresenter::SavePanel() {
    const PilotProfile entered{m_view.Text(C::NPEdit1).Bytes, m_view.Text(C::NPEdit2).Bytes,
                               m_view.Text(C::NPEdit3).Bytes, m_view.Text(C::NPEdit4).Bytes,
                               m_view.Text(C::NPEdit5).Bytes};
    // A profile the next start would throw away is not saved: the pilot puts the number right in the
    // panel, which keeps everything typed.
    if (const std::string reason = UnusableProfileReason(entered); !reason.empty()) {
        m_desktop.ShowError(reason);
        m_view.Focus(C::NPEdit3);
        m_view.SelectAll(C::NPEdit3);
        return;
    }
    // A failed write throws here, so the panel, the buttons and the label stay as they were.
    SavePilotProfile(m_profile, entered);
    if (ReportWindowPresenter* report = m_windows.ReportWindow())
        report->ShowMemberNumber(m_profile.MemberNumber);
    ShowNewPilotPanel(false);
}

void MainWindowPresenter::ShowAbout() {
    RunGuarded(m_desktop, [this] { m_desktop.ShowMessage(AboutText()); });
}

void MainWindowPresenter::TextChanged(TForm1Edit field) {
    switch (field) {
    case TForm1Edit::NPEdit1:
    case TForm1Edit::NPEdit2:
    case TForm1Edit::NPEdit3:
    case TForm1Edit::NPEdit4:
    case TForm1Edit::NPEdit5:
        break; // taken as typed when the panel is saved
    }
}

void MainWindowPresenter::ArrowChanged(TForm1ScrollBar control, int /*position*/) {
    switch (control) {} // the main window has no arrow controls
}

void MainWindowPresenter::CloseRequested() {
    RunGuarded(m_desktop, [this] { m_windows.EndProgram(); });
}

} // namespace pimalorvesta::forms
