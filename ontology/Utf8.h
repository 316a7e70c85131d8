/*
 * Converts between UTF-8 bytes and code points, one at a time, keeping no state between calls. The
 * length reported by decoding is at least 1 even for malformed bytes, so a loop that advances by
 * it cannot stall.
 */
#pragma once

#include <cstddef>
#include <string_view>

namespace dozuv {

/// Decodes the UTF-8 sequence starting at `pos`. Malformed input yields U+FFFD, so callers never
/// read past the text.
inline char32_t decodeUtf8At(std::string_view s, std::size_t pos, std::size_t* length = nullptr) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // `pos` must be below `s.size()`, as this byte is read before the length check.
    unsigned char b0 = byte(pos);
    std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte gives n = 0; a sequence cut short by the end of the text fails the
    // second test.
    if (n == 0 || pos + n > s.size()) {
        if (length) *length = 1;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Consumes the lead byte alone, so in C3 41 the 41 is still decoded as a letter.
            if (length) *length = 1;
            return 0xFFFD;
        }
        // For E2 82 AC, `cp` goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (length) *length = n;
    return cp;
}

/// Appends the UTF-8 encoding of `cp` to `out`.
template <class String> void appendUtf8(String& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // For example, 0x1F600 becomes F0 9F 98 80.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace dozuv
