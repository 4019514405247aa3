#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace pimalorvesta {

// The pictures are compiled into the windows' library; a static library's resources must be
// registered by hand before first use. Call once, after the application object exists.
void RegisterUiResources();

// An SVG resource drawn into a transparent picture of size, keeping its proportions and centred.
QPixmap RenderSvg(const QString& resource, const QSize& size);

// The program's icon in the sizes desktops ask for, drawn from the SVG artwork.
QIcon ProgramIcon();

} // namespace pimalorvesta
