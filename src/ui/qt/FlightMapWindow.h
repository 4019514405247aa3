#pragma once

#include "forms/FlightMap.h"

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;
class QPalette;

namespace pimalorvesta {

// What each ink of the map is in the desktop's colour scheme.
QColor MapColour(const QPalette& palette, forms::flightmap::MapInk ink);

// Draws a map laid out by forms::flightmap::LayOutFlightMap as it stands.
void DrawFlightMap(QPainter& painter, const forms::flightmap::MapPicture& picture, const QPalette& palette);

// The font's measures as the map's layout asks them.
class QtMapTextMeasure : public forms::flightmap::MapTextMeasure {
public:
    explicit QtMapTextMeasure(const QFont& font) : m_font(font) {}
    int LineHeight() const override;
    int Width(const std::string& utf8) const override;

private:
    QFont m_font;
};

// The map of the flights, laying itself out at its size whenever it paints.
class FlightMapView : public QWidget {
public:
    explicit FlightMapView(QWidget* parent);
    void SetFlights(std::vector<forms::flightmap::MapFlight> flights);
    // The layout at the view's present size, which paintEvent draws.
    forms::flightmap::MapPicture Layout() const;
    // The map drawn into a picture of the view's size.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<forms::flightmap::MapFlight> m_flights;
};

// The logbook's map window: the map and "Save map as picture...", which calls save.
class FlightMapWindow : public QDialog {
public:
    FlightMapWindow(QWidget* parent, std::function<void()> save);
    FlightMapView* Map() const { return m_map; }

private:
    FlightMapView* m_map = nullptr;
};

} // namespace pimalorvesta
