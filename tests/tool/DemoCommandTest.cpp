/*
 * Checks the demo, which needs no input files on its command line. The text report is matched by
 * its fixed lines and headings, and the JSON rankings must equal those of `rank` on the
 * marketplace example files.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace dozuv::testing;

TEST(DemoCommand, RunsWithoutArgumentsOnTheBundledExample) {
    ToolRun run = runTool({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    // Guards the indexing below, which reaches `lines[4]`.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Marketplace: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[3], "Taxonomy:");
    EXPECT_EQ(lines[4], "\thttp://www.w3.org/2002/07/owl#Thing");
    for (const char* request : {"student-request", "gamer-request", "studio-request"}) {
        const std::string heading =
            "Request http://example.org/marketplace#" + std::string(request) + ": ";
        // The leading newline ties the heading to the start of a line.
        EXPECT_NE(run.out.find("\n" + heading), std::string::npos) << request;
    }
    EXPECT_NE(run.out.find("\t\t1. http://example.org/marketplace#"), std::string::npos);
    // The tabs are part of the check: they fix how deep the section and its first entry are nested
    // under an offer.
    EXPECT_NE(run.out.find("\t\t\tContraction:\n\t\t\t\tKeep: "), std::string::npos);
    EXPECT_NE(run.out.find("\t\t\tAbduction:\n\t\t\t\tHypotesis: "), std::string::npos);
    EXPECT_EQ(runTool({"demo"}).out, run.out);
}

TEST(DemoCommand, JsonRanksAsTheRankCommandDoes) {
    ToolRun demo = runTool({"demo", "--json"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    const nlohmann::json json = nlohmann::json::parse(demo.out);
    EXPECT_EQ(json["classification"]["consistent"], true);
    EXPECT_EQ(json["classification"]["classes"], 26);
    ASSERT_EQ(json["compositions"].size(), 3u);

    ToolRun rank = runTool({"rank", exampleFile("marketplace.ofn"), "--requests",
                            exampleFile("marketplace-requests.ofn"), "--json"});
    ASSERT_EQ(rank.exitCode, 0) << rank.err;
    // Only `rankings` is compared, since the demo's document also holds members such as
    // `classification` and `compositions`.
    EXPECT_EQ(json["rankings"], nlohmann::json::parse(rank.out)["rankings"]);
    // Every request finds one offer it is compatible with, ranked first.
    for (const nlohmann::json& ranking : json["rankings"])
        EXPECT_EQ(ranking["ranking"][0]["compatible"], true) << ranking["request"];
}
