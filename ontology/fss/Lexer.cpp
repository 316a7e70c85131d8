/*
 * Splits a functional-syntax document into tokens without copying it: raw and text are views into
 * the document, except that an invalid token's text is the error message. Callers use next() and
 * peek(), which share one token of lookahead; scan() skips space and comments, then picks a
 * scanner by the first byte. Each scanner ends in make(), which moves the cursor past the token,
 * or in invalid(), which moves it to the end so that the first fault is also the last. Escapes are
 * found here but not resolved.
 */
#include "Lexer.h"

#include "Utf8Validation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dozuv::fss {
namespace {

// These are bits, so one byte can have several: ':' is both kName and kColon, and a tab is both
// kSpace and kIriBanned.
enum ByteClass : std::uint8_t {
    kOther = 0,
    kSpace = 1,
    kName = 2,      // may occur in a bare name, prefixed name or blank node label
    kIriBanned = 4, // may not occur between '<' and '>'
    kColon = 8,     // ':', which ends the prefix of a prefixed name
};

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 0x20; ++c)
        classes[c] |= kIriBanned;
    for (char c : {' ', '\t', '\r', '\n'})
        classes[static_cast<unsigned char>(c)] |= kSpace;
    for (char c : {' ', '<', '>', '"', '{', '}', '|', '^', '`', '\\'})
        classes[static_cast<unsigned char>(c)] |= kIriBanned;
    classes[0x7F] |= kIriBanned;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] |= kName;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] |= kName;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] |= kName;
    for (char c : {'_', '-', '.', ':', '%'})
        classes[static_cast<unsigned char>(c)] |= kName;
    classes[static_cast<unsigned char>(':')] |= kColon;
    // Bytes of multi-byte UTF-8 sequences all count as name bytes, so scanName takes them without
    // decoding; IRIs and literals do decode them.
    for (int c = 0x80; c < 0x100; ++c)
        classes[c] |= kName;
    return classes;
}

constexpr std::array<std::uint8_t, 256> kByteClasses = makeByteClasses();

inline std::uint8_t classOf(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

/// True when one of the eight bytes at `p` is '"', '\\' or not ASCII.
inline bool hasQuoteBackslashOrHighByte(const char* p) {
    // XOR with a repeated byte turns each match into zero. For a zero byte, 0x00 - 0x01 gives
    // 0xFF, and the masks leave 0x80. A borrow may also mark a 0x01 byte above a real zero, but
    // not without one, so the yes-or-no answer is exact. It does not depend on byte order.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::uint64_t word;
    // memcpy because p need not be aligned; eight bytes must be readable.
    std::memcpy(&word, p, 8);
    auto hasZeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return ((hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '\\'))) |
            (word & kHighs)) != 0;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// The tokens point into the document, which must outlive them and the lexer. begin_ stays at the
// true start, so offsets count the three bytes of a byte-order mark.
Lexer::Lexer(std::string_view document)
    : begin_(document.data()), cursor_(document.data()), end_(document.data() + document.size()) {
    // A byte-order mark is no part of the text.
    if (document.substr(0, 3) == "\xEF\xBB\xBF") cursor_ += 3;
}

Token Lexer::next() {
    if (hasLookahead_) {
        hasLookahead_ = false;
        return lookahead_;
    }
    return scan();
}

// Repeated calls give the same token until next() takes it. The reference is to a member that a
// later peek may overwrite.
const Token& Lexer::peek() {
    if (!hasLookahead_) {
        lookahead_ = scan();
        hasLookahead_ = true;
    }
    return lookahead_;
}

// Takes both extents because text can be narrower than raw: the raw of `<a>` has the brackets, its
// text does not.
Token Lexer::make(TokenType type, const char* start, const char* end, std::string_view text) {
    Token token;
    token.type = type;
    token.offset = static_cast<std::size_t>(start - begin_);
    token.raw = std::string_view(start, static_cast<std::size_t>(end - start));
    token.text = text;
    cursor_ = end;
    return token;
}

Token Lexer::invalid(const char* at, std::string message) {
    // The lexer keeps the message because the token only has a view of it.
    message_ = std::move(message);
    Token token;
    token.type = TokenType::Invalid;
    token.offset = static_cast<std::size_t>(at - begin_);
    token.raw = std::string_view(at, static_cast<std::size_t>(end_ - at)).substr(0, 1);
    token.text = message_;
    // Nothing after a fault is read: every further call ends the document.
    cursor_ = end_;
    return token;
}

