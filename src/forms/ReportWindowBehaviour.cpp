/*
 * Joins the report window's presenter, simulator panel and SimBrief fetch behind one listener for
 * the view's events. Clicks, text changes, arrow moves and dropped files go to the presenter, and
 * then a caption the view had put off is shown. Timer ticks and finished edits of the simulator
 * settings go to the simulator panel. The three parts share one wrapper around the desktop, which
 * brings the caption up to date before it passes a dialog on.
 */
#include "forms/ReportWindowBehaviour.h"

#include "common/Desktop.h"

#include <utility>

namespace pimalorvesta::forms {

// Every dialog of the report window goes through it, so the caption is up to date when one opens.
class ReportWindowBehaviour::CaptionFirstDesktop final : public Desktop {
public:
    // Holds references only, so the desktop and the window must outlive this object.
    CaptionFirstDesktop(Desktop& desktop, ReportWindowView& window) : m_desktop(desktop), m_window(window) {}

    void ShowMessage(const std::string& text) override {
        m_window.ShowPendingCaption();
        m_desktop.ShowMessage(text);
    }
    std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                       const std::string& initialText) override {
        // A save can draw a new report name and ask about it within one click, and the refresh at
        // the end of Click runs only after this dialog has closed.
        m_window.ShowPendingCaption();
        return m_desktop.AskText(title, prompt, initialText);
    }
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& proposedName,
                                               const std::string& fileTypes,
                                               const std::string& startFolder) override {
        m_window.ShowPendingCaption();
        return m_desktop.AskSaveFileName(title, proposedName, fileTypes, startFolder);
    }
    bool AskYesNo(const std::string& title, const std::string& question) override {
        m_window.ShowPendingCaption();
        return m_desktop.AskYesNo(title, question);
    }
    std::optional<std::size_t> AskChoice(const std::string& title, const std::string& question,
                                         const std::vector<std::string>& choices) override {
        m_window.ShowPendingCaption();
        return m_desktop.AskChoice(title, question, choices);
    }
    bool WaitWithCancel(const std::string& title, const std::string& text,
                        const std::function<bool()>& finished) override {
        m_window.ShowPendingCaption();
        return m_desktop.WaitWithCancel(title, text, finished);
    }
    std::optional<std::string> AskFileToOpen(const std::string& title, const std::string& filterName,
                                             const std::vector<std::string>& patterns,
                                             const std::string& startFolder) override {
        m_window.ShowPendingCaption();
        return m_desktop.AskFileToOpen(title, filterName, patterns, startFolder);
    }
    void ShowError(const std::string& text) override {
        m_window.ShowPendingCaption();
        m_desktop.ShowError(text);
    }
    // The clipboard shows nothing over the window.
    void SetClipboardText(const FileText& text) override { m_desktop.SetClipboardText(text); }
    // Counts as a dialog, since messageIfUnopened may appear over the window.
    void OpenUrl(const std::string& url, const std::string& messageIfUnopened) override {
        m_window.ShowPendingCaption();
        m_desktop.OpenUrl(url, messageIfUnopened);
    }

private:
    Desktop& m_desktop;
    ReportWindowView& m_window;
};

// Members are built in the order the header declares them: m_dialogs must stay ahead of the three
// parts that receive *m_dialogs here.
ReportWindowBehaviour::ReportWindowBehaviour(ReportWindowView& view, OtherWindows& windows,
                                             PilotProfile& profile, Desktop& desktop,
                                             ReportNumberSource& numbers, TodayFunction today)
    : m_view(view), m_dialogs(std::make_unique<CaptionFirstDesktop>(desktop, view)),
      m_presenter(view, windows, profile, *m_dialogs, numbers, std::move(today)),
      m_simulator(view, m_presenter, *m_dialogs),
      m_simBrief(std::make_unique<SimBriefFetch>(m_presenter, *m_dialogs)) {
    // By now every member exists, so an event the view raises while Start fills the controls can
    // be passed on.
    m_view.Listen(*this);
    m_presenter.Start();
    // "Flight plan..." offers SimBrief beside the file.
    m_simBrief->OfferOnFlightPlanButton();
    // The simulator link: heard on a timer, so the window never waits for the network.
    m_simulator.Start();
    m_view.StartTicking(SimulatorPanel::kTickMilliseconds);
}

// Defined here because destroying the unique_ptr needs the complete CaptionFirstDesktop, which the
// header only declares.
ReportWindowBehaviour::~ReportWindowBehaviour() = default;

void ReportWindowBehaviour::FetchSimBriefPlansWith(HttpsFetcher& fetcher, const std::string& fetchAddress) {
    // The assignment destroys the previous fetch, so references taken from SimBrief() dangle and
    // the new object must make its own offer.
    m_simBrief = std::make_unique<SimBriefFetch>(m_presenter, *m_dialogs, fetcher, fetchAddress);
    m_simBrief->OfferOnFlightPlanButton();
}

void ReportWindowBehaviour::Click(TForm2Button button) {
    m_presenter.Click(button);
    // SaveReport records the saved name after its own last message, so that caption is brought up
    // to date here.
    m_view.ShowPendingCaption();
}

void ReportWindowBehaviour::TextChanged(TForm2Edit field) {
    m_presenter.TextChanged(field);
    m_view.ShowPendingCaption();
}

void ReportWindowBehaviour::ArrowChanged(TForm2ScrollBar control, int position) {
    m_presenter.ArrowChanged(control, position);
    m_view.ShowPendingCaption();
}

void ReportWindowBehaviour::CloseRequested() {
    // The presenter hides the window, so a caption still put off can wait.
    m_presenter.CloseRequested();
}

void ReportWindowBehaviour::FilesDropped(const std::vector<std::string>& files) {
    m_presenter.FilesDropped(files);
    m_view.ShowPendingCaption();
}

void ReportWindowBehaviour::EditingFinished(TForm2Control control) {
    switch (control) {
    case TForm2Control::SimBox:
    case TForm2Control::SimHost:
    case TForm2Control::SimPort:
        m_simulator.SettingsEdited();
        break;
    // Other fields need nothing here; the presenter follows them through TextChanged.
    default:
        break;
    }
}

void ReportWindowBehaviour::Tick() {
    // Runs in the window's event loop, so slow work here would freeze the window.
    m_simulator.Tick();
}

} // namespace pimalorvesta::forms
