#include "ui/qt/UiResources.h"

#include <QSize>
#include <QString>

// Q_INIT_RESOURCE names a function in the global namespace, so it cannot be used inside ours.
static void RegisterImages() {
    Q_INIT_RESOURCE(images);
}

namespace pimalorvesta {

// The pictures are drawn from the SVG artwork at build time, each at the size it is shown at.

void RegisterUiResources() {
    RegisterImages();
}

QPixmap DefaultBackground() {
    return QPixmap(QStringLiteral(":/images/background.png"));
}

QPixmap ReportLogo() {
    return QPixmap(QStringLiteral(":/images/logo.png"));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(side), QSize(side, side));
    return icon;
}

} // namespace pimalorvesta
