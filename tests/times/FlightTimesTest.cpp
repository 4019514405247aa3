/*
 * Pins down, with tables of inputs and results, how clock texts become an en-route time and how
 * arrow controls turn positions into shown values. A control's position runs against its value, so
 * a step goes through WrapSpinner first and its result through ShownValue; PadTwoDigits then fills
 * clock texts to two characters. AboardPositionForText goes the other way, from a typed count to a
 * position.
 */
#include "times/FlightTimes.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace pimalorvesta {
namespace {

TEST(ComputeEnrouteTest, FromFieldTextsToPaddedHoursAndMinutes) {
    struct Case {
        std::string dh, dm, ah, am, zone;
        std::string hours, minutes;
    };
    // The result is arrival minus departure minus the zone, brought into 00:00 to 23:59. For 23:59
    // to 00:00 with zone 5 that is 0 - 1439 - 300 = -1739 minutes; two days of 1440 make it 1141,
    // which is 19:01.
    const Case cases[] = {
        {"00", "00", "00", "00", "0", "00", "00"},
        {"22", "50", "01", "10", "0", "02", "20"},
        {"10", "00", "12", "00", "2", "00", "00"},
        {"08", "15", "11", "45", "0", "03", "30"},
        {"08", "45", "11", "15", "0", "02", "30"},
        {"12", "00", "12", "00", "-3", "03", "00"},
        {"12", "30", "12", "29", "0", "23", "59"},
        // Hours are reduced into one day instead of adding a day once.
        {"23", "00", "00", "00", "5", "20", "00"},
        {"00", "00", "23", "00", "-5", "04", "00"},
        {"00", "00", "23", "59", "-5", "04", "59"},
        {"23", "59", "00", "00", "5", "19", "01"},
        {"00", "00", "00", "00", "-5", "05", "00"},
        {"00", "00", "04", "00", "5", "23", "00"},
        // A zone text that is no number counts as 5; other texts as 0.
        {"10", "00", "20", "00", "", "05", "00"},
        {"10", "00", "20", "00", "five", "05", "00"},
        {"10", "00", "20", "00", "$3", "07", "00"},
        {"", "", "7", "5", "0", "07", "05"},
        {"ab", "00", "07", "00", "0", "07", "00"},
    };
    for (const Case& c : cases) {
        const EnrouteTime t = ComputeEnroute(c.dh, c.dm, c.ah, c.am, c.zone);
        EXPECT_EQ(t.Hours + ":" + t.Minutes, c.hours + ":" + c.minutes)
            << c.dh << ":" << c.dm << " -> " << c.ah << ":" << c.am << " zone [" << c.zone << "]";
    }
}

TEST(ArrowControlTest, ClockControlsWrapAtBothEnds) {
    struct Case {
        const char* control;
        ArrowControlSpec kind;
        int position;
        int wrapped;
        std::string shown;
    };
    // Shown values fall as positions rise: 23 - position for hours, 59 - position for minutes,
    // -position for the zone and 501 - position for those aboard. Position 459 thus shows 42.
    const Case cases[] = {
        // The up arrow at a shown 23 steps to -1 and comes round to 0; the down arrow at 0 to 23.
        {"hour", kHourControl, -1, 23, "0"},
        {"hour", kHourControl, 24, 0, "23"},
        {"hour", kHourControl, 0, 0, "23"},
        {"hour", kHourControl, 23, 23, "0"},
        {"hour", kHourControl, 11, 11, "12"},
        {"minute", kMinuteControl, -1, 59, "0"},
        {"minute", kMinuteControl, 60, 0, "59"},
        {"minute", kMinuteControl, 0, 0, "59"},
        {"minute", kMinuteControl, 59, 59, "0"},
        {"minute", kMinuteControl, 29, 29, "30"},
        // The other controls stop at their ends.
        {"zone", kTimeZoneControl, -6, -5, "5"},
        {"zone", kTimeZoneControl, 6, 5, "-5"},
        {"zone", kTimeZoneControl, 3, 3, "-3"},
        {"zone", kTimeZoneControl, 0, 0, "0"},
        {"aboard", kAboardControl, 0, 1, "500"},
        {"aboard", kAboardControl, 501, 500, "1"},
        {"aboard", kAboardControl, 459, 459, "42"},
    };
    for (const Case& c : cases) {
        // Wrapping has to come first: at the raw position -1, 23 - position would show an hour of
        // 24.
        const int position = WrapSpinner(c.kind, c.position);
        EXPECT_EQ(position, c.wrapped) << c.control << " at " << c.position;
        EXPECT_EQ(ShownValue(c.kind, position), c.shown) << c.control << " at " << c.position;
    }
}

TEST(ArrowControlTest, StartPositionsGiveTheStartTexts) {
    // The clock controls start at the high end of their positions, since that is the end that
    // shows 0.
    EXPECT_EQ(PadTwoDigits(ShownValue(kHourControl, kHourControl.Start)), "00");
    EXPECT_EQ(PadTwoDigits(ShownValue(kMinuteControl, kMinuteControl.Start)), "00");
    EXPECT_EQ(ShownValue(kTimeZoneControl, kTimeZoneControl.Start), "0");
    EXPECT_EQ(ShownValue(kAboardControl, kAboardControl.Start), "1");
}

TEST(PadTwoDigitsTest, FillsToTwoCharactersOnly) {
    // Length alone decides: zeros go in front up to two characters, so x becomes 0x, while -4 and
    // 123 are long enough and stay whole.
    const std::pair<std::string, std::string> cases[] = {
        {"", "00"}, {"5", "05"}, {"0", "00"}, {"12", "12"}, {"-4", "-4"}, {"123", "123"}, {"x", "0x"},
    };
    for (const auto& [text, padded] : cases)
        EXPECT_EQ(PadTwoDigits(text), padded) << "[" << text << "]";
}

TEST(AboardPositionForTextTest, TypedCountsMoveTheControl) {
    // An accepted count n from 1 to 500 gives position 501 - n. A leading blank or plus sign is
    // allowed and $ marks hexadecimal, so $10 is 16 and gives 485. A trailing blank, a stray
    // letter or a count out of range gives no position.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"1", 500},
        {"500", 1},
        {"42", 459},
        {" 7", 494},
        {"+9", 492},
        {"$10", 485},
        {"0", std::nullopt},
        {"501", std::nullopt},
        {"-3", std::nullopt},
        {"", std::nullopt},
        {"12 ", std::nullopt},
        {"abc", std::nullopt},
        {"4a", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, position] : cases)
        EXPECT_EQ(AboardPositionForText(text), position) << "[" << text << "]";
}

} // namespace
} // namespace pimalorvesta
