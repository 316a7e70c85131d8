/*
 * Runs the `rank` subcommand on the shop fixtures and checks the order in which resources are
 * listed for each request. The first test pins the complete text table, and the second checks the
 * same ranking as JSON and the cut made by --top. The last one covers rejected command lines.
 * Expected values are written out in full, so a change to column widths, key names or the order
 * shows up as a failure.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace dozuv::testing;

TEST(RankCommand, RanksCompatibleResourcesFirstThenByPenaltiesThenByIri) {
    ToolRun run =
        runTool({"rank", toolFixture("shop.ofn"), "--requests", toolFixture("shop-requests.ofn")});
    // An incompatible resource in the ranking is a normal result, so the exit code is still 0.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // want: twoPorts lacks nothing; basic and tower lack the same, so their IRIs decide.
    // laptop: basic and twoPorts both satisfy it; tower must give up being a laptop.
    EXPECT_EQ(run.out,
              "Request http://example.org/shop#want: (Computer ∧ ≥2port)\n"
              "rank  resource                          compatible  contraction  abduction  "
              "explanation\n"
              "   1  http://example.org/shop#twoPorts  yes                   -       0.00  "
              "hypothesis: Thing\n"
              "   2  http://example.org/shop#basic     yes                   -       1.00  "
              "hypothesis: ≥2port\n"
              "   3  http://example.org/shop#tower     yes                   -       1.00  "
              "hypothesis: ≥2port\n"
              "\n"
              "Request http://example.org/shop#laptop: (Computer ∧ Laptop ∧ ¬Desktop)\n"
              "rank  resource                          compatible  contraction  abduction  "
              "explanation\n"
              "   1  http://example.org/shop#basic     yes                   -       0.00  "
              "hypothesis: Thing\n"
              "   2  http://example.org/shop#twoPorts  yes                   -       0.00  "
              "hypothesis: Thing\n"
              "   3  http://example.org/shop#tower     no                 2.00       0.00  "
              "give up: (Laptop ∧ ¬Desktop); hypothesis: Thing\n");
}

// Restricts the run to the laptop request, the one whose ranking holds both compatible and
// incompatible resources.
TEST(RankCommand, JsonHoldsTheSameRanking) {
    const std::string shop = toolFixture("shop.ofn");
    const std::string requests = toolFixture("shop-requests.ofn");
    ToolRun run = runTool({"rank", shop, "--requests", requests, "--request", "laptop", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string shopIri = "http://example.org/shop#";
    // Shared by all three entries. Even tower has an empty hypothesis: once (Laptop ∧ ¬Desktop) is
    // given up, only Computer remains to be satisfied, and tower already is one.
    const nlohmann::json satisfied = {{"hypotesis", "Thing"}, {"penalty", 0.0}};
    // Objects compare by their full set of keys, so basic and twoPorts must have no contraction
    // member at all. That is the JSON counterpart of the "-" in the text table. The order of keys
    // within an object does not matter, but the order of the ranking array does.
    const nlohmann::json expected = {
        {"rankings", nlohmann::json::array(
                         {{{"request", shopIri + "laptop"},
                           {"description", "(Computer ∧ Laptop ∧ ¬Desktop)"},
                           {"ranking", nlohmann::json::array({{{"rank", 1},
                                                               {"resource", shopIri + "basic"},
                                                               {"compatible", true},
                                                               {"abduction", satisfied}},
                                                              {{"rank", 2},
                                                               {"resource", shopIri + "twoPorts"},
                                                               {"compatible", true},
                                                               {"abduction", satisfied}},
                                                              {{"rank", 3},
                                                               {"resource", shopIri + "tower"},
                                                               {"compatible", false},
                                                               {"abduction", satisfied},
                                                               {"contraction",
                                                                {{"keep", "Computer"},
                                                                 {"giveUp", "(Laptop ∧ ¬Desktop)"},
                                                                 {"penalty", 2.0}}}}})}}})}};
    EXPECT_EQ(nlohmann::json::parse(run.out), expected);

    // The limit applies to each request separately: --top 1 still gives two rankings, each cut to
    // its best entry.
    ToolRun top = runTool({"rank", shop, "--requests", requests, "--top", "1", "--json"});
    ASSERT_EQ(top.exitCode, 0) << top.err;
    const nlohmann::json best = nlohmann::json::parse(top.out);
    // Fatal, because both rankings are indexed below.
    ASSERT_EQ(best["rankings"].size(), 2u);
    EXPECT_EQ(best["rankings"][0]["ranking"].size(), 1u);
    // The rankings follow the order of the requests document, want first and laptop second.
    EXPECT_EQ(best["rankings"][0]["ranking"][0]["resource"], "http://example.org/shop#twoPorts");
    EXPECT_EQ(best["rankings"][1]["ranking"][0]["resource"], "http://example.org/shop#basic");
}

// Unlike `match`, which falls back to the resources, `rank` refuses to run without a requests
// document.
TEST(RankCommand, RequestsAreRequired) {
    ToolRun run = runTool({"rank", toolFixture("shop.ofn")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    // The message has to name the missing option, so that the user can tell what to add.
    EXPECT_NE(run.err.find("--requests"), std::string::npos) << run.err;
    // Zero is refused as a usage error instead of giving empty rankings.
    ToolRun zero = runTool({"rank", toolFixture("shop.ofn"), "--requests",
                            toolFixture("shop-requests.ofn"), "--top", "0"});
    EXPECT_EQ(zero.exitCode, 1);
}
