#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

namespace pimalorvesta::testing {

// The identifier of the control that the window's form names so; the shared case tables name controls
// as the forms do.
template <typename Form> typename Form::Control ControlNamed(const std::string& name) {
    for (std::size_t index = 0; index < std::size(Form::kControls); ++index) {
        if (name == Form::kControls[index].Name)
            return static_cast<typename Form::Control>(index);
    }
    throw std::invalid_argument("the form has no control " + name);
}

} // namespace pimalorvesta::testing
