/*
 * Pins down the strict reading of ASCII digits. ParseDigits turns a whole text into a number or
 * gives nothing at all, bounded by a count of digits rather than by a value. The helpers answer
 * narrower questions: whether a character is a digit, whether a text is nothing but digits, and
 * how long the run of digits at its start is. None of them skips blanks or accepts a sign.
 */
#include "common/Digits.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace pimalorvesta {
namespace {

struct DigitsCase {
    // A std::string, so that a case can hold a zero byte. That case gives its length, 3, and
    // splits its literal, because "\02" in one piece would be read as a single octal escape.
    std::string text;
    std::size_t mostDigits;
    std::optional<std::int64_t> value;
};

TEST(ParseDigitsTest, TakesBareAsciiDigitsUpToTheirCount) {
    const DigitsCase cases[] = {
        {"0", 4, 0},
        {"42", 4, 42},
        {"0042", 4, 42}, // leading zeros count as digits
        {"00042", 4, std::nullopt},
        {"9999", 4, 9999},
        {"65535", 5, 65535},
        {"123456", 6, 123456},
        {"1234567", 6, std::nullopt},
        {"999999999", 9, 999999999},
        {"1000000000", 9, std::nullopt},
        {"999999999999999999", 18, 999999999999999999},
        // never more than 18 digits, which always fit: no overflow, whatever the caller asks
        {"9999999999999999999", 19, std::nullopt},
        {"99999999999999999999999", 200, std::nullopt},
        // nothing but digits: no blank, sign, point, line end or digit of another script
        {"", 4, std::nullopt},
        {" 42", 4, std::nullopt},
        {"42 ", 4, std::nullopt},
        {"\t42", 4, std::nullopt},
        {"+42", 4, std::nullopt},
        {"-42", 4, std::nullopt},
        {"4.2", 4, std::nullopt},
        {"4,2", 4, std::nullopt},
        {"42\r", 4, std::nullopt},
        {"42\n", 4, std::nullopt},
        {"0x2A", 4, std::nullopt},
        {"\xD9\xA3", 4, std::nullopt},     // ARABIC-INDIC DIGIT THREE
        {"\xEF\xBC\x93", 4, std::nullopt}, // FULLWIDTH DIGIT THREE
        {std::string("4\0"
                     "2",
                     3),
         4, std::nullopt},
    };
    // The limit counts characters, not value: "0042" fits in 4 and gives 42, while "00042" has
    // five and is refused, though it means the same number.
    for (const DigitsCase& c : cases)
        EXPECT_EQ(ParseDigits(c.text, c.mostDigits), c.value) << "[" << c.text << "] up to " << c.mostDigits;
}

TEST(ParseDigitsTest, TakesEighteenDigitsWhenNotTold) {
    EXPECT_EQ(ParseDigits("123456789012345678"), std::optional<std::int64_t>(123456789012345678));
    // Nineteen digits are refused, although this number would fit in 64 bits: the rule is the
    // count, which needs no overflow check.
    EXPECT_EQ(ParseDigits("1234567890123456789"), std::nullopt);
}

TEST(DigitsTest, TellsDigitsAndCountsTheLeadingRun) {
    // The loop ends once c reaches 127, the largest value of a signed char, so the counter cannot
    // overflow.
    for (char c = 0; c < 127; ++c)
        EXPECT_EQ(IsAsciiDigit(c), c >= '0' && c <= '9') << int(c);
    // Where char is signed this is a negative value, which a careless table lookup or a call to
    // isdigit would mishandle.
    EXPECT_FALSE(IsAsciiDigit('\xB2')); // SUPERSCRIPT TWO in Windows-1252

    EXPECT_TRUE(IsAsciiDigits("0"));
    EXPECT_TRUE(IsAsciiDigits("00123456789012345678901234567890")); // no length limit here
    EXPECT_FALSE(IsAsciiDigits(""));
    EXPECT_FALSE(IsAsciiDigits("12a"));
    EXPECT_FALSE(IsAsciiDigits(" 1"));

    // Counting stops at the first other character, so "12: text" gives 2, and a leading blank
    // gives 0.
    struct RunCase {
        std::string text;
        std::size_t count;
    };
    const RunCase runs[] = {{"", 0}, {"Remark", 0}, {"7", 1}, {"12: text", 2}, {"007x", 3}, {" 1", 0}};
    for (const RunCase& r : runs)
        EXPECT_EQ(LeadingDigitCount(r.text), r.count) << "[" << r.text << "]";
}

} // namespace
} // namespace pimalorvesta
