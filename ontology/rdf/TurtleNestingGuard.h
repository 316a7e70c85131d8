#pragma once

#include <cstddef>
#include <string_view>

namespace dozuv {

/// Blank-node property lists and collections may nest this deep in a Turtle document. The
/// Turtle parser recurses once per level, so a bound keeps hostile input off the stack; real
/// ontologies nest a few dozen levels.
constexpr std::size_t kMaxTurtleNesting = 1024;

/// Follows the text of a Turtle document chunk by chunk, skipping IRIs, strings and
/// comments, and counts how deep `[` and `(` nest. Reports the position of the first bracket
/// that goes deeper than kMaxTurtleNesting.
class TurtleNestingGuard {
public:
    /// Scans the next chunk; false once the limit is exceeded (see line() and column()).
    bool scan(std::string_view chunk);
    /// Where the limit was exceeded (from 1).
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    enum class State : unsigned char {
        Text,
        Escape, // after a backslash in a prefixed name
        Comment,
        Iri,
        Quotes, // `quotes_` quote characters read where a string starts
        ShortString,
        ShortEscape,
        LongString,
        LongEscape,
    };

    bool text(char c);

    State state_ = State::Text;
    char quote_ = '"';
    unsigned quotes_ = 0;
    std::size_t depth_ = 0;
    std::size_t line_ = 1;
    std::size_t column_ = 0;
};

} // namespace dozuv
