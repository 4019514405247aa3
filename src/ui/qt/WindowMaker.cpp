#include "ui/qt/WindowMaker.h"

#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

#include <memory>
#include <utility>

namespace pimalorvesta {

QtWindowMaker::QtWindowMaker(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
                             TodayFunction today)
    : m_profile(profile), m_desktop(desktop), m_numbers(numbers), m_today(std::move(today)) {}

forms::MadeWindow<forms::MainWindowView, forms::MainWindowPresenter>
QtWindowMaker::MakeMainWindow(forms::OtherWindows& windows) {
    auto window = std::make_unique<TForm1>(windows, m_profile, m_desktop);
    Form1 = window.get();
    forms::MainWindowPresenter* presenter = &window->Presenter();
    return {std::move(window), presenter};
}

forms::MadeWindow<forms::ReportWindowView, forms::ReportWindowPresenter>
QtWindowMaker::MakeReportWindow(forms::OtherWindows& windows) {
    auto window = std::make_unique<TForm2>(windows, m_profile, m_desktop, m_numbers, m_today);
    Form2 = window.get();
    forms::ReportWindowPresenter* presenter = &window->Presenter();
    return {std::move(window), presenter};
}

forms::MadeWindow<forms::LogbookView, forms::LogbookPresenter>
QtWindowMaker::MakeLogbook(forms::OtherWindows& windows) {
    auto window = std::make_unique<LogbookWindow>(windows, m_desktop, m_today);
    TheLogbookWindow = window.get();
    forms::LogbookPresenter* presenter = &window->Presenter();
    return {std::move(window), presenter};
}

} // namespace pimalorvesta
