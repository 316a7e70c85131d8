/*
 * Checks that logged text is cut into lines, indented by nesting level and handed line by line to
 * the sink, and that times are printed the same way under any locale. A recording sink captures
 * the lines for most tests. The others use the in-memory, standard output and shared loggers, the
 * last of these reached from several threads at once.
 */
#include "model/logging/Logger.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <string>
#include <thread>
#include <vector>

using namespace dozuv;

namespace {

// A sink that keeps each line apart, and logs at any level of nesting.
class LineRecorder : public Logger {
public:
    std::vector<std::string> lines;

    // Recurses once per level, so all the Nested guards are alive when the text is logged and are
    // released on the way back. The level must not be negative, since the recursion ends at 0.
    void logAt(int level, std::string_view text) {
        if (level == 0) return log(text);
        Nested nested(*this);
        logAt(level - 1, text);
    }

protected:
    // Copies the view into an owned string, so the recorded lines do not depend on the caller's
    // buffer.
    void logLine(std::string_view line) override { lines.emplace_back(line); }
};

struct Describes {
    std::string description() const { return "a\nb"; }
};

} // namespace

TEST(Logger, LinePath) {
    struct Case {
        const char* text;
        int level;
        // Repeated once per level: a tab at level 2 puts two tabs before every line of the text.
        const char* indent;
        std::vector<std::string> lines;
    };
    // An empty text is still one line, and a trailing separator opens a further empty one. CR and
    // LF each count alone, so \r\n leaves an empty line between a and b. The last two cases end in
    // the middle of a multi-byte separator and must be kept as text. The literals are split after
    // hex escapes because a following letter such as b would be read as another hex digit.
    const Case cases[] = {
        {"x", 0, "\t", {"x"}},
        {"", 0, "\t", {""}},
        {"", 1, "\t", {"\t"}},
        {"a\nb", 2, "\t", {"\t\ta", "\t\tb"}},
        {"a\n", 1, "\t", {"\ta", "\t"}},
        {"a\r\nb", 0, "\t", {"a", "", "b"}},
        {"a\vb\fc\rd", 0, "\t", {"a", "b", "c", "d"}},
        {"a\xC2\x85"
         "b\xE2\x80\xA8"
         "c\xE2\x80\xA9"
         "d",
         0,
         "\t",
         {"a", "b", "c", "d"}},
        {"\n\n", 0, "\t", {"", "", ""}},
        {"a\nb", 1, "  ", {"  a", "  b"}},
        {"x", 3, "", {"x"}},
        // Not separators: other characters beginning with the same bytes.
        {"a\xC2\xA0"
         "b\xE2\x80\xA7"
         "c\xE2\x80\xAA",
         0,
         "\t",
         {"a\xC2\xA0"
          "b\xE2\x80\xA7"
          "c\xE2\x80\xAA"}},
        {"a\xC2", 0, "\t", {"a\xC2"}},
        {"a\xE2\x80", 0, "\t", {"a\xE2\x80"}},
    };
    for (const Case& c : cases) {
        LineRecorder logger;
        logger.indent = c.indent;
        logger.logAt(c.level, c.text);
        // PrintToString shows control characters as escapes, which keeps a failure message
        // readable.
        EXPECT_EQ(logger.lines, c.lines) << testing::PrintToString(std::string(c.text));
    }
}

TEST(Logger, LogsTextFormsAndLeavesTheLevelAsItWas) {
    LineRecorder logger;
    EXPECT_EQ(logger.indent, "\t");
    logger.logAt(1, "");
    // Logged after the nested call, yet without a tab: leaving the nesting has restored level 0.
    logger.log(Describes{});
    logger.log(std::string("s"));
    logger.log("c");
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"\t", "a", "b", "s", "c"}));
}

