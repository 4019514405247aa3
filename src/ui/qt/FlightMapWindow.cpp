#include "ui/qt/FlightMapWindow.h"

#include "forms/Logbook.h"
#include "ui/qt/QtDrawing.h"
#include "ui_FlightMap.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <iterator>

namespace pimalorvesta {

using namespace forms::flightmap;

namespace {

void DrawMap(QPainter& painter, const MapPicture& picture, const QPalette& palette) {
    Draw(painter, QRect(0, 0, picture.Width, picture.Height), picture.Drawing, palette);
}

} // namespace

FlightMapView::FlightMapView(QWidget* parent) : QWidget(parent) {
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
    painter.setFont(font());
    DrawMap(painter, Layout(), palette());
    return image;
}

void FlightMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawMap(painter, Layout(), palette());
}

FlightMapWindow::FlightMapWindow(QWidget* parent, std::function<void()> save)
    : QDialog(parent), m_ui(std::make_unique<Ui::FlightMap>()) {
    m_ui->setupUi(this);
    m_map = m_ui->Map;
    connect(m_ui->SaveMapButton, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // No smaller than leaves the map its least size beside the buttons.
    const forms::ControlPlace& map =
        forms::FlightMapForm::kControls[static_cast<int>(forms::FlightMapControl::Map)].Place;
    setMinimumSize(forms::FlightMapForm::kWindow.ClientWidth - map.Width + m_map->minimumWidth(),
                   forms::FlightMapForm::kWindow.ClientHeight - map.Height + m_map->minimumHeight());
}

FlightMapWindow::~FlightMapWindow() = default;

void FlightMapWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int grownX = event->size().width() - forms::FlightMapForm::kWindow.ClientWidth;
    const int grownY = event->size().height() - forms::FlightMapForm::kWindow.ClientHeight;
    QWidget* const controls[] = {m_ui->Map, m_ui->SaveMapButton, m_ui->CloseButton};
    static_assert(std::size(controls) == std::size(forms::FlightMapForm::kControls));
    for (std::size_t index = 0; index < std::size(controls); ++index) {
        const auto control = static_cast<forms::FlightMapControl>(index);
        const forms::ControlPlace place = forms::StretchedPlace(
            forms::FlightMapForm::kControls[index].Place, forms::MapWindowStretch(control), grownX, grownY);
        controls[index]->setGeometry(place.X, place.Y, place.Width, place.Height);
    }
}

} // namespace pimalorvesta
