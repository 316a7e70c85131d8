#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dozuv::fss {

/// The kinds of token of the Functional-Style Syntax.
enum class TokenType : std::uint8_t {
    EndOfFile,
    OpenParen,
    CloseParen,
    Equals,
    DoubleCaret,  ///< `^^` between a literal's lexical form and its datatype
    FullIri,      ///< `<...>`
    PrefixedName, ///< `pname:local`, `:local`, `pname:`
    BlankNode,    ///< `_:label`
    Keyword,      ///< a bare name: `SubClassOf`, `Class`, `Prefix`, ...
    Integer,      ///< a run of decimal digits
    QuotedString, ///< `"..."`
    LanguageTag,  ///< `@en-GB`
    Invalid,      ///< text that is no token; `text` holds the reason
};

/// One token of a document.
struct Token {
    TokenType type = TokenType::EndOfFile;
    /// A quoted string holds backslash escapes.
    bool hasEscapes = false;
    /// Byte offset of the token in the document (of the fault, for an invalid token).
    std::size_t offset = 0;
    /// The token as written.
    std::string_view raw;
    /// Its content: the IRI between the angle brackets, the characters between the quotes
    /// (escapes not yet removed), the tag after `@`, the label after `_:`, the reason of an
    /// invalid token; for the other kinds the token as written.
    std::string_view text;
};

/// Splits a document held in memory into tokens, skipping white space and `#` comments.
/// Never reads outside the document, whatever its bytes.
class Lexer {
public:
    explicit Lexer(std::string_view document);

    /// The next token; `EndOfFile` at the end, again on every later call.
    Token next();
    /// The token `next()` will return, without taking it.
    const Token& peek();

private:
    Token scan();
    Token scanFullIri(const char* start);
    Token scanQuotedString(const char* start);
    Token scanLanguageTag(const char* start);
    Token scanName(const char* start);
    Token make(TokenType type, const char* start, const char* end, std::string_view text);
    Token invalid(const char* at, std::string message);

    const char* begin_;
    const char* cursor_;
    const char* end_;
    std::string message_;
    Token lookahead_;
    bool hasLookahead_ = false;
};

/// A piece of the document as it appears in a message: in single quotes, shortened when long,
/// with bytes that cannot be shown written as `\xHH`.
std::string quotedForMessage(std::string_view raw);

/// How one ASCII character is named in a message: `'{'`, `a space`, `control character U+0001`.
std::string describeCharacter(unsigned char c);

} // namespace dozuv::fss
