/*
 * Builds the program's three windows on request, handing them the other windows and the services
 * they need. Each is returned as an owning pointer together with a plain pointer to the presenter
 * inside reach of it, and its address is also left in a global pointer.
 */
#include "ui/win32/WindowMaker.h"

#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <memory>
#include <utility>

namespace pimalorvesta {

Win32WindowMaker::Win32WindowMaker(PilotProfile& profile, Desktop& desktop, ReportNumberSource& numbers,
                                   TodayFunction today)
    : m_profile(profile), m_desktop(desktop), m_numbers(numbers), m_today(std::move(today)) {}

forms::MadeWindow<forms::MainWindowView, forms::MainWindowPresenter>
Win32WindowMaker::MakeMainWindow(forms::OtherWindows& windows) {
    auto window = std::make_unique<TForm1>(windows, m_profile, m_desktop);
    // Form1 does not own the window; the returned pointer does, so Form1 is valid only while that
    // one lives.
    Form1 = window.get();
    // Fetched before the return, where moving the window into the result leaves the local pointer
    // null.
    forms::MainWindowPresenter* presenter = &window->Presenter();
    return {std::move(window), presenter};
}

forms::MadeWindow<forms::ReportWindowView, forms::ReportWindowPresenter>
Win32WindowMaker::MakeReportWindow(forms::OtherWindows& windows) {
    auto window = std::make_unique<TForm2>(windows, m_profile, m_desktop, m_numbers, m_today);
    Form2 = window.get();
    forms::ReportWindowPresenter* presenter = &window->Presenter();
    return {std::move(window), presenter};
}

forms::MadeWindow<forms::LogbookView, forms::LogbookPresenter>
Win32WindowMaker::MakeLogbook(forms::OtherWindows& windows) {
    auto window = std::make_unique<LogbookWindow>(windows, m_desktop, m_today);
    TheLogbookWindow = window.get();
    forms::LogbookPresenter* presenter = &window->Presenter();
    return {std::move(window), presenter};
}

} // namespace pimalorvesta
