#pragma once

#include "forms/FlightMap.h"

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta {

// The logbook's map window: the map, laid out at its size whenever it paints, and "Save map as
// picture...", which calls save. Closing it only hides it.
class FlightMapWindow {
public:
    FlightMapWindow(HWND owner, int dpi, std::function<void()> save);
    ~FlightMapWindow();
    FlightMapWindow(const FlightMapWindow&) = delete;
    FlightMapWindow& operator=(const FlightMapWindow&) = delete;

    HWND Handle() const { return m_window; }
    HWND Map() const { return m_map; }
    HWND SaveButton() const { return m_save; }
    void SetFlights(std::vector<forms::flightmap::MapFlight> flights);
    // The layout at the map's present size, which its painting draws.
    forms::flightmap::MapPicture Layout() const;
    // The map as a PNG picture of its size, through the Windows Imaging Component.
    std::string Png() const;

private:
    static LRESULT CALLBACK FrameMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MapMessages(HWND map, UINT message, WPARAM wParam, LPARAM lParam);
    void Place();
    void Paint(HDC canvas) const;

    HWND m_window = nullptr;
    HWND m_map = nullptr;
    HWND m_save = nullptr;
    HWND m_close = nullptr;
    HFONT m_font = nullptr;
    int m_dpi = 96;
    std::function<void()> m_onSave;
    std::vector<forms::flightmap::MapFlight> m_flights;
};

} // namespace pimalorvesta
