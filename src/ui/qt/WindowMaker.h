#pragma once

#include "forms/Program.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"

namespace pimalorvesta {

// The Qt windows, made as forms::Program asks for them.
using QtWindowMaker = forms::WindowMakerOf<TForm1, TForm2, LogbookWindow>;

} // namespace pimalorvesta
