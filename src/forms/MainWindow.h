#pragma once

#include "forms/FormView.h"
#include "forms/TForm1Controls.h"

#include <string>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

namespace forms {

class OtherWindows;

// The main window as its presenter sees it.
class MainWindowView : public FormView<TForm1Control> {
public:
    // Hands the pilot's actions in the window to events from now on.
    virtual void Listen(FormEvents<TForm1Form>& events) = 0;
    // Closes the main window, which ends the program.
    virtual void EndProgram() = 0;
};

// The main window: a background picture, "New Report", "Quit", "?", "Logbook" and the New Pilot panel
// that asks for the pilot's profile while none is usable.
class MainWindowPresenter : public FormEvents<TForm1Form> {
public:
    MainWindowPresenter(MainWindowView& view, OtherWindows& windows, PilotProfile& profile, Desktop& desktop);

    // The creation handler: the proposed report office, the background picture and the pilot's
    // profile, which decides whether the New Pilot panel asks for one.
    void Start();

    // The version message: version, author and the author's address on three lines.
    void ShowAbout();

    void Click(TForm1Button button) override;
    void TextChanged(TForm1Edit field) override;
    void ArrowChanged(TForm1ScrollBar control, int position) override;
    // Closing the main window ends the program.
    void CloseRequested() override;

private:
    void LoadBackground();
    void ShowNewPilotPanel(bool shown);
    void SavePanel();

    MainWindowView& m_view;
    OtherWindows& m_windows;
    PilotProfile& m_profile;
    Desktop& m_desktop;
};

// The text of the version message.
std::string AboutText();

} // namespace forms
} // namespace pimalorvesta
