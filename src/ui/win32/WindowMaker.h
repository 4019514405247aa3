#pragma once

#include "forms/Program.h"
#include "report/ReportLayout.h"
#include "report/ReportNaming.h"

namespace pimalorvesta {

class Desktop;
struct PilotProfile;

// Makes the Win32 windows as forms::Program asks for them, and names the instances Form1, Form2 and
// TheLogbookWindow as they are made.
class Win32WindowMaker : public forms::WindowMaker {
public:
    // today is the day the report and logbook windows take as today.
    Win32WindowMaker(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
                     TodayFunction today = SystemToday);

    forms::MadeWindow<forms::MainWindowView, forms::MainWindowPresenter>
    MakeMainWindow(forms::OtherWindows& windows) override;
    forms::MadeWindow<forms::ReportWindowView, forms::ReportWindowPresenter>
    MakeReportWindow(forms::OtherWindows& windows) override;
    forms::MadeWindow<forms::LogbookView, forms::LogbookPresenter>
    MakeLogbook(forms::OtherWindows& windows) override;

private:
    PilotProfile& m_profile;
    Desktop& m_desktop;
    ReportNumberSource& m_numbers;
    TodayFunction m_today;
};

} // namespace pimalorvesta
