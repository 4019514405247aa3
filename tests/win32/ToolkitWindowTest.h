#pragma once

#include "Win32WindowTest.h"

namespace pimalorvesta::testing {

// The window fixture the shared scenarios run on here: the real Win32 windows, driven through their
// controls' messages.
using ToolkitWindowTest = Win32WindowTest;

} // namespace pimalorvesta::testing