Token Lexer::scan() {
    const char* p = cursor_;
    for (;;) {
        while (p < end_ && (classOf(*p) & kSpace))
            ++p;
        // A '#' starts a comment only between tokens; inside '<' and '>' or a literal it is an
        // ordinary character. The newline is left for the space loop.
        if (p < end_ && *p == '#') {
            const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end_ - p));
            p = newline ? static_cast<const char*>(newline) : end_;
            continue;
        }
        break;
    }
    if (p == end_) return make(TokenType::EndOfFile, p, p, {});
    switch (*p) {
    case '(':
        return make(TokenType::OpenParen, p, p + 1, std::string_view(p, 1));
    case ')':
        return make(TokenType::CloseParen, p, p + 1, std::string_view(p, 1));
    case '=':
        return make(TokenType::Equals, p, p + 1, std::string_view(p, 1));
    case '^':
        if (p + 1 < end_ && p[1] == '^')
            return make(TokenType::DoubleCaret, p, p + 2, std::string_view(p, 2));
        return invalid(p, "unexpected '^' (a datatype follows '^^')");
    case '<':
        return scanFullIri(p);
    case '"':
        return scanQuotedString(p);
    case '@':
        return scanLanguageTag(p);
    default:
        break;
    }
    // Names, keywords, numbers, blank nodes and names with an empty prefix such as ":a" all come
    // here, since ':' and '_' are name bytes too.
    if (classOf(*p) & kName) return scanName(p);
    return invalid(p, "unexpected " + describeCharacter(static_cast<unsigned char>(*p)));
}

// A missing '>' is reported at the opening '<', a bad character at its own place. The text
// excludes the brackets.
Token Lexer::scanFullIri(const char* start) {
    const char* q = start + 1;
    for (;;) {
        if (q == end_) return invalid(start, "unterminated IRI: no '>' before the end of the file");
        const char c = *q;
        if (c == '>') break;
        if (static_cast<unsigned char>(c) < 0x80) {
            if (classOf(c) & kIriBanned) {
                // Line ends are banned like other control characters but mean that the IRI was not
                // closed, hence their own message.
                if (c == '\n' || c == '\r')
                    return invalid(start, "unterminated IRI: no '>' before the end of the line");
                return invalid(q, "unexpected " + describeCharacter(static_cast<unsigned char>(c)) +
                                      " in IRI");
            }
            ++q;
            continue;
        }
        char32_t codePoint;
        std::size_t length = utf8SequenceLength(q, end_, codePoint);
        if (length == 0) return invalid(q, "invalid UTF-8 in IRI");
        q += length;
    }
    return make(TokenType::FullIri, start, q + 1,
                std::string_view(start + 1, static_cast<std::size_t>(q - start - 1)));
}

// Finds the closing quote and checks escapes and UTF-8 on the way. Line breaks may occur in a
// literal.
Token Lexer::scanQuotedString(const char* start) {
    const char* q = start + 1;
    bool escapes = false;
    for (;;) {
        // Plain ASCII other than '"' and '\\' needs no look, so skip it eight bytes at a time.
        while (end_ - q >= 8 && !hasQuoteBackslashOrHighByte(q))
            q += 8;
        if (q == end_) return invalid(start, "unterminated literal");
        const char c = *q;
        if (c == '"') break;
        if (c == '\\') {
            if (q + 1 == end_) return invalid(start, "unterminated literal");
            if (q[1] != '"' && q[1] != '\\') {
                std::string shown = quotedForMessage(std::string_view(q, 2));
                return invalid(q, "invalid escape " + shown +
                                      " in literal (only \\\" and \\\\ are allowed)");
            }
            escapes = true;
            // Skipping both bytes keeps an escaped quote from ending the literal.
            q += 2;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80) {
            ++q;
            continue;
        }
        char32_t codePoint;
        std::size_t length = utf8SequenceLength(q, end_, codePoint);
        if (length == 0) return invalid(q, "invalid UTF-8 in literal");
        q += length;
    }
    Token token = make(TokenType::QuotedString, start, q + 1,
                       std::string_view(start + 1, static_cast<std::size_t>(q - start - 1)));
    // The text still has its backslashes: `"a\"b"` gives a\"b. The flag tells the reader that they
    // must be resolved.
    token.hasEscapes = escapes;
    return token;
}

