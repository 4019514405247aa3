#pragma once

#include "forms/ReportWindow.h"
#include "forms/SimBriefFetch.h"
#include "forms/SimulatorPanel.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"
#include "ui/qt/QtForm.h"

#include <QWidget>
#include <memory>
#include <string>

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace Ui {
class TForm2;
}

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The report window's Qt view; its behaviour is forms::ReportWindowPresenter's. Created once and
// hidden; closing it only hides it again.
class TForm2 : public QWidget, public QtFormView<forms::ReportWindowView, forms::TForm2Form> {
    Q_OBJECT

public:
    // Runs the creation sequence.
    TForm2(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
           TodayFunction today = SystemToday, QWidget* parent = nullptr);
    ~TForm2() override;

    forms::ReportWindowPresenter& Presenter() { return m_presenter; }
    forms::SimulatorPanel& Simulator() { return m_simulator; }
    forms::SimBriefFetch& SimBrief() { return *m_simBrief; }
    // The tests' own fetcher and server instead of SimBrief; the program never calls this.
    void FetchSimBriefPlansWith(HttpsFetcher& fetcher, const std::string& fetchAddress);

    std::string ShortDate(const CalendarDate& day) const override;
    // Drawing a free name sets the naming state once per candidate; the caption takes the latest state
    // when the action returns to the event loop and before any dialog opens, so the pilot sees what
    // every step shows without an X round trip per candidate.
    void ShowCaption(const std::string& caption) override;
    void ShowWindow() override;

protected:
    // The close box hands back to the main window and hides this one.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped anywhere on the window fill the report from a flight plan.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class CaptionFirstDesktop;
    class FileDrops;

    void ShowCaptionNow();

    std::unique_ptr<Ui::TForm2> m_ui;
    // Every dialog of this window goes through it, so the caption is up to date when one opens.
    std::unique_ptr<CaptionFirstDesktop> m_dialogs;
    forms::ReportWindowPresenter m_presenter;
    forms::SimulatorPanel m_simulator;
    std::unique_ptr<forms::SimBriefFetch> m_simBrief;
    std::string m_caption;
    bool m_captionBehind = false;
};

// The program's report window while there is one, set as it is made; no behaviour reads it.
extern TForm2* Form2;

} // namespace pimalorvesta
