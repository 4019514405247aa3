#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The main window: a background picture, "New Report", "Quit", "?" and the New Pilot panel that asks
// for the pilot's profile while none is usable. Closing it ends the program.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Runs the creation handler: loads the background picture and the pilot's profile.
    TForm1(PilotProfile& profile, Desktop& desktop, QWidget* parent = nullptr);
    ~TForm1() override;

    // The version message: version, author and the author's address on three lines.
    void ShowAbout();

private:
    void FormCreate();
    void LoadBackground();
    void ShowNewPilotPanel();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    std::unique_ptr<Ui::TForm1> m_ui;
    PilotProfile& m_profile;
    Desktop& m_desktop;
};

// The program's main window; set by the program entry.
extern TForm1* Form1;

} // namespace pimalorvesta
