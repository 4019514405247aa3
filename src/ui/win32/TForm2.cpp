#include "ui/win32/TForm2.h"

#include "common/WideText.h"

#include <utility>

namespace pimalorvesta {

TForm2* Form2 = nullptr;

TForm2::TForm2(forms::OtherWindows& windows, PilotProfile& profile, Desktop& desktop,
               ReportNumberSource& numbers, TodayFunction today)
    : Win32FormView(win32::layout::kTForm2Controls, win32::layout::kTForm2Window, COLOR_BTNFACE,
                    "PimalorvestaTForm2"),
      m_desktop(desktop), m_presenter(*this, windows, profile, desktop, numbers, std::move(today)),
      m_simulator(*this, m_presenter, desktop),
      m_simBrief(std::make_unique<forms::SimBriefFetch>(m_presenter, desktop)) {
    Form2 = this;
    Bind(m_presenter);
    AcceptDroppedFiles();
    // The simulator's status is a few lines by the simulator's controls: its messages say what to do.
    const HWND status = ControlHandle(static_cast<int>(forms::TForm2Control::SimStatus));
    SetWindowLongPtrA(status, GWL_STYLE, (GetWindowLongPtrA(status, GWL_STYLE) & ~SS_TYPEMASK) | SS_LEFT);
    m_presenter.Start();
    // "Flight plan..." offers SimBrief beside the file.
    m_simBrief->OfferOnFlightPlanButton();
    // The simulator link: heard on a timer, so the window never waits for the network.
    m_simulator.Start();
    // The timer's identifier is the window object itself.
    SetTimer(Handle(), reinterpret_cast<UINT_PTR>(this), forms::SimulatorPanel::kTickMilliseconds,
             &TForm2::SimulatorTimer);
}

void TForm2::FetchSimBriefPlansWith(HttpsFetcher& fetcher, const std::string& fetchAddress) {
    m_simBrief = std::make_unique<forms::SimBriefFetch>(m_presenter, m_desktop, fetcher, fetchAddress);
    m_simBrief->OfferOnFlightPlanButton();
}

TForm2::~TForm2() {
    KillTimer(Handle(), reinterpret_cast<UINT_PTR>(this));
    if (Form2 == this)
        Form2 = nullptr;
}

void CALLBACK TForm2::SimulatorTimer(HWND, UINT, UINT_PTR id, DWORD) {
    reinterpret_cast<TForm2*>(id)->m_simulator.Tick();
}

void TForm2::SetText(forms::TForm2Control control, const Utf8Text& text) {
    if (control != forms::TForm2Control::FlightPlanNote) {
        Win32FormView::SetText(control, text);
        return;
    }
    // A multi-line edit control breaks lines at CR LF only.
    std::string lines;
    for (const char c : text.Utf8) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    Win32FormView::SetText(control, Utf8Text{lines});
}

void TForm2::FilesDropped(const std::vector<std::string>& files) {
    m_presenter.FilesDropped(files);
}

void TForm2::EditingFinished(int id) {
    switch (static_cast<forms::TForm2Control>(id)) {
    case forms::TForm2Control::SimBox:
    case forms::TForm2Control::SimHost:
    case forms::TForm2Control::SimPort:
        m_simulator.SettingsEdited();
        break;
    default:
        break;
    }
}

std::string TForm2::ShortDate(const CalendarDate& day) const {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(day.Year);
    date.wMonth = static_cast<WORD>(day.Month);
    date.wDay = static_cast<WORD>(day.Day);
    // Wide, so that a date format of any script arrives in UTF-8 like the program's other texts.
    wchar_t text[128] = {};
    const int length = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, 128);
    if (length == 0)
        return std::to_string(day.Year) + "-" + std::to_string(day.Month) + "-" + std::to_string(day.Day);
    return FromWide(text, static_cast<std::size_t>(length - 1));
}

void TForm2::ShowCaption(const std::string& caption) {
    SetCaption(caption);
}

} // namespace pimalorvesta
