/*
 * Finds a control's index from its name by searching the control table of the form that belongs to
 * the window.
 */
#include "WindowDriver.h"

#include <cstring>
#include <gtest/gtest.h>
#include <iterator>

namespace pimalorvesta::testing {
namespace {

template <typename Form> int IndexNamed(const char* name) {
    for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
        if (std::strcmp(Form::kControls[index].Name, name) == 0)
            return static_cast<int>(index);
    }
    // An unknown name fails the test without stopping it; the caller still gets a Control, whose
    // index -1 matches no table entry.
    ADD_FAILURE() << "no control " << name;
    return -1;
}

} // namespace

Control ControlNamed(Window window, const char* name) {
    switch (window) {
    case Window::Main:
        return {window, IndexNamed<forms::TForm1Form>(name)};
    case Window::Report:
        return {window, IndexNamed<forms::TForm2Form>(name)};
    case Window::Logbook:
        break;
    }
    return {window, IndexNamed<forms::LogbookForm>(name)};
}

} // namespace pimalorvesta::testing
