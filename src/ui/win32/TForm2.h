#pragma once

#include "forms/ReportWindow.h"
#include "forms/SimBriefFetch.h"
#include "forms/SimulatorPanel.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"
#include "ui/win32/TForm2Layout.h"
#include "ui/win32/Win32Form.h"

#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// The report window's Win32 view; its behaviour is forms::ReportWindowPresenter's. Created once and
// hidden; closing it only hides it again.
class TForm2 : public win32::Win32FormView<forms::ReportWindowView, forms::TForm2Form> {
public:
    // Runs the creation sequence.
    TForm2(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
           TodayFunction today = SystemToday);

    ~TForm2() override;

    forms::ReportWindowPresenter& Presenter() { return m_presenter; }
    forms::SimulatorPanel& Simulator() { return m_simulator; }
    forms::SimBriefFetch& SimBrief() { return *m_simBrief; }
    // The tests' own fetcher and server instead of SimBrief; the program never calls this.
    void FetchSimBriefPlansWith(HttpsFetcher& fetcher, const std::string& fetchAddress);

    std::string ShortDate(const CalendarDate& day) const override;
    void ShowCaption(const std::string& caption) override;
    using Win32FormView::SetText;
    // The flight plan's note comes in lines, which the edit control shows only with CR LF.
    void SetText(forms::TForm2Control control, const Utf8Text& text) override;

protected:
    void FilesDropped(const std::vector<std::string>& files) override;
    // The simulator's settings apply when the pilot has finished editing them.
    void EditingFinished(int id) override;

private:
    static void CALLBACK SimulatorTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    Desktop& m_desktop;
    forms::ReportWindowPresenter m_presenter;
    forms::SimulatorPanel m_simulator;
    std::unique_ptr<forms::SimBriefFetch> m_simBrief;
};

// The program's report window while there is one, set as it is made; no behaviour reads it.
extern TForm2* Form2;

} // namespace pimalorvesta
