// The windows and their built-in pictures on a scaled display. ctest runs these tests once for each
// scale factor the pictures are drawn for (QT_SCALE_FACTOR unset, 1.5 and 2; see CMakeLists.txt).
#include "WindowFixture.h"
#include "forms/LogbookControls.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"
#include "ui/qt/Logbook.h"
#include "ui/qt/TForm1.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/UiResources.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QtGlobal>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>

namespace pimalorvesta {
namespace {

class ScaledPicturesTest : public testing::WindowTest {
protected:
    void TearDown() override { WindowTest::TearDown(); }

    // Every caption of the window fits in its control, measured in the control's own font: a label's in
    // its contents, a button's and a radio button's in the part the style leaves for the text (inside the
    // bevel, beside the circle), a frame's title within the frame.
    template <typename Form> static void ExpectEveryCaptionFits(QWidget* window) {
        SCOPED_TRACE(Form::kWindow.Caption);
        for (const forms::ControlFacts& control : Form::kControls) {
            SCOPED_TRACE(control.Name);
            QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(control.Name));
            ASSERT_NE(widget, nullptr);
            const QFontMetrics metrics(widget->font());
            QStyle* style = widget->style();
            if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                    << label->text().toStdString();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
                const QRect room = style->subElementRect(
                    radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
                EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width())
                    << button->text().toStdString();
            } else if (auto* frame = qobject_cast<QGroupBox*>(widget); frame != nullptr) {
                QStyleOptionGroupBox option;
                option.initFrom(frame);
                option.text = frame->title();
                option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
                option.textAlignment = frame->alignment();
                const QRect title =
                    style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
                EXPECT_LE(metrics.horizontalAdvance(frame->title()), title.width())
                    << frame->title().toStdString();
                EXPECT_GE(title.left(), 0);
                EXPECT_LE(title.right(), frame->width() - 1) << frame->title().toStdString();
            }
        }
    }
};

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

TEST_F(ScaledPicturesTest, WindowsAreTheFormsSizesInDisplayPixelsWithRoomForEveryCaption) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    MakeLogbook();
    TheLogbookWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TheLogbookWindow));
    const qreal scale = ScaleFactorOfThisRun();

    const struct {
        QWidget* window;
        forms::WindowFacts form;
    } windows[] = {{Form1, forms::TForm1Form::kWindow},
                   {Form2, forms::TForm2Form::kWindow},
                   {TheLogbookWindow, forms::LogbookForm::kWindow}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.form.Caption);
        const QSize form(window.form.ClientWidth, window.form.ClientHeight);
        // The forms' size in the display's units, drawn with a pixel for every pixel of the display.
        EXPECT_EQ(window.window->size(), form);
        EXPECT_DOUBLE_EQ(window.window->devicePixelRatioF(), scale);
        EXPECT_EQ(window.window->grab().size(), form * scale);
    }
    ExpectEveryCaptionFits<forms::TForm1Form>(Form1);
    ExpectEveryCaptionFits<forms::TForm2Form>(Form2);
    ExpectEveryCaptionFits<forms::LogbookForm>(TheLogbookWindow);

    // The table's column titles fit between the header's margins.
    QHeaderView* header = TheLogbookWindow->Table()->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(title) + margins, header->sectionSize(column))
            << title.toStdString();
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
