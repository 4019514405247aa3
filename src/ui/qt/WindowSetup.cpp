#include "ui/qt/WindowSetup.h"

#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace pimalorvesta {

void SetUpFixedWindow(QWidget& window, const QSize& clientSize) {
    QFont font = window.font();
    font.setPixelSize(13);
    window.setFont(font);
    window.setFixedSize(clientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.x() + (area.width() - clientSize.width()) / 2,
                    area.y() + (area.height() - clientSize.height()) / 2);
    }
}

} // namespace pimalorvesta
