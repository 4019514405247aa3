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
    ADD_FAILURE() << "no control " << name;
    return -1;
}

} // namespace

Control ControlNamed(Window window, const char* name) {
    return {window, window == Window::Main ? IndexNamed<forms::TForm1Form>(name)
                                           : IndexNamed<forms::TForm2Form>(name)};
}

} // namespace pimalorvesta::testing
