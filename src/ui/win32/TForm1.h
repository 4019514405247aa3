#pragma once

#include "ui/win32/FormWindow.h"

#include <string>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The main window: a background picture, "New Report", "Quit", "?" and the New Pilot panel that asks
// for the pilot's profile while none is usable. Closing it ends the program's message loop.
class TForm1 : public win32::FormWindow {
public:
    // Runs the creation handler: loads the background picture and the pilot's profile.
    TForm1(PilotProfile& profile, Desktop& desktop);

    // The version message: version, author and the author's address on three lines.
    void ShowAbout();

protected:
    void Click(const std::string& control) override;
    void CloseRequest() override;

private:
    void FormCreate();
    void LoadBackground();
    void ShowNewPilotPanel(bool shown);
    void Button3Click();

    PilotProfile& m_profile;
};

// The program's main window; set by the program entry.
extern TForm1* Form1;

// The "FileVersion" of a file's German (code page 1252) version strings: empty when the file has
// version information without that value, "No version information found" when it has none at all.
std::string FileVersionText(const std::string& path);

// FileVersionText of the running program's own file.
std::string ProgramFileVersion();

} // namespace pimalorvesta
