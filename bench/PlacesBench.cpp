// The airports and the map with 10,000 flights: recognising the airports of 10,000 report files (the
// logbook's totals of distance, airports and countries) against the logbook's read of the same files,
// alternated round by round with the disk cache warm; and the map of 10,000 flights between the
// table's large airports, laid out and drawn by Qt into a picture of the map window's size, with
// their great-circle arcs and again with a recorded track for each (a point every 5 nm with the
// wander of a hand-flown line, thinned as the logbook thins what it reads); and the reading of
// TRACKS flights' .gpx files of 90 minutes each, as the map's reading thread reads them.
//
// Usage: pimalorvesta_places_bench [ROUNDS] [FILES] [TRACKS]
#include "BenchFolder.h"
#include "LogbookFolder.h"
#include "forms/FlightMap.h"
#include "logbook/LogbookPlaces.h"
#include "logbook/LogbookReader.h"
#include "logbook/LogbookTracks.h"
#include "places/Airports.h"
#include "places/GreatCircle.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/QtDrawing.h"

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
    const std::size_t trackFiles = argc > 3 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[3]))) : 500;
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
    const auto measureMap = [&](const std::vector<forms::flightmap::MapFlight>& shown, const char* what) {
        std::vector<double> layouts, drawings;
        for (int round = 0; round < rounds; ++round) {
            Clock::time_point start = Clock::now();
            const forms::flightmap::MapPicture picture =
                forms::flightmap::LayOutFlightMap(shown, 900, 520, QtTextMeasure(QFontMetrics(font)));
            layouts.push_back(Milliseconds(start));
            QImage image(900, 520, QImage::Format_RGB32);
            start = Clock::now();
            QPainter painter(&image);
            painter.setFont(font);
            Draw(painter, QRect(0, 0, picture.Width, picture.Height), picture.Drawing,
                 QApplication::palette());
            painter.end();
            drawings.push_back(Milliseconds(start));
        }
        std::printf(
            "the map of %zu flights %s at 900 x 520: laid out in %.1f ms, drawn by Qt in %.1f ms, %.1f ms in "
            "all\n",
            shown.size(), what, Median(layouts), Median(drawings), Median(layouts) + Median(drawings));
        return Median(layouts) + Median(drawings);
    };
    const double arcs = measureMap(flights, "as great-circle arcs");

    // About 50 m either way: a line flown by hand, or an autopilot's track through the wind.
    std::uniform_real_distribution<double> wander(-0.0005, 0.0005);
    std::size_t recorded = 0, kept = 0;
    for (forms::flightmap::MapFlight& flight : flights) {
        const double nm = places::GreatCircleNm(flight.From.Position, flight.To.Position);
        const int pieces = std::max(2, static_cast<int>(nm / 5));
        std::vector<GpxPoint> track;
        for (const places::GeoPoint& p :
             places::GreatCircleArc(flight.From.Position, flight.To.Position, pieces)) {
            GpxPoint point;
            point.LatitudeDeg = std::clamp(p.latitude + wander(random), -90.0, 90.0);
            point.LongitudeDeg = p.longitude + wander(random);
            track.push_back(point);
        }
        recorded += track.size();
        flight.Track =
            std::make_shared<const std::vector<places::GeoPoint>>(ThinTrack(track, kMapTrackToleranceDeg));
        kept += flight.Track->size();
    }
    std::printf("  (%zu recorded points, %zu kept by the thinning, %.0f a track)\n", recorded, kept,
                static_cast<double>(kept) / static_cast<double>(flights.size()));
    const double tracks = measureMap(flights, "as recorded tracks");
    std::printf("  tracks against arcs: %.2f x\n", tracks / arcs);

    // The .gpx files of 90-minute flights: a point every 5 s in the cruise, every second in the
    // first and last ten minutes, as the recorder keeps them.
    std::vector<std::string> reports;
    for (std::size_t i = 0; i < trackFiles; ++i) {
        GpxFlight flight;
        flight.Summary.Out = 1711962000;
        const places::Airport* from = large[random() % large.size()];
        std::int64_t t = 1711962000;
        for (int second = 0; second < 5400;) {
            GpxPoint point;
            point.Utc = t + second;
            point.LatitudeDeg = std::clamp(from->latitude + second * 0.0006, -90.0, 90.0);
            point.LongitudeDeg = from->longitude + second * 0.0008 + wander(random);
            if (point.LongitudeDeg > 180)
                point.LongitudeDeg -= 360;
            point.AltitudeFt = std::min(35000, second * 20);
            point.GroundSpeedKt = 450;
            flight.Track.push_back(point);
            second += second < 600 || second > 4800 ? 1 : 5;
        }
        reports.push_back("TRACK" + std::to_string(i) + ".TXT");
        WriteFlightGpx(GpxNameFor(reports.back()), flight);
    }
    std::vector<double> readings;
    for (int round = 0; round < std::min(rounds, 3); ++round) {
        RecordedTracks library;
        const Clock::time_point start = Clock::now();
        for (const std::string& report : reports)
            library.Find(report, GpxSummary{});
        library.Wait();
        readings.push_back(Milliseconds(start));
    }
    const double reading = Median(readings);
    std::printf(
        "reading the tracks of %zu recorded 90-minute flights on the map's thread: %.1f ms, %.2f ms a "
        "flight\n",
        trackFiles, reading, reading / static_cast<double>(trackFiles));
    return 0;
}
