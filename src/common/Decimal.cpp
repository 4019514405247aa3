/*
 * Turns text into numbers and back without shared state. ParseDecimal filters the characters and
 * leaves the conversion to a stream, while ParsePlainDecimal adds up the digits itself.
 */
#include "common/Decimal.h"

#include "common/Digits.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace pimalorvesta {

std::optional<double> ParseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    for (const char c : text) {
        const bool allowed = IsAsciiDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!allowed)
            return std::nullopt;
    }
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    // fail() is asked before peek(), because peek() on a stream already at its end sets the fail
    // bit. Text left over refuses the whole, so "12.5.3" gives nothing.
    if (stream.fail() || stream.peek() != std::char_traits<char>::eof() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ParsePlainDecimal(std::string_view text, DecimalSeparator separator) {
    double value = 0;
    double scale = 1;
    bool point = false;
    bool digits = false;
    for (const char c : text) {
        if (IsAsciiDigit(c)) {
            digits = true;
            if (point) {
                scale /= 10;
                // For "4.25" scale is 0.1 and then 0.01, so 4 grows by 0.2 and then by 0.05.
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else if ((c == '.' || (c == ',' && separator == DecimalSeparator::PointOrComma)) && !point) {
            // A second separator fails the test above and ends in the refusal below.
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return value;
}

std::string FixedDecimal(double value, int precision) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(precision);
    stream << std::fixed << value;
    return stream.str();
}

} // namespace pimalorvesta
