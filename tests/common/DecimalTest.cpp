#include "common/Decimal.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <locale>
#include <optional>
#include <string>

namespace pimalorvesta {
namespace {

struct DecimalCase {
    std::string text;
    std::optional<double> value;
};

TEST(ParseDecimalTest, ReadsCNumbersAndNothingElse) {
    const DecimalCase cases[] = {
        {"0", 0.0},
        {"42", 42.0},
        {"-12.5", -12.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e-3", 0.001},
        {"2.5E2", 250.0},
        {"-0", -0.0},
        {"0.1", 0.1}, // the nearest double, as the C library reads it
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1\r", std::nullopt},
        {"4515,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e999", std::nullopt}, // not finite
        {std::string(40, '1'), 1.1111111111111111e39},
        {std::string(41, '1'), std::nullopt},
    };
    for (const DecimalCase& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << "[" << c.text << "]";
}

struct PlainCase {
    std::string text;
    std::optional<double> point;        // with DecimalSeparator::Point
    std::optional<double> pointOrComma; // with DecimalSeparator::PointOrComma
};

TEST(ParsePlainDecimalTest, ReadsDigitsWithOneSeparator) {
    const PlainCase cases[] = {
        {"4515", 4515.0, 4515.0},
        {"4515.5", 4515.5, 4515.5},
        {"4515,5", std::nullopt, 4515.5},
        {".5", 0.5, 0.5},
        {"5.", 5.0, 5.0},
        {",5", std::nullopt, 0.5},
        {"007.25", 7.25, 7.25},
        {"", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"1,2.3", std::nullopt, std::nullopt},
        {"1.2,3", std::nullopt, std::nullopt},
        {"-5", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt},
        {"5\r", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"\xD9\xA3", std::nullopt, std::nullopt},
    };
    for (const PlainCase& c : cases) {
        EXPECT_EQ(ParsePlainDecimal(c.text, DecimalSeparator::Point), c.point) << "[" << c.text << "]";
        EXPECT_EQ(ParsePlainDecimal(c.text, DecimalSeparator::PointOrComma), c.pointOrComma)
            << "[" << c.text << "]";
    }
}

// The digits are summed one by one, as the logbook and the plan reading always did, so a stored fuel
// figure adds up to the same totals as before; the C library would give the nearest double instead.
TEST(ParsePlainDecimalTest, SumsTheDigitsOneByOne) {
    EXPECT_EQ(ParsePlainDecimal("0.3", DecimalSeparator::Point), 3 * 0.1);
    EXPECT_NE(ParsePlainDecimal("0.3", DecimalSeparator::Point), ParseDecimal("0.3"));
    EXPECT_EQ(ParsePlainDecimal("12.34", DecimalSeparator::Point), 12.0 + 3 * 0.1 + 4 * (0.1 / 10));
}

// A desktop whose numbers take a decimal comma, both as the C library's locale and as the C++ global
// one: neither reading may follow it.
class CommaLocaleTest : public ::testing::Test {
protected:
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    void SetUp() override {
        m_cLocale = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "de-DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                m_cComma = true;
                break;
            }
        }
        m_cppLocale = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    }

    void TearDown() override {
        std::locale::global(m_cppLocale);
        std::setlocale(LC_NUMERIC, m_cLocale.c_str());
    }

    bool m_cComma = false;

private:
    std::string m_cLocale;
    std::locale m_cppLocale;
};

TEST_F(CommaLocaleTest, ReadsAPointWhateverTheDesktopSays) {
    // The locales really are in force: a stream of the global locale, and printf where one was found.
    std::ostringstream stream;
    stream << 4515.5;
    ASSERT_EQ(stream.str(), "4.515,5");
    if (m_cComma) {
        char printed[32];
        std::snprintf(printed, sizeof printed, "%.1f", 4515.5);
        ASSERT_STREQ(printed, "4515,5");
        ASSERT_EQ(std::strtod("0,5", nullptr), 0.5);
    } else {
        std::printf("no German locale on this machine: only the C++ global locale takes a comma\n");
    }

    EXPECT_EQ(ParseDecimal("4515.5"), 4515.5);
    EXPECT_EQ(ParseDecimal("-1e-3"), -0.001);
    EXPECT_EQ(ParseDecimal("4515,5"), std::nullopt);
    EXPECT_EQ(ParseDecimal("4.515"), 4.515);
    EXPECT_EQ(ParsePlainDecimal("4515.5", DecimalSeparator::Point), 4515.5);
    EXPECT_EQ(ParsePlainDecimal("4515,5", DecimalSeparator::Point), std::nullopt);
    EXPECT_EQ(ParsePlainDecimal("4515,5", DecimalSeparator::PointOrComma), 4515.5);
    // What the program writes, it must read back: a point, no thousands' separator.
    EXPECT_EQ(FixedDecimal(4515.5, 1), "4515.5");
    EXPECT_EQ(FixedDecimal(-0.0004, 3), "-0.000");
    EXPECT_EQ(FixedDecimal(1234567.25, 2), "1234567.25");
}

TEST(FixedDecimalTest, WritesExactlyThePlacesAsked) {
    const struct {
        double Value;
        int Precision;
        const char* Text;
    } cases[] = {
        {0.0, 1, "0.0"},           {-142.04, 1, "-142.0"},       {1.18, 3, "1.180"},
        {37.6189, 6, "37.618900"}, {-122.375, 6, "-122.375000"}, {99999.26, 1, "99999.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedDecimal(c.Value, c.Precision), c.Text) << c.Value << " to " << c.Precision;
}

} // namespace
} // namespace pimalorvesta
