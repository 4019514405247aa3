#pragma once

#include <QIcon>
#include <QPixmap>

namespace pimalorvesta {

// The pictures are compiled into the windows' library; a static library's resources must be
// registered by hand before first use. Call once, after the application object exists.
void RegisterUiResources();

// The main window's picture when there is no background.bmp: 800 x 600, the picture control's size.
QPixmap DefaultBackground();

// The organisation's logo of the report window, 129 x 129 like its picture control.
QPixmap ReportLogo();

// The program's icon in the sizes a window manager shows.
QIcon ProgramIcon();

} // namespace pimalorvesta
