#pragma once

#include "sim/FlightRecorder.h"
#include "sim/SimSample.h"

#include <functional>
#include <vector>

namespace pimalorvesta::testing {

// Records samples as a simulator would send them: the aircraft's state is set, then held for a
// while, one sample every few seconds; both clocks run, the aircraft moves north at its ground speed
// and climbs or sinks at its vertical speed, and running engines burn fuel.
class FlightTape {
public:
    FlightTape(std::int64_t computerUtc, std::int64_t simUtc) {
        state.ComputerUtc = computerUtc;
        state.SimUtc = simUtc;
        state.LatitudeDeg = 37.6;
        state.LongitudeDeg = -122.4;
        state.FuelGallons = 5000;
        state.NearestAirport = "KSFO";
        state.NormalLoadG = 1.0;
    }

    SimSample state;
    double ClimbFpm = 0;
    double BurnGallonsPerSecond = 0.5;
    int SimSecondsPerSecond = 1; // the simulator's time acceleration

    // Holds the state for seconds of the computer's clock, a sample every step seconds.
    FlightTape& Hold(int seconds, int step = 1) {
        for (int passed = 0; passed < seconds; passed += step) {
            const int simStep = step * SimSecondsPerSecond;
            state.ComputerUtc += step;
            if (!state.Paused) {
                state.SimUtc += simStep;
                state.LatitudeDeg += state.GroundSpeedKt * simStep / 3600.0 / 60.0;
                state.AltitudeFt += ClimbFpm * simStep / 60.0;
                if (state.EnginesRunning)
                    state.FuelGallons -= BurnGallonsPerSecond * simStep;
            }
            samples.push_back(state);
        }
        return *this;
    }

    FlightTape& Set(const std::function<void(SimSample&)>& change) {
        change(state);
        return *this;
    }

    // The usual states of a flight.
    FlightTape& Parked() {
        return Set([](SimSample& s) {
            s.OnGround = true;
            s.EnginesRunning = false;
            s.GroundSpeedKt = 0;
            s.TrueAirspeedKt = 0;
        });
    }
    FlightTape& Taxi(double knots = 15) {
        ClimbFpm = 0;
        return Set([knots](SimSample& s) {
            s.VerticalSpeedFpm = 0;
            s.OnGround = true;
            s.EnginesRunning = true;
            s.GroundSpeedKt = knots;
            s.TrueAirspeedKt = knots;
        });
    }
    FlightTape& Fly(double knots, double climbFpm) {
        ClimbFpm = climbFpm;
        return Set([knots, climbFpm](SimSample& s) {
            s.VerticalSpeedFpm = climbFpm;
            s.OnGround = false;
            s.EnginesRunning = true;
            s.GroundSpeedKt = knots;
            s.TrueAirspeedKt = knots;
        });
    }

    std::vector<SimSample> samples;
};

// Gate to gate: engines started on the stand, taxi, climb to 36,000 ft, an hour's cruise at 450 kt,
// descent, landing, taxi in, engines off.

struct OutAndOff {
    std::int64_t Out; // computer times
    std::int64_t Off;
};

// OUT comes 95 s after the tape's start, OFF 425 s after it.
inline OutAndOff FlyOut(FlightTape& tape) {
    tape.Parked().Hold(30);
    tape.Set([](SimSample& s) { s.EnginesRunning = true; }).Hold(60);
    const std::int64_t out = tape.state.ComputerUtc + 5;
    tape.Taxi().Hold(300, 5);
    tape.Taxi(140).Hold(30);
    tape.state.NearestAirport.clear();
    return {out, tape.state.ComputerUtc + 5};
}

inline void FlyClimbAndCruise(FlightTape& tape) {
    tape.Fly(280, 1800).Hold(1200, 5);
    tape.state.AltitudeFt = 36000;
    tape.Fly(450, 0).Hold(3600, 5);
}

inline void FlyDescentAndLanding(FlightTape& tape) {
    tape.Fly(300, -1400).Hold(1500, 5);
    tape.state.AltitudeFt = 13;
    tape.Fly(130, 0).Set([](SimSample& s) { s.OnGround = true; }).Hold(20);
    tape.Taxi(30).Hold(10);
    tape.state.NearestAirport = "KLAX";
    tape.Taxi().Hold(300, 5);
    tape.Set([](SimSample& s) { s.GroundSpeedKt = 0; }).Hold(30);
    tape.Parked().Hold(30);
}

inline FlightRecorder Replay(const std::vector<SimSample>& samples, FlightRecorder recorder = {}) {
    for (const SimSample& sample : samples)
        recorder.Take(sample);
    return recorder;
}

} // namespace pimalorvesta::testing
