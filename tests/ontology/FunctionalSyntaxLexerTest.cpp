#include "ontology/fss/Lexer.h"

#include "SpreadHash.h"

#include <gtest/gtest.h>

#include <string>

namespace dozuv::fss {
namespace {

using dozuv::testing::spreadHash;

// Names are read several bytes at a time. Against the plain rule (a name is the longest run of
// name bytes; a colon makes it a prefixed name, `_:` a blank node, digits alone an integer),
// names of every length from every byte mix, ending in a terminator or at the end of the text.
TEST(FunctionalSyntaxLexer, NamesEndWhereThePlainRuleEndsThem) {
    const std::string nameBytes[] = {"a", "Z", "q", "7", "0", "_", "-", ".", ":", "%", "\xC3\xA9"};
    const std::string ends[] = {"", " ", ")", "(", "\n", "\"x\"", "/", "=", "<a>", "@", "[", "`",
                                "{", "~", "\x7F", "^^"};
    const auto isNameByte = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.' || c == ':' || c == '%' || c >= 0x80;
    };
    std::uint64_t draw = 1;
    for (std::size_t length = 1; length <= 40; ++length) {
        for (int sample = 0; sample < 60; ++sample) {
            // First byte a letter, a digit, '_' or ':', which start a name.
            std::string name = nameBytes[spreadHash(++draw) % 5];
            if (sample % 7 == 0) name = ":";
            while (name.size() < length)
                name += nameBytes[spreadHash(++draw) % std::size(nameBytes)];
            const std::string& end = ends[spreadHash(++draw) % std::size(ends)];
            const std::string text = name + end;

            std::size_t n = 0;
            while (n < text.size() && isNameByte(static_cast<unsigned char>(text[n])))
                ++n;
            const std::string expected = text.substr(0, n);
            TokenType type = TokenType::Keyword;
            if (expected.find(':') != std::string::npos)
                type = expected.starts_with("_:") ? TokenType::BlankNode : TokenType::PrefixedName;
            else if (expected.find_first_not_of("0123456789") == std::string::npos)
                type = TokenType::Integer;

            Lexer lexer(text);
            const Token token = lexer.next();
            ASSERT_EQ(token.type, type) << text;
            ASSERT_EQ(token.raw, expected) << text;
        }
    }
}

} // namespace
} // namespace dozuv::fss
