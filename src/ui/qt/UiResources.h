#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pimalorvesta {

// The pictures are compiled into the windows' library; a static library's resources must be
// registered by hand before first use. Call once, after the application object exists.
void RegisterUiResources();

// The picture for a picture control's role in its form, drawn at the control's size: "background",
// the main window's picture when there is no background.bmp, and "logo", the report window's. On a
// display of another device pixel ratio, the one drawn for the nearest of 1, 1.5 and 2, with that
// ratio, so that it covers the same part of the window and stays sharp.
QPixmap BuiltInPicture(const QString& role, qreal devicePixelRatio = 1);

// The ratio of the pictures BuiltInPicture gives for a device pixel ratio.
qreal BakedPictureRatio(qreal devicePixelRatio);

// The program's icon in the sizes a window manager shows.
QIcon ProgramIcon();

} // namespace pimalorvesta
