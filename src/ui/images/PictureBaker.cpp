// Draws one SVG of the artwork into a picture of the size it is shown at, at build time, and writes its
// pixels as they lie in memory: the program shows them straight from its resources, without decoding
// or drawing anything at start. The picture is drawn as the program drew it at start before: centred,
// keeping its proportions, on a transparent ground, with antialiasing.
//
// Usage: pimalorvesta_picture_baker SVG WIDTH HEIGHT OUTPUT
// Output: width, height and QImage format as three 32-bit numbers in this machine's byte order, then
// the rows of 32-bit pixels without padding.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdio>

namespace {

QImage Draw(const QString& svg, const QSize& size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return QImage();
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

bool IsOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // The SVG's text needs the font database, which needs an application object.
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: pimalorvesta_picture_baker SVG WIDTH HEIGHT OUTPUT\n");
        return 2;
    }
    const QSize size(arguments[2].toInt(), arguments[3].toInt());
    QImage picture = Draw(arguments[1], size);
    if (picture.isNull() || size.isEmpty()) {
        std::fprintf(stderr, "cannot draw %s\n", qPrintable(arguments[1]));
        return 1;
    }
    // An opaque picture is kept in the format a window's pixmap uses without an alpha channel, so the
    // program's pixmap can share the resource's pixels instead of converting them.
    if (IsOpaque(picture))
        picture.reinterpretAsFormat(QImage::Format_RGB32);

    QFile output(arguments[4]);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[4]));
        return 1;
    }
    const std::uint32_t header[] = {static_cast<std::uint32_t>(picture.width()),
                                    static_cast<std::uint32_t>(picture.height()),
                                    static_cast<std::uint32_t>(picture.format())};
    bool written = output.write(reinterpret_cast<const char*>(header), sizeof header) == sizeof header;
    const qint64 rowBytes = qint64(picture.width()) * 4;
    for (int y = 0; written && y < picture.height(); ++y)
        written = output.write(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes) == rowBytes;
    if (!written || !output.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[4]));
        return 1;
    }
    return 0;
}
