#include "pages/PageMargins.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

#include "base/Arith.h"
#include "pages/PageUnits.h"

namespace qm {

Rect MarginRect(const Rect& page, const PageMargins& margins) {
    const double inch = kPointsPerInch;
    return Rect{SaturateToInt32(double(page.left) + margins.left * inch),
                SaturateToInt32(double(page.top) + margins.top * inch),
                SaturateToInt32(double(page.right) - margins.right * inch),
                SaturateToInt32(double(page.bottom) - margins.bottom * inch)};
}

Rect BorderRect(const Rect& m) {
    return Rect{Low32(int64_t(m.left) + kBorderInset), Low32(int64_t(m.top) + kBorderInset),
                Low32(int64_t(m.right) - kBorderInset), Low32(int64_t(m.bottom) - kBorderInset)};
}

std::string FormatMargin(double inches) {
    // to_chars with a precision writes what printf does in the C locale; the widest double
    // takes 309 digits before the point.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, inches, std::chars_format::fixed, 1);
    if (error != std::errc()) return "0.0";
    return std::string(text, end);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// White space as the C locale's isspace has it.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double ParseMargin(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    // The number is copied without a '+' (from_chars takes none) and its length checked here, so
    // from_chars sees exactly the text that counts.
    std::string number;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (negative) number += '-';
    // The decimal order of the first significant digit, to tell overflow from underflow.
    int64_t order = 0;
    bool significant = false;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        number += text[i];
        if (text[i] != '0') significant = true;
        if (significant) ++order;
    }
    if (i < text.size() && text[i] == '.') {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            number += text[i];
            if (!significant && text[i] != '0') significant = true;
            if (!significant) --order;
        }
    }
    if (digits == 0) return 0.0;
    if (!significant) return negative ? -0.0 : 0.0;
    // An exponent counts only when at least one digit follows the 'e' and its sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool minus = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            minus = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            int64_t exponent = 0;
            number += minus ? "e-" : "e";
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                number += text[j];
                exponent = std::min<int64_t>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
            }
            order += minus ? -exponent : exponent;
        }
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (order > 0) return negative ? -DBL_MAX : DBL_MAX;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc()) return 0.0;
    return value;
}

}  // namespace qm
