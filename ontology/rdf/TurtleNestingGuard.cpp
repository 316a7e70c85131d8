/*
 * Runs a small state machine over the characters so that brackets are counted only outside IRIs,
 * strings and comments. scan() updates the position, then lets the current state consume the
 * character; text() handles those outside such tokens and picks the next state. State, quote count
 * and depth persist between calls, so a token may be split across chunks, which must arrive in
 * document order.
 */
#include "TurtleNestingGuard.h"

namespace dozuv {

bool TurtleNestingGuard::text(char c) {
    switch (c) {
    case '[':
    case '(':
        return ++depth_ <= kMaxTurtleNesting;
    case ']':
    case ')':
        // A stray closing bracket leaves the depth at zero, where the unsigned counter would
        // otherwise wrap.
        if (depth_ > 0) --depth_;
        break;
    case '#':
        state_ = State::Comment;
        break;
    case '<':
        state_ = State::Iri;
        break;
    case '\\':
        state_ = State::Escape;
        break;
    case '"':
    case '\'':
        state_ = State::Quotes;
        quote_ = c;
        quotes_ = 1;
        break;
    default:
        break;
    }
    return true;
}

bool TurtleNestingGuard::scan(std::string_view chunk) {
    for (char c : chunk) {
        if (c == '\n') {
            ++line_;
            column_ = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column_; // columns count characters, not UTF-8 continuation bytes
        }
        switch (state_) {
        case State::Text:
            if (!text(c)) return false;
            break;
        case State::Escape:
            state_ = State::Text;
            break;
        case State::Comment:
            if (c == '\n' || c == '\r') state_ = State::Text;
            break;
        case State::Iri:
            if (c == '>') state_ = State::Text;
            break;
        case State::Quotes:
            if (c == quote_) {
                // The third opening quote starts a long string; the counter restarts to count
                // closing quotes.
                if (++quotes_ == 3) {
                    state_ = State::LongString;
                    quotes_ = 0;
                }
            } else if (quotes_ == 2) { // an empty string, then text
                state_ = State::Text;
                // This character already lies outside the string, so in `""]` the bracket still
                // has to be counted.
                if (!text(c)) return false;
            } else {
                state_ = c == '\\' ? State::ShortEscape : State::ShortString;
            }
            break;
        case State::ShortString:
            if (c == '\\') {
                state_ = State::ShortEscape;
            } else if (c == quote_) {
                state_ = State::Text;
            }
            break;
        case State::ShortEscape:
            state_ = State::ShortString;
            break;
        case State::LongString:
            if (c == '\\') {
                state_ = State::LongEscape;
                // An escape interrupts a run of closing quotes.
                quotes_ = 0;
            } else if (c != quote_) {
                quotes_ = 0;
            } else if (++quotes_ == 3) {
                state_ = State::Text;
            }
            break;
        case State::LongEscape:
            state_ = State::LongString;
            break;
        }
    }
    return true;
}

} // namespace dozuv
