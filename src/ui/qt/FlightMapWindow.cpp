#include "ui/qt/FlightMapWindow.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace pimalorvesta {

using namespace forms::flightmap;

QColor MapColour(const QPalette& palette, MapInk ink) {
    switch (ink) {
    case MapInk::Sea:
        return palette.color(QPalette::Base);
    case MapInk::Land:
        return palette.color(QPalette::Button);
    case MapInk::Coast:
        return palette.color(QPalette::Mid);
    case MapInk::Route:
        return palette.color(QPalette::Dark);
    case MapInk::Selected:
        return palette.color(QPalette::Highlight);
    case MapInk::Airport:
        return palette.color(QPalette::Text);
    }
    return palette.color(QPalette::Text);
}

void DrawFlightMap(QPainter& painter, const MapPicture& picture, const QPalette& palette) {
    painter.fillRect(QRect(0, 0, picture.Width, picture.Height), MapColour(palette, MapInk::Sea));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const MapPolygon& polygon : picture.Land) {
        QPolygonF points;
        points.reserve(static_cast<int>(polygon.Points.size()));
        for (const MapPoint& p : polygon.Points)
            points.append(QPointF(p.X, p.Y));
        painter.setPen(QPen(MapColour(palette, polygon.Outline), 1));
        painter.setBrush(MapColour(palette, polygon.Fill));
        painter.drawPolygon(points);
    }
    painter.setBrush(Qt::NoBrush);
    for (const MapPolyline& line : picture.Routes) {
        QPolygonF points;
        points.reserve(static_cast<int>(line.Points.size()));
        for (const MapPoint& p : line.Points)
            points.append(QPointF(p.X, p.Y));
        painter.setPen(
            QPen(MapColour(palette, line.Colour), line.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points);
    }
    painter.setPen(Qt::NoPen);
    for (const MapDot& dot : picture.Dots) {
        painter.setBrush(MapColour(palette, dot.Colour));
        painter.drawEllipse(QPointF(dot.Centre.X, dot.Centre.Y), dot.Radius, dot.Radius);
    }
    for (const MapText& text : picture.Texts) {
        painter.setPen(MapColour(palette, text.Colour));
        painter.drawText(QRectF(text.Left, text.Top, text.Width + 1, text.Height),
                         Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(text.Text));
    }
}

int QtMapTextMeasure::LineHeight() const {
    return QFontMetrics(m_font).height();
}

int QtMapTextMeasure::Width(const std::string& utf8) const {
    return QFontMetrics(m_font).horizontalAdvance(QString::fromUtf8(utf8));
}

FlightMapView::FlightMapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FlightMap"));
    setMinimumSize(320, 200);
}

void FlightMapView::SetFlights(std::vector<MapFlight> flights) {
    m_flights = std::move(flights);
    update();
}

MapPicture FlightMapView::Layout() const {
    return LayOutFlightMap(m_flights, width(), height(), QtMapTextMeasure(font()));
}

QImage FlightMapView::Picture() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    DrawFlightMap(painter, Layout(), palette());
    return image;
}

void FlightMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawFlightMap(painter, Layout(), palette());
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
    connect(saveButton, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_map, 1);
    layout->addWidget(buttons);
    resize(900, 560);
}

} // namespace pimalorvesta
