/*
 * Lays out the given flights at the view's present size and paints them, on the screen or into an
 * image. SetFlights stores the flights and asks for a repaint; paintEvent and Picture both go
 * through Layout and DrawMap, so the picture matches the view. No layout is kept between paints,
 * so a resize leaves nothing stale. The dialog around the view passes clicks on its save button to
 * the caller's callback.
 */
#include "ui/qt/FlightMapWindow.h"

#include "ui/qt/QtDrawing.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pimalorvesta {

using namespace forms::flightmap;

namespace {

void DrawMap(QPainter& painter, const MapPicture& picture, const QPalette& palette) {
    Draw(painter, QRect(0, 0, picture.Width, picture.Height), picture.Drawing, palette);
}

} // namespace

FlightMapView::FlightMapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FlightMap"));
    setMinimumSize(320, 200);
}

void FlightMapView::SetFlights(std::vector<MapFlight> flights) {
    m_flights = std::move(flights);
    update();
}

MapPicture FlightMapView::Layout() const {
    return LayOutFlightMap(m_flights, width(), height(), QtTextMeasure(QFontMetrics(font())));
}

QImage FlightMapView::Picture() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // A painter on an image does not start with the widget's font, but Layout measured the texts
    // with it; without this line they could miss the places laid out for them.
    painter.setFont(font());
    DrawMap(painter, Layout(), palette());
    return image;
}

void FlightMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawMap(painter, Layout(), palette());
}

FlightMapWindow::FlightMapWindow(QWidget* parent, std::function<void()> save) : QDialog(parent) {
    setObjectName(QStringLiteral("FlightMapWindow"));
    setWindowTitle(QStringLiteral("Map of the flights shown"));
    m_map = new FlightMapView(this);
    m_map->setAccessibleName(QStringLiteral("Map of the flights shown"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* saveButton =
        buttons->addButton(QStringLiteral("Save map as picture..."), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("SaveMapButton"));
    // Calling an empty std::function throws, so the caller has to pass a real one.
    connect(saveButton, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_map, 1);
    layout->addWidget(buttons);
    resize(900, 560);
}

} // namespace pimalorvesta
