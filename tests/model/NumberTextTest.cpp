/*
 * Checks the conversion of a double to text with a limited number of fraction digits. Rounding
 * works on the exact binary value, and the decimal point and digit grouping come from the global
 * C++ locale, which the second test swaps and restores for each case.
 */
#include "model/description/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

using namespace dozuv;

TEST(NumberText, DefaultLocale) {
    struct Case {
        double value;
        int maxFractionDigits;
        const char* text;
    };
    // The limit is a maximum: trailing zeros go, but one fraction digit stays, so 2.0 prints as
    // 2.0. With a limit of 0 or less the point goes too. A negative zero keeps its sign.
    const Case cases[] = {
        {2.0, 3, "2.0"},
        {0.125, 2, "0.12"}, // a tie: half to even
        {0.375, 2, "0.38"},
        {0.135, 2, "0.14"}, // 0.135 is slightly above the tie in binary
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {2.0, 0, "2"},
        {2.0, -4, "2"},
        {1234.5678, 2, "1234.57"},
        {0.1, 3, "0.1"},
        {0.1, 20, "0.10000000000000000555"},
        {-1.25, 1, "-1.2"},
        {-0.0, 2, "-0.0"},
        {0.04, 1, "0.0"},
        {1e21, 1, "1000000000000000000000.0"},
        {5e-324, 3, "0.0"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
        {std::numeric_limits<double>::infinity(), 2, "\xE2\x88\x9E"},
        {-std::numeric_limits<double>::infinity(), 2, "-\xE2\x88\x9E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value, c.maxFractionDigits), c.text)
            << c.value << " " << c.maxFractionDigits;
    }
    // The smallest subnormal, exactly: 1074 fraction digits, the last of them significant.
    std::string smallest = numberText(5e-324, 2000);
    EXPECT_EQ(smallest.size(), 2u + 1074u);
    // The value is about 4.94e-324, so 323 zeros come before the first significant digit.
    EXPECT_EQ(smallest.substr(0, 326), "0." + std::string(323, '0') + "4");
    EXPECT_EQ(smallest.back(), '5');
}

TEST(NumberText, FollowsTheCurrentLocale) {
    struct Punctuation : std::numpunct<char> {
        Punctuation(char point, char separator, std::string grouping)
            : point_(point), separator_(separator), grouping_(std::move(grouping)) {}
        char do_decimal_point() const override { return point_; }
        char do_thousands_sep() const override { return separator_; }
        // Each byte is a group size counted from the right, and the last one repeats: sizes 3 and
        // 2 turn 12345678 into 1,23,45,678.
        std::string do_grouping() const override { return grouping_; }
        char point_, separator_;
        std::string grouping_;
    };
    struct Case {
        char point, separator;
        const char* grouping;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {',', '.', "\3", 1234567.891, "1.234.567,89"},
        {',', '.', "\3", -1234.5, "-1.234,5"},
        {',', '.', "\3", 123.0, "123,0"},
        {'.', ',', "\3\2", 12345678.0, "1,23,45,678.0"},
        {'.', ',', "\1\x7F", 12345.0, "1234,5.0"}, // CHAR_MAX ends the grouping
        {'.', ' ', "", 12345.0, "12345.0"},
    };
    for (const Case& c : cases) {
        std::locale previous = std::locale::global(
            std::locale(std::locale::classic(), new Punctuation(c.point, c.separator, c.grouping)));
        std::string text = numberText(c.value, 2);
        // Restored before the check, so a failure message and the later tests use the normal
        // locale.
        std::locale::global(previous);
        EXPECT_EQ(text, c.text) << c.value;
    }
}
