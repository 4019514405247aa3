#pragma once

#include "WindowFixture.h"

namespace pimalorvesta::testing {

// The window fixture the shared scenarios run on here: Qt's, driven with Qt Test on the offscreen
// platform.
using ToolkitWindowTest = WindowTest;

} // namespace pimalorvesta::testing
