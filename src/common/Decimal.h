#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pimalorvesta {

// Decimal numbers in file and user text, read the same whatever the desktop's locale: the C library's
// and the streams' own conversions follow it, and a German desktop would want "4515,5".

// A number as C writes one ("-12.5", "+3", "1e-3", ".5"), with a point for its decimal separator, read
// in the classic locale: no blank, no "inf" or "nan", at most 40 characters, and finite.
std::optional<double> ParseDecimal(const std::string& text);

enum class DecimalSeparator {
    Point,        // "4515.5"
    PointOrComma, // "4515.5" or "4515,5", as a pilot may type it
};

// Plain digits with at most one separator ("4515", "4515.5", ".5", "5."), no sign, no exponent, no
// blank; nothing without a digit. The digits are summed one by one, so a value reads back exactly as
// it always has in this program's files.
std::optional<double> ParsePlainDecimal(std::string_view text, DecimalSeparator separator);

// A number written with a point and exactly precision places after it ("4515.50"), whatever the
// desktop's locale, as the program's own files hold numbers.
std::string FixedDecimal(double value, int precision);

} // namespace pimalorvesta
