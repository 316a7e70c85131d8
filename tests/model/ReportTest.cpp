/*
 * Checks the exact text that descriptions, items and matchmaking results produce when logged. Most
 * tests pass a value through report, which logs it into a fresh Recorder at a chosen nesting level
 * and returns the collected text for comparison with what lines builds. The last test uses the
 * process-wide in-memory logger instead and has to clear it around its own output.
 */
#include "DescriptionBuilder.h"

#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/matchmaking/Contraction.h"
#include "model/logging/Logger.h"

#include <gtest/gtest.h>

using namespace dozuv;
using namespace dozuv::tests;

namespace {

// Collects the output like the in-memory logger, and reports at any level of nesting.
class Recorder : public Logger {
public:
    std::string output;

    // Opens one Nested guard per level by recursion and logs at the innermost. The guards live
    // until the inner call returns, so level 2 puts two tabs before each line, and the nesting
    // unwinds afterwards.
    template <class Value> void logAt(int level, const Value& value) {
        if (level == 0) return log(value);
        Nested nested(*this);
        logAt(level - 1, value);
    }

protected:
    // The line arrives with its indentation already in place; only the line break is added here.
    void logLine(std::string_view line) override {
        output += line;
        output += '\n';
    }
};

// The closing "end" exposes a value that leaves the nesting changed: at level 2 it must come out
// as "\t\tend", with no tab more or less.
template <class Value> std::string report(const Value& value, int level = 0) {
    Recorder recorder;
    recorder.logAt(level, value);
    recorder.logAt(level, "end"); // the level is as it was
    return recorder.output;
}

// Ends every line with a break, the last one too, to match what Recorder collects.
std::string lines(std::initializer_list<std::string> list) {
    std::string text;
    for (const std::string& line : list)
        text += line + "\n";
    return text;
}

const std::string ns(kNamespace);

} // namespace

TEST(Report, DescriptionWorkedLayout) {
    // Written out in full, without the helpers, as the reference layout. All four headings appear
    // even when nothing follows them, and a filler is a whole description nested one level below
    // its "Filler:" line.
    const char* expected = "Atomic concepts:\n"
                           "\thttp://example.org/t#A\n"
                           "\thttp://example.org/t#C (negated)\n"
                           "GT restrictions:\n"
                           "\thttp://example.org/t#P Cardinality: 2\n"
                           "LT restrictions:\n"
                           "UV restrictions:\n"
                           "\thttp://example.org/t#S\n"
                           "\tFiller:\n"
                           "\t\tAtomic concepts:\n"
                           "\t\t\thttp://example.org/t#B\n"
                           "\t\tGT restrictions:\n"
                           "\t\tLT restrictions:\n"
                           "\t\tUV restrictions:\n"
                           "end\n";
    EXPECT_EQ(report(describe("A ∧ ¬C ∧ ≥2P ∧ ∀S.B")), expected);
}

