#pragma once

#include "forms/ReportWindow.h"
#include "forms/SimBriefFetch.h"
#include "forms/SimulatorPanel.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

#include <memory>
#include <string>
#include <vector>

namespace pimalorvesta {

class Desktop;
class HttpsFetcher;
struct PilotProfile;

namespace forms {

class OtherWindows;

// The report window's behaviour as a whole, over its view: the presenter of its fields, the simulator
// panel and SimBrief's fetch beside it, and the dialogs they open, which show the window's caption as
// it stands before they open, so that a question is asked under the name the pilot is asked about.
// Made, it has run the window's creation sequence and its timer is going.
class ReportWindowBehaviour final : public ReportWindowEvents {
public:
    ReportWindowBehaviour(ReportWindowView& view, OtherWindows& windows, PilotProfile& profile,
                          Desktop& desktop, ReportNumberSource& numbers, TodayFunction today);
    ~ReportWindowBehaviour() override;
    ReportWindowBehaviour(const ReportWindowBehaviour&) = delete;
    ReportWindowBehaviour& operator=(const ReportWindowBehaviour&) = delete;

    ReportWindowPresenter& Presenter() { return m_presenter; }
    SimulatorPanel& Simulator() { return m_simulator; }
    SimBriefFetch& SimBrief() { return *m_simBrief; }
    // The tests' own fetcher and server instead of SimBrief; the program never calls this.
    void FetchSimBriefPlansWith(HttpsFetcher& fetcher, const std::string& fetchAddress);

    // Each action on a control ends with the caption up to date.
    void Click(TForm2Button button) override;
    void TextChanged(TForm2Edit field) override;
    void ArrowChanged(TForm2ScrollBar control, int position) override;
    void CloseRequested() override;
    void FilesDropped(const std::vector<std::string>& files) override;
    // The simulator's settings apply when the pilot has finished editing one of them.
    void EditingFinished(TForm2Control control) override;
    void Tick() override;

private:
    class CaptionFirstDesktop;

    ReportWindowView& m_view;
    std::unique_ptr<CaptionFirstDesktop> m_dialogs;
    ReportWindowPresenter m_presenter;
    SimulatorPanel m_simulator;
    std::unique_ptr<SimBriefFetch> m_simBrief;
};

} // namespace forms
} // namespace pimalorvesta
