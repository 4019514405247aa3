#pragma once

// Its decimal values are read with ParseDecimal.
#include "common/Decimal.h"
#include "sim/SimSample.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pimalorvesta {

// FlightGear's property server (started with --telnet=PORT): after the command "data" it answers
// each "get PATH" line with the bare value on a line of its own, CR LF ended, and with an empty line
// for a property that does not exist. One poll asks for every path of FlightGearPaths() in turn.

// The longest line the server may send; a longer one is junk.
inline constexpr std::size_t kFlightGearMaxLine = 256;

const std::vector<std::string>& FlightGearPaths();

// The bytes that switch the server to data mode, and the bytes of one poll.
std::string FlightGearDataModeCommand();
std::string FlightGearPollCommands();

// Splits a byte stream into lines at LF, dropping the CR before it. A line longer than the limit is
// dropped whole (up to its LF) and counted, so a peer cannot make the buffer grow without end.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t maxLine) : m_maxLine(maxLine) {}

    void Feed(const char* data, std::size_t size);
    std::optional<std::string> Next();
    std::size_t PendingLines() const { return m_lines.size() - m_taken; }
    std::size_t OversizedLines() const { return m_oversized; }
    void Clear();

private:
    std::size_t m_maxLine;
    std::string m_partial;
    bool m_skipping = false;
    std::vector<std::string> m_lines;
    std::size_t m_taken = 0;
    std::size_t m_oversized = 0;
};

// The sample that one poll's replies (one per path, in order) describe; nothing when any reply is not
// what its property can hold. The computer's clock is the caller's.
std::optional<SimSample> ParseFlightGearReplies(const std::vector<std::string>& replies,
                                                std::int64_t computerUtc);

// The speed of sound in knots in air of that temperature (degrees Celsius, above absolute zero).
double SpeedOfSoundKt(double celsius);

// "2026-12-15T13:15:31" as seconds since 1970; nothing for anything else.
std::optional<std::int64_t> ParseIsoUtc(const std::string& text);

} // namespace pimalorvesta
