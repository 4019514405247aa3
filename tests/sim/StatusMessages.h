#pragma once

// The simulator status's longest messages, which the report window of each toolkit must show whole.

namespace pimalorvesta::testing {

inline constexpr const char* kLongStatusMessages[] = {
    "nothing answers on 127.0.0.1:5401: is FlightGear running with --telnet=5401?",
    "Port: a number from 1 to 65535, or empty for the simulator's usual port",
    "host flightsim-pc not found",
    "X-Plane not found on the network: is it running?",
    "nothing answers on 127.0.0.1:49000: is X-Plane running there?",
    "FlightGear: block off 10:32, airborne 10:45 UTC",
    "lost: FlightGear closed the connection, trying again; block off 10:32, airborne 10:45 UTC",
    "lost: the FlightGear connection broke, trying again; block off 10:32, airborne 10:45 UTC",
    "lost: no answer from X-Plane for 5 s, trying again; block off 10:32, airborne 10:45 UTC",
    "lost: nothing answers on 127.0.0.1:5401: is FlightGear running with --telnet=5401?",
};

} // namespace pimalorvesta::testing