TEST(Logger, FormatHasTwoDecimalsInAnyLocale) {
    struct Case {
        double value;
        // Null means that only the length is checked.
        const char* text;
    };
    const Case cases[] = {
        {2, "2.00"},
        {0.5, "0.50"},
        {1234.567, "1234.57"},
        {1e6, "1000000.00"},
        {2.0 / 3.0, "0.67"},
        {-1.5, "-1.50"},
        {0.125, "0.12"},
        {0.375, "0.38"},
        {0.005, "0.01"},                                // 0.005 is above the tie
        {-std::numeric_limits<double>::max(), nullptr}, // the longest text there is
    };
    // An application may switch both the C and the C++ locale to one with a decimal comma and
    // grouping; the format must not follow.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // Groups of three digits, so 1234.567 would come out as 1.234,57 if the facet were
        // consulted.
        std::string do_grouping() const override { return "\3"; }
    };
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the C++ locale below is not
    // The locale takes ownership of the facet, so there is no matching delete.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    for (const Case& c : cases) {
        std::string text = Logger::format(c.value);
        // A minus sign, 309 integer digits, then the point and two decimals.
        if (c.text != nullptr)
            EXPECT_EQ(text, c.text) << c.value;
        else
            EXPECT_EQ(text.size(), 1u + 309u + 3u);
    }
    LineRecorder logger;
    logger.logMillis(0, 1'500'000);
    // The C++ locale goes back first, because setting a named one globally also sets the C locale;
    // the saved C locale then has the last word.
    std::locale::global(previous);
    std::setlocale(LC_ALL, previousC.c_str());
    EXPECT_EQ(logger.lines, std::vector<std::string>{"Elapsed time: 1.50 ms"});
}

TEST(Logger, LogMillis) {
    struct Case {
        // Nanoseconds: 1'500'000 prints as 1.50 ms.
        std::uint64_t start, end;
        // An absent title gives the default wording, while an empty one is used as it is and
        // leaves just the colon.
        std::optional<std::string_view> title;
        const char* text;
    };
    const Case cases[] = {
        {7, 7, "Load", "Load: 0.00 ms"},
        {0, 1'500'000, std::nullopt, "Elapsed time: 1.50 ms"},
        {1'000, 2'345'678'000, "Classify", "Classify: 2345.68 ms"},
        {5, 5, "", ": 0.00 ms"},
        // An end before the start wraps around: 2^64 - 1 ns.
        {1, 0, std::nullopt, "Elapsed time: 18446744073709.55 ms"},
    };
    for (const Case& c : cases) {
        LineRecorder logger;
        logger.logMillis(c.start, c.end, c.title);
        EXPECT_EQ(logger.lines, std::vector<std::string>{c.text}) << c.text;
    }
    std::uint64_t first = Logger::ticks();
    std::uint64_t second = Logger::ticks();
    // Two readings may be equal, so only going backwards fails.
    EXPECT_LE(first, second);
}

TEST(Logger, InMemoryOutput) {
    InMemoryLogger logger;
    // No output differs from empty output: the value is absent until something is logged and again
    // after clear(), whereas logging an empty text gives one newline.
    EXPECT_FALSE(logger.output().has_value());
    logger.log("x");
    EXPECT_EQ(logger.output(), "x\n");
    logger.log("a\nb");
    EXPECT_EQ(logger.output(), "x\na\nb\n");
    logger.clear();
    EXPECT_FALSE(logger.output().has_value());
    logger.log("y");
    EXPECT_EQ(logger.output(), "y\n");
    logger.clear();
    logger.log("");
    EXPECT_EQ(logger.output(), "\n");
}

TEST(Logger, StdOut) {
    StdOutLogger logger;
    // Nothing is nested here, so this indent must not show in the output.
    logger.indent = "  ";
    testing::internal::CaptureStdout();
    logger.log("a\nb \xE2\x88\x80");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb \xE2\x88\x80\n");
}

TEST(Logger, SharedInstancesAreCreatedOnce) {
    // Sized before the threads start, so each one writes its own element without a lock or
    // reallocation.
    std::vector<Logger*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            // The casts give the branches a common pointer type, as the three loggers are of
            // different classes.
            seen[i] = i % 3 == 0   ? static_cast<Logger*>(&Logger::stdOut())
                      : i % 3 == 1 ? static_cast<Logger*>(&Logger::inMemory())
                                   : static_cast<Logger*>(&Logger::file());
        });
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], seen[i % 3]);
    EXPECT_EQ(seen[0], &Logger::stdOut());
    EXPECT_EQ(seen[1], &Logger::inMemory());
    EXPECT_EQ(seen[2], &Logger::file());
    EXPECT_EQ(Logger::file().indent, "\t");
    EXPECT_FALSE(Logger::file().url().has_value());
    Logger::file().log("discarded"); // no file yet: written nowhere, without failing
}