Token Lexer::scanLanguageTag(const char* start) {
    // BCP 47 in the shape SPARQL accepts: letters, then '-'-separated letters and digits.
    const char* q = start + 1;
    while (q < end_ && (isAsciiLetter(*q) || isAsciiDigit(*q) || *q == '-'))
        ++q;
    const char* end = q;
    // Runs on over name bytes that cannot be in a tag, so that "@en_US" is rejected as a whole and
    // shown whole, not split after "@en".
    while (end < end_ && (classOf(*end) & kName))
        ++end;
    std::string_view tag(start + 1, static_cast<std::size_t>(q - start - 1));
    bool valid = end == q && !tag.empty() && isAsciiLetter(tag.front()) && tag.back() != '-';
    for (std::size_t i = 0; valid && i < tag.size(); ++i) {
        if (tag[i] == '-') {
            // i + 1 is in range because a final '-' has already made the tag invalid.
            valid = tag[i + 1] != '-';
        } else if (isAsciiDigit(tag[i])) {
            // Digits need a '-' somewhere before them: "@de-1996" passes, "@e1" does not.
            valid = tag.substr(0, i).find('-') != std::string_view::npos;
        }
    }
    if (!valid)
        return invalid(start, "invalid language tag " +
                                  quotedForMessage(std::string_view(
                                      start, static_cast<std::size_t>(end - start))));
    return make(TokenType::LanguageTag, start, q, tag);
}

// The first ':' decides the kind of token; later ones belong to the local name, as in "a:b:c".
Token Lexer::scanName(const char* start) {
    const char* q = start + 1;
    const char* colon = *start == ':' ? start : nullptr;
    if (colon == nullptr) {
        while (q < end_ && (classOf(*q) & (kName | kColon)) == kName)
            ++q;
        if (q < end_ && *q == ':') colon = q++;
    }
    while (q < end_ && (classOf(*q) & kName))
        ++q;
    // A local name may escape punctuation with a backslash; which characters may follow it is
    // checked when the name is read.
    while (colon != nullptr && q + 1 < end_ && *q == '\\') {
        q += 2;
        while (q < end_ && (classOf(*q) & kName))
            ++q;
    }
    std::string_view raw(start, static_cast<std::size_t>(q - start));
    if (colon == nullptr) {
        // Keywords start with a letter: most names are decided by their first byte.
        const bool digits =
            isAsciiDigit(*start) && std::all_of(raw.begin(), raw.end(), isAsciiDigit);
        // "12" is an Integer but "12ab" a Keyword, which no production will match.
        return make(digits ? TokenType::Integer : TokenType::Keyword, start, q, raw);
    }
    // "_:b1" yields the text "b1"; a prefixed name keeps its prefix and backslashes.
    if (colon == start + 1 && *start == '_')
        return make(TokenType::BlankNode, start, q, raw.substr(2));
    return make(TokenType::PrefixedName, start, q, raw);
}

// Quotes input for an error message, cut after 60 characters counted as code points, not bytes.
// Control characters and malformed bytes appear as \x and two hex digits, so a newline reads \x0A.
std::string quotedForMessage(std::string_view raw) {
    constexpr std::size_t kLongest = 60;
    std::string out = "'";
    const char* p = raw.data();
    const char* end = raw.data() + raw.size();
    std::size_t shown = 0;
    while (p < end) {
        if (shown == kLongest) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(*p);
        char32_t codePoint;
        std::size_t length = c < 0x80 ? 1 : utf8SequenceLength(p, end, codePoint);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (length > 1) {
            out.append(p, length);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            // Malformed UTF-8 has length 0, which would stall the loop.
            length = 1;
        }
        p += length;
        ++shown;
    }
    out += "'";
    return out;
}

std::string describeCharacter(unsigned char c) {
    if (c == ' ') return "space";
    if (c == '\t') return "tab";
    static const char kHex[] = "0123456789ABCDEF";
    if (c < 0x20 || c == 0x7F) {
        // The two hex digits complete the code point: 0x07 becomes U+0007.
        std::string out = "control character U+00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        return out;
    }
    if (c >= 0x80) {
        std::string out = "byte 0x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        return out;
    }
    return std::string("'") + static_cast<char>(c) + "'";
}

} // namespace dozuv::fss
