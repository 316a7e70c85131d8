#include "NameSyntax.h"

#include "Utf8Validation.h"
#include "ontology/OWLIRI.h"

#include <array>
#include <cstdint>

namespace dozuv::fss {
namespace {

// PN_CHARS_U is an NCName start character; PN_CHARS an NCName character other than '.'.
bool isCharsU(char32_t c) {
    return isNCNameStartChar(c);
}
bool isCharsBase(char32_t c) {
    return c != '_' && isNCNameStartChar(c);
}
bool isChars(char32_t c) {
    return c != '.' && isNCNameChar(c);
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLocalEscapable(char c) {
    switch (c) {
    case '_':
    case '~':
    case '.':
    case '-':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '/':
    case '?':
    case '#':
    case '@':
    case '%':
        return true;
    default:
        return false;
    }
}

/// Walks `text` one scalar value at a time; false on malformed UTF-8.
template <class Visit> bool forEachCodePoint(std::string_view text, Visit visit) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        char32_t c;
        std::size_t length = utf8SequenceLength(p, end, c);
        if (length == 0 || !visit(c, p == text.data(), p + length == end)) return false;
        p += length;
    }
    return true;
}

/// Which ASCII characters may stand in a local name as they are: bit 1 first, bit 2 later.
/// Taken from the predicates above, so that the two paths cannot disagree.
struct AsciiLocalNameChars {
    std::array<std::uint8_t, 128> allowed{};
    AsciiLocalNameChars() {
        for (char32_t c = 0; c < 128; ++c) {
            if (c == '\\' || c == '%') continue; // escapes, read apart
            if (c == ':' || isCharsU(c) || (c >= '0' && c <= '9')) allowed[c] |= 1;
            if (c == ':' || isChars(c) || c == '.') allowed[c] |= 2;
        }
    }
};

} // namespace

bool isPrefixName(std::string_view name) {
    return forEachCodePoint(name, [](char32_t c, bool first, bool last) {
        if (first) return isCharsBase(c);
        return last ? isChars(c) : (isChars(c) || c == '.');
    });
}

bool isBlankNodeLabel(std::string_view label) {
    if (label.empty()) return false;
    return forEachCodePoint(label, [](char32_t c, bool first, bool last) {
        if (first) return isCharsU(c) || (c >= '0' && c <= '9');
        return last ? isChars(c) : (isChars(c) || c == '.');
    });
}

bool appendLocalName(std::string_view local, std::string& out) {
    static const AsciiLocalNameChars ascii;
    const char* p = local.data();
    const char* end = p + local.size();
    bool first = true;
    bool lastWasDot = false;
    while (p < end) {
        const char c = *p;
        lastWasDot = false;
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && (ascii.allowed[byte] & (first ? 1 : 2)) != 0) {
            lastWasDot = c == '.';
            out += c;
            ++p;
            first = false;
            continue;
        }
        if (c == '\\') {
            if (p + 1 == end || !isLocalEscapable(p[1])) return false;
            out += p[1];
            p += 2;
        } else if (c == '%') {
            if (end - p < 3 || !isHexDigit(p[1]) || !isHexDigit(p[2])) return false;
            out.append(p, 3);
            p += 3;
        } else {
            char32_t cp;
            std::size_t length = utf8SequenceLength(p, end, cp);
            if (length == 0) return false;
            bool allowed = cp == ':' || (first ? isCharsU(cp) || (cp >= '0' && cp <= '9')
                                               : isChars(cp) || cp == '.');
            if (!allowed) return false;
            lastWasDot = cp == '.';
            out.append(p, length);
            p += length;
        }
        first = false;
    }
    return !lastWasDot;
}

} // namespace dozuv::fss
