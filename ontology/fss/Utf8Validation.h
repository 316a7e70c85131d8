#pragma once

#include <cstddef>

namespace dozuv::fss {

/// Length of the well-formed UTF-8 sequence that starts at `p` (before `end`), or 0 when the
/// bytes there are not one: truncated, overlong, a surrogate or beyond U+10FFFF.
/// `codePoint` receives the decoded scalar value.
inline std::size_t utf8SequenceLength(const char* p, const char* end, char32_t& codePoint) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    std::size_t length;
    char32_t cp;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

} // namespace dozuv::fss
