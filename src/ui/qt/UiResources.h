#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pimalorvesta {

// The pictures are compiled into the windows' library; a static library's resources must be
// registered by hand before first use. Call once, after the application object exists.
void RegisterUiResources();

// The picture for a picture control's role in its form, drawn at the control's size: "background",
// the main window's picture when there is no background.bmp, and "logo", the report window's.
QPixmap BuiltInPicture(const QString& role);

// The program's icon in the sizes a window manager shows.
QIcon ProgramIcon();

} // namespace pimalorvesta
