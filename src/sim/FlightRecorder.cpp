#include "sim/FlightRecorder.h"

#include "common/Decimal.h"
#include "common/Digits.h"
#include "common/Integer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

namespace pimalorvesta {

namespace {

constexpr const char* kJournalHeader = "Pimalorvesta flight journal 1";
constexpr double kEarthRadiusNm = 3440.065;
constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kMaxLevelEntries = 20000;
// The largest figure (feet, gallons, seconds) the journal reads back. The recorder keeps nothing
// larger, or the flight would be lost at the next start.
constexpr double kMaxJournalFigure = 1e7;

// Whether the sample's figures are ones the journal can keep. The peers' parsers bound the raw values,
// but a bound in metres or kilograms is a larger one in feet or gallons.
bool JournalCanKeep(const SimSample& sample) {
    return std::fabs(sample.AltitudeFt) <= kMaxJournalFigure &&
           std::fabs(sample.FuelGallons) <= kMaxJournalFigure && std::fabs(sample.LatitudeDeg) <= 90 &&
           std::fabs(sample.LongitudeDeg) <= 180 && std::fabs(sample.VerticalSpeedFpm) <= kMaxJournalFigure &&
           std::fabs(sample.PitchDeg) <= 360 && std::fabs(sample.BankDeg) <= 360 &&
           std::fabs(sample.GroundSpeedKt) <= kMaxJournalFigure &&
           (!sample.NormalLoadG || std::fabs(*sample.NormalLoadG) <= kMaxJournalFigure);
}

double DistanceNm(const SimSample& a, const SimSample& b) {
    const double toRadians = kPi / 180;
    const double lat1 = a.LatitudeDeg * toRadians, lat2 = b.LatitudeDeg * toRadians;
    const double dLat = lat2 - lat1;
    const double dLon = (b.LongitudeDeg - a.LongitudeDeg) * toRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusNm * std::asin(std::sqrt(std::min(1.0, h)));
}

PhaseTime TimeOf(const SimSample& sample) {
    return {sample.ComputerUtc, sample.SimUtc};
}

const char* PhaseName(FlightPhase phase) {
    switch (phase) {
    case FlightPhase::Parked:
        return "parked";
    case FlightPhase::TaxiOut:
        return "taxi-out";
    case FlightPhase::Airborne:
        return "airborne";
    case FlightPhase::Landing:
        return "landing";
    case FlightPhase::TaxiIn:
        return "taxi-in";
    case FlightPhase::Complete:
        return "complete";
    }
    return "parked";
}

std::optional<FlightPhase> PhaseFromName(const std::string& name) {
    for (const FlightPhase phase : {FlightPhase::Parked, FlightPhase::TaxiOut, FlightPhase::Airborne,
                                    FlightPhase::Landing, FlightPhase::TaxiIn, FlightPhase::Complete})
        if (name == PhaseName(phase))
            return phase;
    return std::nullopt;
}

std::string Number(double value) {
    return FixedDecimal(value, 3);
}

std::vector<std::string> Words(const std::string& line) {
    // Split at every blank, so "destination " gives an empty second word.
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = line.find(' ', at);
        if (end == std::string::npos) {
            words.push_back(line.substr(at));
            return words;
        }
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
}

std::optional<std::int64_t> WholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    const bool negative = text[0] == '-';
    const std::optional<std::int64_t> value = ParseDigits(std::string_view(text).substr(negative ? 1 : 0));
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

// A figure as the form's fields take it. A fuel used or an altitude below zero (fuel taken on while
// the engines ran, an airfield below sea level) is entered as none; how many digits a field holds is
// the form's business, which the report window applies.
std::string Figure(long long value) {
    return std::to_string(std::max(value, 0LL));
}

} // namespace

bool FlightRecorder::IsJump(const SimSample& sample) const {
    const double distance = DistanceNm(*m_previous, sample);
    if (distance <= kJumpNm)
        return false;
    // Either clock may stand still or run fast; the longer time gives the aircraft the benefit.
    const double simSeconds = std::fabs(static_cast<double>(sample.SimUtc - m_previous->SimUtc));
    const double computerSeconds =
        std::fabs(static_cast<double>(sample.ComputerUtc - m_previous->ComputerUtc));
    const double seconds = std::max({simSeconds, computerSeconds, 1.0});
    return distance / seconds * 3600 > kJumpKt;
}

void FlightRecorder::StartFlight(const SimSample& sample) {
    m_flight = Flight();
    m_flight.Phase = FlightPhase::TaxiOut;
    m_flight.Out = TimeOf(sample);
    m_flight.FuelAtOut = sample.FuelGallons;
    m_flight.DepartureAirport = sample.NearestAirport;
    m_flight.HighestAltitudeFt = sample.AltitudeFt;
}

void FlightRecorder::Abandon() {
    m_flight = Flight();
}

void FlightRecorder::AddLevelTime(const SimSample& sample) {
    if (!m_previous || m_previous->OnGround)
        return;
    const double seconds = static_cast<double>(sample.SimUtc - m_previous->SimUtc);
    // A gap in the samples says nothing about how the aircraft flew meanwhile.
    if (seconds <= 0 || seconds > 120)
        return;
    const double climbFpm = (sample.AltitudeFt - m_previous->AltitudeFt) / seconds * 60;
    if (std::fabs(climbFpm) >= kLevelFpm)
        return;
    const long band = std::lround(sample.AltitudeFt / 1000);
    const long knots = std::lround(sample.TrueAirspeedKt);
    if (band < -2 || band > 100 || knots < 0 || knots > 2000)
        return;
    double& level = m_flight.LevelSeconds[static_cast<int>(band)][static_cast<int>(knots)];
    // Months of level flight in one band: the journal keeps no more.
    level = std::min(level + seconds, kMaxJournalFigure);
}

void FlightRecorder::Touch(const SimSample& sample) {
    LandingFigures landing;
    landing.Recorded = true;
    landing.VerticalSpeedFpm = sample.VerticalSpeedFpm;
    landing.PeakLoadG = sample.NormalLoadG;
    landing.PitchDeg = sample.PitchDeg;
    landing.BankDeg = sample.BankDeg;
    landing.GroundSpeedKt = sample.GroundSpeedKt;
    landing.LoadUntilSim = sample.SimUtc + kLoadWindowSeconds;
    // A simulator reports weight on the wheels once the sink has already been stopped in part: the
    // last sample in the air just before shows the sink the wheels met. One from longer ago (a gap
    // in the samples) shows an earlier part of the approach, not the touch.
    if (m_previous && !m_previous->OnGround && sample.SimUtc - m_previous->SimUtc <= kTouchLookBackSeconds) {
        landing.VerticalSpeedFpm = std::min(landing.VerticalSpeedFpm, m_previous->VerticalSpeedFpm);
        if (m_previous->NormalLoadG && (!landing.PeakLoadG || *m_previous->NormalLoadG > *landing.PeakLoadG))
            landing.PeakLoadG = m_previous->NormalLoadG;
    }
    m_flight.Landing = landing;
}

void FlightRecorder::WatchLoad(const SimSample& sample) {
    LandingFigures& landing = m_flight.Landing;
    if (!landing.Recorded || sample.SimUtc > landing.LoadUntilSim || !sample.NormalLoadG)
        return;
    if (!landing.PeakLoadG || *sample.NormalLoadG > *landing.PeakLoadG) {
        landing.PeakLoadG = sample.NormalLoadG;
        m_changed = true;
    }
}

bool FlightRecorder::Take(const SimSample& sample) {
    // A paused simulator tells nothing: its clock stands and its aircraft does not fly.
    if (sample.Paused)
        return false;
    // Figures no aircraft shows are a peer's junk: taken, they would make a journal that cannot be read.
    if (!JournalCanKeep(sample))
        return false;
    const FlightPhase before = m_flight.Phase;

    if (m_previous && IsJump(sample)) {
        switch (m_flight.Phase) {
        case FlightPhase::TaxiOut:
            // Moved to another stand or runway before take-off: the flight starts again from there.
            Abandon();
            break;
        case FlightPhase::Airborne:
            // Put back on the ground in flight: the pilot restarted the flight.
            if (sample.OnGround) {
                Abandon();
            } else {
                ++m_flight.Jumps;
                m_changed = true;
            }
            break;
        case FlightPhase::Landing:
        case FlightPhase::TaxiIn:
            ++m_flight.Jumps;
            m_changed = true;
            break;
        case FlightPhase::Parked:
        case FlightPhase::Complete:
            break;
        }
        m_previous.reset();
    }

    const PhaseTime now = TimeOf(sample);
    switch (m_flight.Phase) {
    case FlightPhase::Parked:
    case FlightPhase::Complete:
        if (sample.OnGround && sample.EnginesRunning && sample.GroundSpeedKt > kMovingKt)
            StartFlight(sample);
        break;
    case FlightPhase::TaxiOut:
        if (!sample.OnGround) {
            m_flight.Phase = FlightPhase::Airborne;
            m_flight.Off = now;
            m_flight.HighestAltitudeFt = sample.AltitudeFt;
        } else if (!sample.EnginesRunning && sample.GroundSpeedKt < kStoppedKt) {
            // Back on the stand without taking off: no flight to report.
            Abandon();
        }
        break;
    case FlightPhase::Airborne:
        AddLevelTime(sample);
        m_changed = true;
        if (sample.OnGround) {
            m_flight.Phase = FlightPhase::Landing;
            m_flight.Touchdown = now;
            m_flight.LastGroundSim = sample.SimUtc;
            m_flight.GroundSinceSim = sample.SimUtc;
            Touch(sample);
        }
        break;
    case FlightPhase::Landing:
        WatchLoad(sample);
        if (sample.OnGround) {
            if (m_previous && !m_previous->OnGround) {
                m_flight.GroundSinceSim = sample.SimUtc;
                ++m_flight.Landing.Bounces;
                m_changed = true;
            }
            m_flight.LastGroundSim = sample.SimUtc;
            if (sample.GroundSpeedKt < kTaxiSpeedKt || !sample.EnginesRunning ||
                sample.SimUtc - m_flight.GroundSinceSim >= kStayDownSeconds) {
                m_flight.Phase = FlightPhase::TaxiIn;
                m_flight.On = m_flight.Touchdown;
            }
        } else if (sample.SimUtc - m_flight.LastGroundSim >= kBounceSeconds) {
            // Flying on after the touch: a touch-and-go, and the flight goes on; its touch was not
            // the landing.
            ++m_flight.TouchAndGoes;
            m_flight.Phase = FlightPhase::Airborne;
            m_flight.Landing = LandingFigures();
        }
        break;
    case FlightPhase::TaxiIn:
        WatchLoad(sample);
        if (!sample.OnGround) {
            // Took off again after a full-stop landing: the landing was not the last one.
            ++m_flight.TouchAndGoes;
            m_flight.Phase = FlightPhase::Airborne;
            m_flight.On = PhaseTime();
            m_flight.Landing = LandingFigures();
        } else if (!sample.EnginesRunning && sample.GroundSpeedKt < kStoppedKt) {
            m_flight.Phase = FlightPhase::Complete;
            m_flight.In = now;
            m_flight.FuelAtIn = sample.FuelGallons;
            m_flight.DestinationAirport = sample.NearestAirport;
        }
        break;
    }
    if (m_flight.Phase == FlightPhase::Airborne || m_flight.Phase == FlightPhase::Landing) {
        if (sample.AltitudeFt > m_flight.HighestAltitudeFt)
            m_flight.HighestAltitudeFt = sample.AltitudeFt;
    }

    if (m_flight.Phase != FlightPhase::Parked &&
        (m_flight.Phase != FlightPhase::Complete || m_flight.Phase != before)) {
        const bool climbOut = m_flight.Phase == FlightPhase::Airborne && m_flight.TouchAndGoes == 0 &&
                              sample.SimUtc - m_flight.Off.SimUtc < kTakeOffDenseSeconds;
        m_flight.Track.Take(sample, m_flight.Phase != before, climbOut);
    }

    m_previous = sample;
    if (m_flight.Phase != before) {
        m_changed = true;
        return true;
    }
    return false;
}

std::optional<int> FlightRecorder::CruiseSpeedKt() const {
    const std::map<int, double>* longest = nullptr;
    double longestSeconds = 0;
    for (const auto& [band, speeds] : m_flight.LevelSeconds) {
        double seconds = 0;
        for (const auto& entry : speeds)
            seconds += entry.second;
        if (seconds > longestSeconds) {
            longestSeconds = seconds;
            longest = &speeds;
        }
    }
    if (!longest)
        return std::nullopt;
    double passed = 0;
    for (const auto& [knots, seconds] : *longest) {
        passed += seconds;
        if (passed * 2 >= longestSeconds)
            return knots;
    }
    return longest->rbegin()->first;
}

std::optional<FlightFormFill> FlightRecorder::FormFill() const {
    if (m_flight.Phase != FlightPhase::Complete)
        return std::nullopt;
    FlightFormFill fill;
    const std::string out = UtcClockText(m_flight.Out.ComputerUtc);
    const std::string in = UtcClockText(m_flight.In.ComputerUtc);
    fill.DepartureHours = out.substr(0, 2);
    fill.DepartureMinutes = out.substr(3, 2);
    fill.ArrivalHours = in.substr(0, 2);
    fill.ArrivalMinutes = in.substr(3, 2);
    fill.Fuel = Figure(std::lround(m_flight.FuelAtOut - m_flight.FuelAtIn));
    fill.Altitude = Figure(std::lround(m_flight.HighestAltitudeFt / 100) * 100);
    if (const auto speed = CruiseSpeedKt())
        fill.Speed = Figure(*speed);
    if (!m_flight.DepartureAirport.empty())
        fill.Departure = m_flight.DepartureAirport;
    if (!m_flight.DestinationAirport.empty())
        fill.Destination = m_flight.DestinationAirport;
    return fill;
}

std::vector<std::string> FlightRecorder::JournalLines() const {
    const Flight& f = m_flight;
    auto time = [](const char* key, const PhaseTime& t) {
        return std::string(key) + " " + std::to_string(t.ComputerUtc) + " " + std::to_string(t.SimUtc);
    };
    std::vector<std::string> lines = {
        kJournalHeader,
        std::string("phase ") + PhaseName(f.Phase),
        time("out", f.Out),
        time("off", f.Off),
        time("touchdown", f.Touchdown),
        time("on", f.On),
        time("in", f.In),
        "last-ground " + std::to_string(f.LastGroundSim),
        "ground-since " + std::to_string(f.GroundSinceSim),
        "fuel-out " + Number(f.FuelAtOut),
        "fuel-in " + Number(f.FuelAtIn),
        "highest " + Number(f.HighestAltitudeFt),
        "departure " + f.DepartureAirport,
        "destination " + f.DestinationAirport,
        "touch-and-goes " + std::to_string(f.TouchAndGoes),
        "jumps " + std::to_string(f.Jumps),
    };
    if (f.Landing.Recorded) {
        const LandingFigures& l = f.Landing;
        lines.push_back("landing " + Number(l.VerticalSpeedFpm) + " " +
                        (l.PeakLoadG ? Number(*l.PeakLoadG) : std::string("none")) + " " +
                        Number(l.PitchDeg) + " " + Number(l.BankDeg) + " " + Number(l.GroundSpeedKt) + " " +
                        std::to_string(l.Bounces) + " " + std::to_string(l.LoadUntilSim));
    }
    for (const auto& [band, speeds] : f.LevelSeconds)
        for (const auto& [knots, seconds] : speeds)
            lines.push_back("level " + std::to_string(band) + " " + std::to_string(knots) + " " +
                            Number(seconds));
    const std::vector<std::string> track = f.Track.JournalLines();
    lines.insert(lines.end(), track.begin(), track.end());
    return lines;
}

FlightRecorder FlightRecorder::FromJournal(const std::vector<std::string>& lines) {
    FlightRecorder recorder;
    if (lines.empty() || lines[0] != kJournalHeader)
        return recorder;
    Flight f;
    std::size_t levelEntries = 0;
    bool phaseSeen = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> words = Words(lines[i]);
        auto fail = [] { return FlightRecorder(); };
        const std::string& key = words[0];
        if (key == "phase" && words.size() == 2) {
            const auto phase = PhaseFromName(words[1]);
            if (!phase)
                return fail();
            f.Phase = *phase;
            phaseSeen = true;
        } else if ((key == "out" || key == "off" || key == "touchdown" || key == "on" || key == "in") &&
                   words.size() == 3) {
            const auto computer = WholeNumber(words[1]);
            const auto sim = WholeNumber(words[2]);
            if (!computer || !sim)
                return fail();
            PhaseTime& target = key == "out"         ? f.Out
                                : key == "off"       ? f.Off
                                : key == "touchdown" ? f.Touchdown
                                : key == "on"        ? f.On
                                                     : f.In;
            target = {*computer, *sim};
        } else if ((key == "last-ground" || key == "ground-since") && words.size() == 2) {
            const auto sim = WholeNumber(words[1]);
            if (!sim)
                return fail();
            (key == "last-ground" ? f.LastGroundSim : f.GroundSinceSim) = *sim;
        } else if ((key == "fuel-out" || key == "fuel-in" || key == "highest") && words.size() == 2) {
            const auto value = ParseDecimal(words[1]);
            if (!value || std::fabs(*value) > kMaxJournalFigure)
                return fail();
            (key == "fuel-out" ? f.FuelAtOut : key == "fuel-in" ? f.FuelAtIn : f.HighestAltitudeFt) = *value;
        } else if ((key == "departure" || key == "destination") && words.size() == 2) {
            const std::string id = CleanAirportId(words[1]);
            if (id.empty() && !words[1].empty())
                return fail();
            (key == "departure" ? f.DepartureAirport : f.DestinationAirport) = id;
        } else if ((key == "touch-and-goes" || key == "jumps") && words.size() == 2) {
            const auto count = WholeNumber(words[1]);
            if (!count || *count < 0)
                return fail();
            if (*count > 1000000)
                return fail();
            (key == "touch-and-goes" ? f.TouchAndGoes : f.Jumps) = static_cast<int>(*count);
        } else if (key == "landing" && words.size() == 8) {
            LandingFigures l;
            l.Recorded = true;
            double figures[4] = {};
            const std::size_t at[4] = {1, 3, 4, 5};
            for (std::size_t k = 0; k < 4; ++k) {
                const auto value = ParseDecimal(words[at[k]]);
                if (!value || std::fabs(*value) > kMaxJournalFigure)
                    return fail();
                figures[k] = *value;
            }
            l.VerticalSpeedFpm = figures[0];
            l.PitchDeg = figures[1];
            l.BankDeg = figures[2];
            l.GroundSpeedKt = figures[3];
            if (words[2] != "none") {
                const auto load = ParseDecimal(words[2]);
                if (!load || std::fabs(*load) > kMaxJournalFigure)
                    return fail();
                l.PeakLoadG = *load;
            }
            const auto bounces = WholeNumber(words[6]);
            const auto until = WholeNumber(words[7]);
            if (!bounces || *bounces < 0 || *bounces > 1000000 || !until)
                return fail();
            l.Bounces = static_cast<int>(*bounces);
            l.LoadUntilSim = *until;
            f.Landing = l;
        } else if (key == "point" || key == "track-step") {
            if (!f.Track.TakeJournalLine(words))
                return fail();
        } else if (key == "level" && words.size() == 4 && ++levelEntries <= kMaxLevelEntries) {
            const auto band = ParseInteger(words[1]);
            const auto knots = ParseInteger(words[2]);
            const auto seconds = ParseDecimal(words[3]);
            if (!band || !knots || !seconds || *band < -2 || *band > 100 || *knots < 0 || *knots > 2000 ||
                *seconds < 0 || *seconds > kMaxJournalFigure)
                return fail();
            f.LevelSeconds[*band][*knots] += *seconds;
        } else {
            return fail();
        }
    }
    if (!phaseSeen)
        return recorder;
    recorder.m_flight = f;
    return recorder;
}

