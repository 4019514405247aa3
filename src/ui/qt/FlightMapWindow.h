#pragma once

#include "forms/FlightMap.h"

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class FlightMap;
}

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

// The logbook's map window, made from its form: the map and "Save map as picture...", which calls save.
class FlightMapWindow : public QDialog {
public:
    FlightMapWindow(QWidget* parent, std::function<void()> save);
    ~FlightMapWindow() override;
    FlightMapView* Map() const { return m_map; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::FlightMap> m_ui;
    FlightMapView* m_map = nullptr;
};

} // namespace pimalorvesta