TEST(Report, Descriptions) {
    struct Case {
        const char* description;
        int level;
        std::string text;
    };
    const std::string headings =
        lines({"Atomic concepts:", "GT restrictions:", "LT restrictions:", "UV restrictions:"});
    // In the last case each filler moves its headings two tabs to the right: the outer ones have
    // one tab, those inside S three and those inside U five, with the entries one tab deeper than
    // their heading. The largest cardinality is 2^64 - 1, which would not fit a signed 64-bit
    // number.
    const Case cases[] = {
        {"Thing", 0, headings + "end\n"},
        {"Thing", 2,
         lines({"\t\tAtomic concepts:", "\t\tGT restrictions:", "\t\tLT restrictions:",
                "\t\tUV restrictions:", "\t\tend"})},
        // Sorted by IRI within each kind; negated concepts after the atomic ones.
        {"B ∧ A ∧ ¬D ∧ ¬C", 0,
         lines({"Atomic concepts:", "\t" + ns + "A", "\t" + ns + "B", "\t" + ns + "C (negated)",
                "\t" + ns + "D (negated)",
                "GT restrictions:", "LT restrictions:", "UV restrictions:", "end"})},
        // Equal IRIs keep their list order; cardinalities print as plain numbers.
        {"≥3R ∧ ≥2R ∧ ≥10Q ∧ ≤0R ∧ ≤18446744073709551615P", 0,
         lines({"Atomic concepts:", "GT restrictions:", "\t" + ns + "Q Cardinality: 10",
                "\t" + ns + "R Cardinality: 3", "\t" + ns + "R Cardinality: 2",
                "LT restrictions:", "\t" + ns + "P Cardinality: 18446744073709551615",
                "\t" + ns + "R Cardinality: 0", "UV restrictions:", "end"})},
        {"∀T.Thing ∧ ∀S.∀U.≤1V", 1,
         lines({"\tAtomic concepts:",
                "\tGT restrictions:",
                "\tLT restrictions:",
                "\tUV restrictions:",
                "\t\t" + ns + "S",
                "\t\tFiller:",
                "\t\t\tAtomic concepts:",
                "\t\t\tGT restrictions:",
                "\t\t\tLT restrictions:",
                "\t\t\tUV restrictions:",
                "\t\t\t\t" + ns + "U",
                "\t\t\t\tFiller:",
                "\t\t\t\t\tAtomic concepts:",
                "\t\t\t\t\tGT restrictions:",
                "\t\t\t\t\tLT restrictions:",
                "\t\t\t\t\t\t" + ns + "V Cardinality: 1",
                "\t\t\t\t\tUV restrictions:",
                "\t\t" + ns + "T",
                "\t\tFiller:",
                "\t\t\tAtomic concepts:",
                "\t\t\tGT restrictions:",
                "\t\t\tLT restrictions:",
                "\t\t\tUV restrictions:",
                "\tend"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report(describe(c.description), c.level), c.text) << c.description;
}

TEST(Report, Item) {
    // The item's name prints as its full IRI, and its description sits one level below the
    // "Description:" line.
    ItemPtr x = item("x", "A");
    EXPECT_EQ(
        report(*x, 1),
        lines({"\tName: " + ns + "x", "\tDescription:", "\t\tAtomic concepts:", "\t\t\t" + ns + "A",
               "\t\tGT restrictions:", "\t\tLT restrictions:", "\t\tUV restrictions:", "\tend"}));
}

TEST(Report, MatchmakingResults) {
    // The request wants at least 3 of P and the first offer grants 1, which agrees with a penalty
    // of (3 - 1) / 3 = 0.67. A request measured against itself lacks nothing, so the hypothesis is
    // Thing. Against an empty offer the penalty of 4 matches one for each of A, B, C and D.
    SemanticDescription request = describe("A ∧ ≥3P");
    EXPECT_EQ(report(describe("≥1P ∧ A").abduce(request)),
              lines({"Hypotesis: ≥3P", "Penalty: 0.67", "end"}));
    EXPECT_EQ(report(request.abduce(request)), lines({"Hypotesis: Thing", "Penalty: 0.00", "end"}));
    EXPECT_EQ(report(describe("Thing").abduce(describe("B ∧ A ∧ ∀R.(C ∧ D)"))),
              lines({"Hypotesis: (A ∧ B ∧ ∀R.(C ∧ D))", "Penalty: 4.00", "end"}));

    // Filled in by hand, so only the printing is under test: 1 + 2/3 must be rounded to 1.67, not
    // cut to 1.66.
    Contraction contraction{describe("B ∧ ≥1P"), describe("A ∧ ∀P.A"), 1.0 + 2.0 / 3.0};
    EXPECT_EQ(report(contraction, 1),
              lines({"\tKeep: (B ∧ ≥1P)", "\tGive up: (A ∧ ∀P.A)", "\tPenalty: 1.67", "\tend"}));

    Composition none{{}, describe("B ∧ A")};
    // With no items the label keeps its trailing space.
    EXPECT_EQ(report(none), lines({"Covered: ", "Uncovered: (A ∧ B)", "end"}));
    // Listed by IRI, not in the order chosen.
    Composition two{{item("z", "A"), item("a", "B"), item("m", "C")}, describe("Thing")};
    EXPECT_EQ(report(two),
              lines({"Covered: " + ns + "a, " + ns + "m, " + ns + "z", "Uncovered: Thing", "end"}));
}

TEST(Report, SharedInMemoryLogger) {
    InMemoryLogger& logger = Logger::inMemory();
    // The logger is shared by the whole process, so text left by other code would otherwise end up
    // in the comparison.
    logger.clear();
    // One short of three gives 1/3, printed as 0.33.
    logger.log(describe("A ∧ ≥2P").abduce(describe("A ∧ ≥3P")));
    EXPECT_EQ(logger.output(), "Hypotesis: ≥3P\nPenalty: 0.33\n");
    logger.clear();
}
