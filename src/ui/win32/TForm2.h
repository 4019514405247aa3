#pragma once

#include "forms/ReportWindow.h"
#include "report/ReportLayout.h"
#include "ui/win32/TForm2Layout.h"
#include "ui/win32/Win32Form.h"

#include <string>
#include <vector>

namespace pimalorvesta {

// The report window's Win32 view: its controls, whose events go to forms::ReportWindowBehaviour.
// Created once and hidden; closing it only hides it again.
class TForm2 : public win32::Win32FormView<forms::ReportWindowView, forms::TForm2Form> {
public:
    TForm2();
    ~TForm2() override;

    void Listen(forms::ReportWindowEvents& events) override;
    Utf8Text ShortDate(const CalendarDate& day) const override;
    // A window's caption costs no round trip here: it shows at once.
    void ShowCaption(const Utf8Text& caption) override;
    void ShowPendingCaption() override {}
    void StartTicking(int intervalMilliseconds) override;
    using Win32FormView::SetText;
    // The flight plan's note comes in lines, which the edit control shows only with CR LF.
    void SetText(forms::TForm2Control control, const Utf8Text& text) override;

protected:
    void FilesDropped(const std::vector<std::string>& files) override;
    void EditingFinished(int id) override;

private:
    static void CALLBACK Ticked(HWND window, UINT message, UINT_PTR id, DWORD time);

    forms::ReportWindowEvents* m_events = nullptr;
};

// The program's report window while there is one, set as it is made; no behaviour reads it.
extern TForm2* Form2;

} // namespace pimalorvesta
