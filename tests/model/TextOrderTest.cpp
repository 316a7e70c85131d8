#include "model/description/TextOrder.h"

#include <gtest/gtest.h>

using namespace dozuv;

TEST(TextOrder, ScalarValueOrderAfterComposition) {
    struct Case {
        const char* a;
        const char* b;
        int sign; // of compareText(a, b)
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abd", -1},
        {"Z", "a", -1},
        {"a", "ab", -1},
        {"10", "2", -1},              // numbers inside texts compare as text
        {"\xC3\xA9", "e\xCC\x81", 0}, // composed é and e + combining acute
        {"e\xCC\x81", "f", 1},        // é (U+00E9) after f, though e < f bytewise
        {"caf\xC3\xA9", "cafe\xCC\x81s", -1},
        {"\xC3\xA9", "\xE2\x88\x80", -1},        // U+00E9 before U+2200
        {"\xF0\x9F\x98\x80", "\xEF\xBF\xBD", 1}, // U+1F600 after U+FFFD
        {"a\xFF", "a", 1},                       // not UTF-8: compared as bytes
        // Long texts are scanned for non-ASCII bytes by words: one in a whole word, one after.
        {"http://x.org/#e\xCC\x81-and-more", "http://x.org/#f-and-more", 1},
        {"http://x.org/#abe\xCC\x81", "http://x.org/#abf", 1},
    };
    for (const Case& c : cases) {
        int result = compareText(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
        int reverse = compareText(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " / " << c.a;
        EXPECT_EQ(textLess(c.a, c.b), c.sign < 0);
    }
}
