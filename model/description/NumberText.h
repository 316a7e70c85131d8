#pragma once

#include <string>

namespace dozuv {

/// `value` as text for people in the process's current C++ locale (`std::locale()`): at
/// least one integer digit, at least one and at most `maxFractionDigits` fraction digits
/// (trailing zeros beyond the first dropped), rounded half to even on the exact binary value.
/// The decimal separator, the digit grouping and its separator come from the locale's
/// `numpunct` facet; the default "C" locale has a full stop and no grouping, so 2.0 with at
/// most 3 digits gives "2.0" and 0.125 with at most 2 gives "0.12". A `maxFractionDigits` of 0
/// or less gives no fraction digits and no separator. Not-a-number gives "NaN", infinities "∞"
/// and "-∞". Unlike `Logger::format`, the result follows the user's locale.
std::string numberText(double value, int maxFractionDigits);

} // namespace dozuv
