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
}

namespace pimalorvesta {

namespace {

// A picture drawn at build time (see src/ui/images/PictureBaker.cpp): width, height and format as
// three 32-bit numbers, then rows of 32-bit pixels. The pixmap shares the pixels where the program's
// binary holds them, so showing the picture costs neither decoding nor a copy.
QPixmap BakedPicture(const QString& resource) {
    const QResource file(resource);
    constexpr qint64 kHeaderBytes = 3 * sizeof(std::uint32_t);
    if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression ||
        file.size() < kHeaderBytes)
        return QPixmap();
    std::uint32_t header[3];
    std::memcpy(header, file.data(), sizeof header);
    const int width = static_cast<int>(header[0]);
    const int height = static_cast<int>(header[1]);
    const auto format = static_cast<QImage::Format>(header[2]);
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || width <= 0 ||
        height <= 0 || file.size() != kHeaderBytes + qint64(width) * height * 4)
        return QPixmap();
    const uchar* pixels = file.data() + kHeaderBytes;
    QImage picture(pixels, width, height, width * 4, format);
    // The resource compiler gives no alignment promise; a picture it left unaligned is copied.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) != 0)
        picture = picture.copy();
    return QPixmap::fromImage(std::move(picture), Qt::NoFormatConversion);
}

} // namespace

void RegisterUiResources() {
    RegisterImages();
}

QPixmap BuiltInPicture(const QString& role) {
    return BakedPicture(QStringLiteral(":/images/%1.pixels").arg(role));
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
