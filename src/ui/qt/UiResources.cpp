#include "ui/qt/UiResources.h"

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

// Q_INIT_RESOURCE names a function in the global namespace, so it cannot be used inside ours.
static void RegisterImages() {
    Q_INIT_RESOURCE(images);
}

namespace pimalorvesta {

void RegisterUiResources() {
    RegisterImages();
}

QPixmap RenderSvg(const QString& resource, const QSize& size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return picture;
    QSizeF drawn = renderer.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = QSizeF(size);
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(RenderSvg(QStringLiteral(":/images/icon.svg"), QSize(side, side)));
    return icon;
}

} // namespace pimalorvesta
