#include "ui/qt/UiResources.h"

#include <QDirIterator>
#include <QImage>
#include <QResource>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstring>

// Q_INIT_RESOURCE names a function in the global namespace, so it cannot be used inside ours.
static void RegisterImages() {
    Q_INIT_RESOURCE(images);
    Q_INIT_RESOURCE(scaled_images);
}

namespace pimalorvesta {

namespace {

// A picture drawn at build time (see src/ui/images/PictureBaker.cpp): width, height and format as
// three 32-bit numbers, then rows of 32-bit pixels. The pixmap shares the pixels where the program's
// binary holds them, so showing the picture costs neither decoding nor a copy.
constexpr qint64 kHeaderBytes = 3 * sizeof(std::uint32_t);

// The picture of a baked file's bytes, or a null image when they are not one. The image uses the bytes
// where they lie; they must outlive it.
QImage PictureOver(const uchar* bytes, qint64 size) {
    if (size < kHeaderBytes)
        return QImage();
    std::uint32_t header[3];
    std::memcpy(header, bytes, sizeof header);
    const int width = static_cast<int>(header[0]);
    const int height = static_cast<int>(header[1]);
    const auto format = static_cast<QImage::Format>(header[2]);
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || width <= 0 ||
        height <= 0 || size != kHeaderBytes + qint64(width) * height * 4)
        return QImage();
    const uchar* pixels = bytes + kHeaderBytes;
    QImage picture(pixels, width, height, width * 4, format);
    // The resource compiler gives no alignment promise; a picture it left unaligned is copied.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) != 0)
        picture = picture.copy();
    return picture;
}

QPixmap BakedPicture(const QString& resource) {
    const QResource file(resource);
    if (!file.isValid())
        return QPixmap();
    if (file.compressionAlgorithm() == QResource::NoCompression)
        return QPixmap::fromImage(PictureOver(file.data(), file.size()), Qt::NoFormatConversion);
    // A compressed picture is unpacked, and the pixmap takes its own copy of the pixels.
    const QByteArray bytes = file.uncompressedData();
    return QPixmap::fromImage(
        PictureOver(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()).copy(),
        Qt::NoFormatConversion);
}

} // namespace

void RegisterUiResources() {
    RegisterImages();
}

qreal BakedPictureRatio(qreal devicePixelRatio) {
    // Halfway between two sizes, the larger one: shrinking a picture keeps it sharper than enlarging.
    if (devicePixelRatio < 1.25)
        return 1;
    return devicePixelRatio < 1.75 ? 1.5 : 2;
}

QPixmap BuiltInPicture(const QString& role, qreal devicePixelRatio) {
    const qreal ratio = BakedPictureRatio(devicePixelRatio);
    if (ratio == 1)
        return BakedPicture(QStringLiteral(":/images/%1.pixels").arg(role));
    QPixmap picture = BakedPicture(QStringLiteral(":/images/%1@%2x.pixels")
                                       .arg(role, ratio == 2 ? QStringLiteral("2") : QStringLiteral("1.5")));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Every size the build drew the icon at.
    QDirIterator sizes(QStringLiteral(":/images"), {QStringLiteral("icon-*.pixels")});
    while (sizes.hasNext())
        icon.addPixmap(BakedPicture(sizes.next()));
    return icon;
}

} // namespace pimalorvesta
