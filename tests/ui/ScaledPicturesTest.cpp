// The built-in pictures on a scaled display. ctest runs these tests once for each scale factor the
// pictures are drawn for (QT_SCALE_FACTOR unset, 1.5 and 2; see CMakeLists.txt).
#include "WindowFixture.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/UiResources.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QtGlobal>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace pimalorvesta {
namespace {

class ScaledPicturesTest : public testing::WindowTest {};

// The scale factor this run was started with; 1 without one.
qreal ScaleFactorOfThisRun() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1 : factor.toDouble();
}

// The mean difference of the colour channels of two pictures of one size, from 0 to 255.
double MeanDifference(const QImage& left, const QImage& right) {
    const QImage a = left.convertToFormat(QImage::Format_RGB32);
    const QImage b = right.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

TEST_F(ScaledPicturesTest, PicturesAreDrawnForTheDisplaysScaleAndCoverTheirControls) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    const qreal scale = ScaleFactorOfThisRun();
    ASSERT_DOUBLE_EQ(Form1->devicePixelRatioF(), scale) << "the run is not at the scale it names";
    EXPECT_DOUBLE_EQ(BakedPictureRatio(scale), scale) << "no pictures are drawn for this scale";
    // The windows keep the forms' sizes in the display's own units.
    EXPECT_EQ(Form1->size(), QSize(799, 600));

    const struct {
        QLabel* label;
        const char* role;
        QSize size; // the control's, in the display's units
    } pictures[] = {
        {InMain<QLabel>("Image1"), "background", QSize(800, 600)},
        {InReport<QLabel>("Image1"), "logo", QSize(129, 129)},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.role);
        const QPixmap shown = picture.label->pixmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), scale);
        // Drawn with a pixel for every pixel of the display, the larger sizes rounded up.
        EXPECT_EQ(shown.size(), QSize(static_cast<int>(std::ceil(picture.size.width() * scale)),
                                      static_cast<int>(std::ceil(picture.size.height() * scale))));
        EXPECT_EQ(picture.label->size(), picture.size);

        // The same artwork as the picture of an unscaled display, in the same place.
        const QImage unscaled = BuiltInPicture(QString::fromLatin1(picture.role)).toImage();
        ASSERT_EQ(unscaled.size(), picture.size);
        const QImage reduced =
            shown.toImage().scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(reduced, unscaled), 8.0);
    }
}

// Which drawing a display gets: the nearest of 1, 1.5 and 2, the larger one when halfway.
TEST(BakedPictureRatioTest, TakesTheNearestDrawnSize) {
    const struct {
        qreal display;
        qreal picture;
    } cases[] = {{0.75, 1}, {1, 1}, {1.2, 1}, {1.25, 1.5}, {1.5, 1.5}, {1.7, 1.5}, {1.75, 2}, {2, 2}, {3, 2}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BakedPictureRatio(c.display), c.picture) << c.display;
}

} // namespace
} // namespace pimalorvesta
