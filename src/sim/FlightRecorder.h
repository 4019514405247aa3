#pragma once

#include "sim/FlightTrack.h"
#include "sim/SimSample.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The four moments of a flight's block and air times, and the flight's state between them.
enum class FlightPhase {
    Parked,   // no flight under way
    TaxiOut,  // OUT recorded: moved under own power after the engines were started
    Airborne, // OFF recorded: weight off the wheels
    Landing,  // touched down, not yet known to stay down (a bounce or a touch-and-go may follow)
    TaxiIn,   // ON recorded: the touchdown stayed on the ground
    Complete, // IN recorded: stopped with the engines off
};

// A moment by both clocks: the computer's, which the form takes, and the simulator's.
struct PhaseTime {
    std::int64_t ComputerUtc = 0;
    std::int64_t SimUtc = 0;
};

// What the report window takes once the flight is in: texts for its fields, in the form's units.
// An empty optional leaves the field as the pilot has it.
struct FlightFormFill {
    std::string DepartureHours;
    std::string DepartureMinutes;
    std::string ArrivalHours;
    std::string ArrivalMinutes;
    std::string TimeZoneChange = "0"; // both times are UTC
    std::string Fuel;                 // US gallons used, OUT to IN
    std::string Altitude;             // highest, feet, to the nearest hundred
    std::optional<std::string> Speed; // typical true airspeed in the cruise, knots
    std::optional<std::string> Departure;
    std::optional<std::string> Destination;
};

// The landing as it was at its first touch; bounces after it belong to it and are counted.
struct LandingFigures {
    bool Recorded = false;
    double VerticalSpeedFpm = 0;     // sinking below zero
    std::optional<double> PeakLoadG; // the highest normal load around the touch; none when not published
    double PitchDeg = 0;
    double BankDeg = 0;
    double GroundSpeedKt = 0;
    int Bounces = 0;
    std::int64_t LoadUntilSim = 0; // the touch's load is watched until then
};

// The flight recorder: pure logic over samples in the order they came. It never trusts one sample
// alone where a wrong phase would cost the pilot: a liftoff shorter than a bounce is not a new leg,
// and a landing counts once the aircraft has slowed to taxi speed or stayed down long enough.
class FlightRecorder {
public:
    struct Flight {
        FlightPhase Phase = FlightPhase::Parked;
        PhaseTime Out, Off, On, In;
        PhaseTime Touchdown;             // first touch of the landing in progress
        std::int64_t LastGroundSim = 0;  // while landing: when the wheels last touched
        std::int64_t GroundSinceSim = 0; // while landing: when the current ground contact began
        double FuelAtOut = 0;
        double FuelAtIn = 0;
        double HighestAltitudeFt = 0;
        std::string DepartureAirport;
        std::string DestinationAirport;
        int TouchAndGoes = 0;
        int Jumps = 0;
        LandingFigures Landing;
        FlightTrack Track; // from OUT to IN
        // Seconds flown level, by thousand-foot band and by whole knots of true airspeed.
        std::map<int, std::map<int, double>> LevelSeconds;
    };

    // Takes one sample; returns true when it moved the flight to another phase.
    bool Take(const SimSample& sample);

    const Flight& Current() const { return m_flight; }
    FlightPhase Phase() const { return m_flight.Phase; }

    // True after a sample changed what the journal holds (phases, highest altitude, cruise figures).
    bool ChangedSinceSaved() const { return m_changed; }
    void MarkSaved() { m_changed = false; }

    // What the form takes; only for a complete flight.
    std::optional<FlightFormFill> FormFill() const;

    // The typical true airspeed in the cruise: the median of the band flown level the longest.
    std::optional<int> CruiseSpeedKt() const;

    // The journal's lines, and a recorder that continues from them. Lines that do not make a
    // journal give a recorder with no flight under way.
    std::vector<std::string> JournalLines() const;
    static FlightRecorder FromJournal(const std::vector<std::string>& lines);

private:
    void StartFlight(const SimSample& sample);
    void Abandon();
    bool IsJump(const SimSample& sample) const;
    void AddLevelTime(const SimSample& sample);
    void Touch(const SimSample& sample);
    void WatchLoad(const SimSample& sample);

    Flight m_flight;
    std::optional<SimSample> m_previous; // the last sample taken while running, for jumps and climb
    bool m_changed = false;
};

// Thresholds of the recorder, named so the tests can speak of them.
inline constexpr double kMovingKt = 3;          // faster than this on the ground is movement (OUT)
inline constexpr double kStoppedKt = 1;         // slower than this is stopped (IN)
inline constexpr double kTaxiSpeedKt = 40;      // a landing slowed below this stays down
inline constexpr int kBounceSeconds = 10;       // airborne this long after a touch makes a touch-and-go
inline constexpr int kStayDownSeconds = 60;     // on the ground this long makes a landing
inline constexpr double kLevelFpm = 300;        // climbing or sinking slower than this is level flight
inline constexpr double kJumpNm = 2;            // a move this far ...
inline constexpr double kJumpKt = 1500;         // ... faster than this is a jump, not flight
inline constexpr int kTouchLookBackSeconds = 2; // a sample this close before the touch shows its sink
inline constexpr int kLoadWindowSeconds = 3;    // the touch's load is the peak within this after it

// Seconds between OFF and ON, and between OUT and IN, by the computer's clock as the form takes them;
// none until both moments are known.
std::optional<std::int64_t> AirSeconds(const FlightRecorder::Flight& flight);
std::optional<std::int64_t> BlockSeconds(const FlightRecorder::Flight& flight);

// "1:47": hours and minutes of a duration in seconds, rounded to the nearest minute.
std::string HoursMinutesText(std::int64_t seconds);

// The report window's one line about a flight that is in: "Landed −142 fpm, 1.18 g, 1 bounce; air
// 1:47, block 2:05". Empty before IN.
std::string LandingLine(const FlightRecorder::Flight& flight);

} // namespace pimalorvesta
