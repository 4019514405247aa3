#include "common/Integer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace pimalorvesta {
namespace {

struct IntegerCase {
    std::string text;
    std::int32_t expected; // with the fallback 77
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '[' << c.text << ']';
}

class IntegerOrDefaultTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerOrDefaultTest, ConvertsOrFallsBack) {
    EXPECT_EQ(IntegerOrDefault(GetParam().text, 77), GetParam().expected)
        << "text: [" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, IntegerOrDefaultTest,
    ::testing::Values(
        // decimal
        IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"007", 7}, IntegerCase{"+42", 42},
        IntegerCase{"-42", -42}, IntegerCase{"   42", 42}, IntegerCase{"  -3", -3},
        IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
        IntegerCase{"0000000000002147483647", 2147483647},
        // decimal out of range or malformed
        IntegerCase{"2147483648", 77}, IntegerCase{"-2147483649", 77},
        IntegerCase{"99999999999999999999", 77}, IntegerCase{"", 77}, IntegerCase{" ", 77},
        IntegerCase{"+", 77}, IntegerCase{"-", 77}, IntegerCase{"42 ", 77}, IntegerCase{"\t42", 77},
        IntegerCase{"4 2", 77}, IntegerCase{"- 4", 77}, IntegerCase{"+-4", 77}, IntegerCase{"abc", 77},
        IntegerCase{"12a", 77}, IntegerCase{"1.5", 77},
        // hexadecimal forms
        IntegerCase{"$2A", 42}, IntegerCase{"$2a", 42}, IntegerCase{"x2A", 42}, IntegerCase{"X2a", 42},
        IntegerCase{"0x2A", 42}, IntegerCase{"0X2A", 42}, IntegerCase{"-$2A", -42}, IntegerCase{" +0x10", 16},
        IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$80000000", INT32_MIN},
        IntegerCase{"$7FFFFFFF", 2147483647}, IntegerCase{"$00000001", 1}, IntegerCase{"-$FFFFFFFF", 1},
        // hexadecimal malformed
        IntegerCase{"$", 77}, IntegerCase{"0x", 77}, IntegerCase{"$100000000", 77}, IntegerCase{"$2G", 77},
        IntegerCase{"$2A ", 77}, IntegerCase{"$ 2A", 77}, IntegerCase{"0x-1", 77}, IntegerCase{"00x1", 77}));

TEST(ParseIntegerTest, TellsAZeroFromNoNumber) {
    EXPECT_EQ(ParseInteger("0"), std::optional<std::int32_t>(0));
    EXPECT_EQ(ParseInteger("zero"), std::nullopt);
}

} // namespace
} // namespace pimalorvesta
