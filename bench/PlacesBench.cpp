// The airports and the map with 10,000 flights: recognising the airports of 10,000 report files (the
// logbook's totals of distance, airports and countries) against the logbook's read of the same files,
// alternated round by round with the disk cache warm; and the map of 10,000 flights between the
// table's large airports, laid out and drawn by Qt into a picture of the map window's size.
//
// Usage: pimalorvesta_places_bench [ROUNDS] [FILES]
#include "BenchFolder.h"
#include "LogbookFolder.h"
#include "forms/FlightMap.h"
#include "logbook/LogbookPlaces.h"
#include "logbook/LogbookReader.h"
#include "places/Airports.h"
#include "ui/qt/FlightMapWindow.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace pimalorvesta::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace pimalorvesta::bench

int main(int argc, char** argv) {
    using namespace pimalorvesta;
    using namespace pimalorvesta::bench;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::size_t files = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : 10000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    BenchFolder folder;
    folder.Enter();
    WriteReports(files);
    std::vector<double> reads, recognitions;
    std::size_t airports = 0, unrecognised = 0;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        LogbookReader reader(".");
        const std::vector<LogbookEntryPointer> rows = ReadAll(reader);
        reads.push_back(Milliseconds(start));
        std::vector<const LogbookEntry*> pointers;
        for (const LogbookEntryPointer& row : rows)
            pointers.push_back(row.get());
        start = Clock::now();
        const PlaceTotals totals = ComputePlaceTotals(pointers);
        recognitions.push_back(Milliseconds(start));
        airports = totals.AirportsVisited;
        unrecognised = totals.UnrecognisedTexts;
    }
    const double read = Median(reads), recognition = Median(recognitions);
    std::printf(
        "recognising the airports of %zu reports: %.1f ms, %.3f x the logbook's read of them (%.1f ms);"
        " %zu airports, %zu texts not recognised\n",
        files, recognition, recognition / read, read, airports, unrecognised);

    std::vector<const places::Airport*> large;
    for (const places::Airport* a = places::AirportsBegin(); a != places::AirportsEnd(); ++a) {
        if (a->large)
            large.push_back(a);
    }
    std::mt19937 random(26);
    std::vector<forms::flightmap::MapFlight> flights;
    for (std::size_t i = 0; i < files; ++i) {
        const places::Airport* from = large[random() % large.size()];
        const places::Airport* to = large[random() % large.size()];
        flights.push_back({{{from->latitude, from->longitude}, from->ident},
                           {{to->latitude, to->longitude}, to->ident},
                           i == 0});
    }
    const QFont font = QApplication::font();
    std::vector<double> layouts, drawings;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        const forms::flightmap::MapPicture picture =
            forms::flightmap::LayOutFlightMap(flights, 900, 520, QtMapTextMeasure(font));
        layouts.push_back(Milliseconds(start));
        QImage image(900, 520, QImage::Format_RGB32);
        start = Clock::now();
        QPainter painter(&image);
        painter.setFont(font);
        DrawFlightMap(painter, picture, QApplication::palette());
        painter.end();
        drawings.push_back(Milliseconds(start));
    }
    std::printf(
        "the map of %zu flights at 900 x 520: laid out in %.1f ms, drawn by Qt in %.1f ms, %.1f ms in all\n",
        files, Median(layouts), Median(drawings), Median(layouts) + Median(drawings));
    return 0;
}