std::optional<std::int64_t> AirSeconds(const FlightRecorder::Flight& flight) {
    if (flight.Off.ComputerUtc == 0 || flight.On.ComputerUtc == 0)
        return std::nullopt;
    return std::max<std::int64_t>(flight.On.ComputerUtc - flight.Off.ComputerUtc, 0);
}

std::optional<std::int64_t> BlockSeconds(const FlightRecorder::Flight& flight) {
    if (flight.Phase != FlightPhase::Complete)
        return std::nullopt;
    return std::max<std::int64_t>(flight.In.ComputerUtc - flight.Out.ComputerUtc, 0);
}

std::string HoursMinutesText(std::int64_t seconds) {
    const std::int64_t minutes = (std::max<std::int64_t>(seconds, 0) + 30) / 60;
    const std::string mm = std::to_string(minutes % 60);
    return std::to_string(minutes / 60) + ":" + (mm.size() < 2 ? "0" : "") + mm;
}

std::string LandingLine(const FlightRecorder::Flight& flight) {
    if (flight.Phase != FlightPhase::Complete)
        return {};
    std::string line;
    const LandingFigures& l = flight.Landing;
    if (l.Recorded) {
        const long fpm = std::lround(l.VerticalSpeedFpm);
        // The minus sign, not the hyphen, as a printed figure has it.
        line = "Landed " + (fpm < 0 ? "\xE2\x88\x92" + std::to_string(-fpm) : std::to_string(fpm)) + " fpm";
        if (l.PeakLoadG) {
            char load[32];
            std::snprintf(load, sizeof load, "%.2f", *l.PeakLoadG);
            line += ", " + std::string(load) + " g";
        }
        line += ", " + std::to_string(l.Bounces) + (l.Bounces == 1 ? " bounce" : " bounces") + "; ";
    }
    const auto air = AirSeconds(flight);
    const auto block = BlockSeconds(flight);
    if (air)
        line += "air " + HoursMinutesText(*air) + ", ";
    line += "block " + HoursMinutesText(block.value_or(0));
    return line;
}

} // namespace pimalorvesta
