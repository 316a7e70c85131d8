#pragma once

#include <string_view>

namespace dozuv {

/// The one order in which the library sorts texts: lexicographic by Unicode scalar value after
/// canonical composition (NFC) of both texts; plain byte order for ASCII.
/// Negative, zero or positive as `a` sorts before, with or after `b`.
int compareText(std::string_view a, std::string_view b);

/// True when `a` sorts strictly before `b` in the text order.
inline bool textLess(std::string_view a, std::string_view b) { return compareText(a, b) < 0; }

} // namespace dozuv
