#include "model/description/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <locale>
#include <string_view>

namespace dozuv {
namespace {

// Digits after the point that a double can need: its smallest subnormal has 1074. Past that
// every digit is 0 and would be dropped anyway.
constexpr int kMaxFractionDigits = 1074;
// The largest double has 309 integer digits; add a sign and a point.
constexpr std::size_t kMaxFixedLength = 1 + 309 + 1 + kMaxFractionDigits;

// `digits` with `separator` between groups sized by `grouping`, counted from the right as
// numpunct::grouping() describes them: the last size repeats; a size of 0, less, or CHAR_MAX
// ends the grouping.
std::string grouped(std::string_view digits, const std::string& grouping, char separator) {
    std::string out;
    out.reserve(digits.size() * 2);
    std::size_t groupIndex = 0;
    int groupSize = grouping.empty() ? 0 : grouping[0];
    int inGroup = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (groupSize > 0 && groupSize != CHAR_MAX && inGroup == groupSize) {
            out += separator;
            inGroup = 0;
            if (groupIndex + 1 < grouping.size()) groupSize = grouping[++groupIndex];
        }
        out += *it;
        ++inGroup;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

std::string numberText(double value, int maxFractionDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-\u221E" : "\u221E";

    // to_chars rounds the exact binary value, ties to even, and ignores every locale.
    std::array<char, kMaxFixedLength> buffer;
    int digits = std::clamp(maxFractionDigits, 0, kMaxFractionDigits);
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, digits);
    if (error != std::errc()) return {};
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.remove_suffix(1);

    const auto& punctuation = std::use_facet<std::numpunct<char>>(std::locale());
    std::string out = negative ? "-" : "";
    out += grouped(integer, punctuation.grouping(), punctuation.thousands_sep());
    if (!fraction.empty()) {
        out += punctuation.decimal_point();
        out += fraction;
    }
    return out;
}

} // namespace dozuv
