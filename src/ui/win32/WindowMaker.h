#pragma once

#include "forms/Program.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

namespace pimalorvesta {

// The Win32 windows, made as forms::Program asks for them.
using Win32WindowMaker = forms::WindowMakerOf<TForm1, TForm2, LogbookWindow>;

} // namespace pimalorvesta
