#include "ui/win32/TForm2.h"

#include "common/WideText.h"

namespace pimalorvesta {

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : Win32FormView(win32::layout::kTForm2Controls, win32::layout::kTForm2Window, COLOR_BTNFACE,
                    "PimalorvestaTForm2") {
    Form2 = this;
    AcceptDroppedFiles();
    // The simulator's status is a few lines by the simulator's controls: its messages say what to do.
    const HWND status = ControlHandle(static_cast<int>(forms::TForm2Control::SimStatus));
    SetWindowLongPtrA(status, GWL_STYLE, (GetWindowLongPtrA(status, GWL_STYLE) & ~SS_TYPEMASK) | SS_LEFT);
}

TForm2::~TForm2() {
    KillTimer(Handle(), reinterpret_cast<UINT_PTR>(this));
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::Listen(forms::ReportWindowEvents& events) {
    m_events = &events;
    Bind(events);
}

void TForm2::StartTicking(int intervalMilliseconds) {
    // The timer's identifier is the window object itself.
    SetTimer(Handle(), reinterpret_cast<UINT_PTR>(this), static_cast<UINT>(intervalMilliseconds),
             &TForm2::Ticked);
}

void CALLBACK TForm2::Ticked(HWND, UINT, UINT_PTR id, DWORD) {
    auto* window = reinterpret_cast<TForm2*>(id);
    if (window->m_events != nullptr)
        window->m_events->Tick();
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
    if (m_events != nullptr)
        m_events->FilesDropped(files);
}

void TForm2::EditingFinished(int id) {
    if (m_events != nullptr)
        m_events->EditingFinished(static_cast<forms::TForm2Control>(id));
}

Utf8Text TForm2::ShortDate(const CalendarDate& day) const {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(day.Year);
    date.wMonth = static_cast<WORD>(day.Month);
    date.wDay = static_cast<WORD>(day.Day);
    // Wide, so that a date format of any script arrives in UTF-8 like the program's other texts.
    wchar_t text[128] = {};
    const int length = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, 128);
    if (length == 0)
        return {std::to_string(day.Year) + "-" + std::to_string(day.Month) + "-" + std::to_string(day.Day)};
    return {FromWide(text, static_cast<std::size_t>(length - 1))};
}

void TForm2::ShowCaption(const Utf8Text& caption) {
    SetCaption(caption.Utf8);
}

} // namespace pimalorvesta
