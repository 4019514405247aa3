#pragma once

#include "forms/FlightMap.h"

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

namespace pimalorvesta {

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
