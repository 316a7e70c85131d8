/*
 * Runs the `match` subcommand on the shop fixtures and compares exit code, standard output and
 * standard error with fixed expectations. One test pins the text layout for a single pair. Another
 * rebuilds the whole text output from the JSON answer through textOfPair, so the two formats
 * cannot drift apart unnoticed. The rest narrow the run to one inference, leave out the requests
 * document, or pass names and inferences the program must reject. The tests share only the
 * fixtures and kShop; each one launches its own processes through runTool.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>

using namespace dozuv::testing;

namespace {

const std::string kShop = "http://example.org/shop#";

// JSON carries a penalty as a number while the text prints two decimals, so 2.0 has to become
// "2.00" before the two can be compared.
std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

/// The lines `match` prints for one pair, from the JSON answer for it.
std::vector<std::string> textOfPair(const nlohmann::json& pair) {
    std::vector<std::string> lines{"Resource " + pair["resource"].get<std::string>() +
                                   ", request " + pair["request"].get<std::string>()};
    // Each block below is guarded by contains because a const JSON object must not be indexed with
    // a key it lacks. The blocks stand in the order in which the program prints them, since the
    // result is compared line by line.
    if (pair.contains("compatible"))
        lines.push_back(std::string("\tCompatible: ") + (pair["compatible"] ? "true" : "false"));
    if (pair.contains("subsumed"))
        lines.push_back(std::string("\tSubsumed: ") + (pair["subsumed"] ? "true" : "false"));
    if (pair.contains("abduction")) {
        lines.push_back("\tAbduction:");
        // The key and the printed label must both match the program's own spelling letter for
        // letter.
        lines.push_back("\t\tHypotesis: " + pair["abduction"]["hypotesis"].get<std::string>());
        lines.push_back("\t\tPenalty: " + twoDecimals(pair["abduction"]["penalty"]));
    }
    if (pair.contains("contraction")) {
        lines.push_back("\tContraction:");
        lines.push_back("\t\tKeep: " + pair["contraction"]["keep"].get<std::string>());
        lines.push_back("\t\tGive up: " + pair["contraction"]["giveUp"].get<std::string>());
        lines.push_back("\t\tPenalty: " + twoDecimals(pair["contraction"]["penalty"]));
    }
    return lines;
}

} // namespace

// The resource and the request are given by local name, yet the output must show full IRIs.
TEST(MatchCommand, PrintsEveryServiceWithTheLibraryReports) {
    ToolRun run =
        runTool({"match", toolFixture("shop.ofn"), "--requests", toolFixture("shop-requests.ofn"),
                 "--resource", "tower", "--request", "laptop"});
    // Fatal, because the output of a failed run would only add noise; the program's error text is
    // shown instead.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // tower and laptop share only Computer. The request's other two conjuncts, Laptop and
    // ¬Desktop, contradict tower, so they are both what tower lacks and what must be given up, and
    // each penalty is 2.00. The composition names basic although --resource picked tower, so this
    // text also pins that the composition is not limited to the selected resource.
    EXPECT_EQ(run.out, "Resources:\n"
                       "\thttp://example.org/shop#tower: (Computer ∧ Desktop ∧ ¬Laptop)\n"
                       "Requests:\n"
                       "\thttp://example.org/shop#laptop: (Computer ∧ Laptop ∧ ¬Desktop)\n"
                       "\n"
                       "Resource http://example.org/shop#tower, request "
                       "http://example.org/shop#laptop\n"
                       "\tCompatible: false\n"
                       "\tSubsumed: false\n"
                       "\tAbduction:\n"
                       "\t\tHypotesis: (Laptop ∧ ¬Desktop)\n"
                       "\t\tPenalty: 2.00\n"
                       "\tContraction:\n"
                       "\t\tKeep: Computer\n"
                       "\t\tGive up: (Laptop ∧ ¬Desktop)\n"
                       "\t\tPenalty: 2.00\n"
                       "\n"
                       "Composition for request http://example.org/shop#laptop\n"
                       "\tCovered: http://example.org/shop#basic\n"
                       "\tUncovered: Thing\n");
}

// Without filters, three resources and two requests give 3 × 2 = 6 pairs. The requests change
// fastest, so a pair's index is resource index × 2 + request index.
TEST(MatchCommand, JsonHoldsTheSameAnswersResourceMajorInLoadOrder) {
    const std::vector<std::string> arguments{"match", toolFixture("shop.ofn"), "--requests",
                                             toolFixture("shop-requests.ofn")};
    ToolRun text = runTool(arguments);
    std::vector<std::string> withJson = arguments;
    withJson.push_back("--json");
    ToolRun json = runTool(withJson);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json answer = nlohmann::json::parse(json.out);

    // JSON arrays compare element by element, so this checks the load order as well as the
    // descriptions.
    const nlohmann::json resources = nlohmann::json::array({
        {{"iri", kShop + "basic"}, {"description", "(Computer ∧ Laptop ∧ ¬Desktop)"}},
        {{"iri", kShop + "tower"}, {"description", "(Computer ∧ Desktop ∧ ¬Laptop)"}},
        {{"iri", kShop + "twoPorts"}, {"description", "(Computer ∧ Laptop ∧ ¬Desktop ∧ ≥2port)"}},
    });
    const nlohmann::json requests = nlohmann::json::array({
        {{"iri", kShop + "want"}, {"description", "(Computer ∧ ≥2port)"}},
        {{"iri", kShop + "laptop"}, {"description", "(Computer ∧ Laptop ∧ ¬Desktop)"}},
    });
    EXPECT_EQ(answer["resources"], resources);
    EXPECT_EQ(answer["requests"], requests);
    // Fatal, because the code below indexes pairs 0 to 5 without further checks.
    ASSERT_EQ(answer["pairs"].size(), 6u);
    const char* order[][2] = {{"basic", "want"},   {"basic", "laptop"},  {"tower", "want"},
                              {"tower", "laptop"}, {"twoPorts", "want"}, {"twoPorts", "laptop"}};
    // The pair at index 3 is tower (1 × 2) with laptop (+ 1), the one whose two descriptions
    // contradict each other.
    const nlohmann::json contraction = {
        {"keep", "Computer"}, {"giveUp", "(Laptop ∧ ¬Desktop)"}, {"penalty", 2.0}};
    EXPECT_EQ(answer["pairs"][3]["contraction"], contraction);

    // Printed as text, the JSON answers give the text output line for line.
    std::vector<std::string> rebuilt;
    for (const char* list : {"resources", "requests"}) {
        rebuilt.push_back(std::string(list) == "resources" ? "Resources:" : "Requests:");
        for (const nlohmann::json& item : answer[list])
            rebuilt.push_back("\t" + item["iri"].get<std::string>() + ": " +
                              item["description"].get<std::string>());
    }
    // Checks the pair order against the table and adds the pair's text. The empty line stands for
    // the blank line the program prints before each pair.
    for (std::size_t i = 0; i < 6; ++i) {
        const nlohmann::json& pair = answer["pairs"][i];
        EXPECT_EQ(pair["resource"], kShop + order[i][0]);
        EXPECT_EQ(pair["request"], kShop + order[i][1]);
        EXPECT_TRUE(pair["abduction"]["penalty"].is_number());
        rebuilt.push_back("");
        for (const std::string& line : textOfPair(pair))
            rebuilt.push_back(line);
    }
    for (const nlohmann::json& composition : answer["compositions"]) {
        rebuilt.push_back("");
        rebuilt.push_back("Composition for request " + composition["request"].get<std::string>());
        std::string covered = "\tCovered: ";
        // The separator goes before every name but the first, giving "a, b"; with nothing covered,
        // the bare label remains.
        for (std::size_t i = 0; i < composition["covered"].size(); ++i)
            covered += (i > 0 ? ", " : "") + composition["covered"][i].get<std::string>();
        rebuilt.push_back(covered);
        rebuilt.push_back("\tUncovered: " + composition["uncovered"].get<std::string>());
    }
    // Comparing whole vectors also catches a missing or extra line. linesOf drops the line feeds,
    // so a missing final one would not show here.
    EXPECT_EQ(rebuilt, linesOf(text.out));
}

// Runs each inference alone and checks that answers of the other kinds stay out of the JSON.
TEST(MatchCommand, OneInferenceGivesOnlyItsField) {
    const std::string shop = toolFixture("shop.ofn");
    const std::string requests = toolFixture("shop-requests.ofn");
    for (const char* inference : {"compatibility", "subsumption", "abduction", "contraction"}) {
        SCOPED_TRACE(inference);
        ToolRun run =
            runTool({"match", shop, "--requests", requests, "--inference", inference, "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json answer = nlohmann::json::parse(run.out);
        EXPECT_FALSE(answer.contains("compositions"));
        ASSERT_EQ(answer["pairs"].size(), 6u);
        // Two inferences are named differently from their result field; abduction and contraction
        // use the same word for both.
        const std::string field = std::string(inference) == "compatibility" ? "compatible"
                                  : std::string(inference) == "subsumption" ? "subsumed"
                                                                            : inference;
        for (const nlohmann::json& pair : answer["pairs"]) {
            // Three members are the resource, the request and the one requested field, so a stray
            // fourth answer fails here.
            EXPECT_EQ(pair.size(), 3u) << pair.dump();
            EXPECT_TRUE(pair.contains(field)) << pair.dump();
        }
    }
    // Composition is tested apart because it answers per request, not per pair: the JSON then has
    // compositions and no pairs.
    ToolRun covering =
        runTool({"match", shop, "--requests", requests, "--inference", "composition", "--json"});
    ASSERT_EQ(covering.exitCode, 0) << covering.err;
    const nlohmann::json answer = nlohmann::json::parse(covering.out);
    EXPECT_FALSE(answer.contains("pairs"));
    // twoPorts alone has both Computer and ≥2port, so it covers want. For laptop, twoPorts would
    // fit too, but only basic is listed. Thing as the uncovered part means that nothing is left
    // over.
    const nlohmann::json compositions = nlohmann::json::array({
        {{"request", kShop + "want"},
         {"covered", nlohmann::json::array({kShop + "twoPorts"})},
         {"uncovered", "Thing"}},
        {{"request", kShop + "laptop"},
         {"covered", nlohmann::json::array({kShop + "basic"})},
         {"uncovered", "Thing"}},
    });
    EXPECT_EQ(answer["compositions"], compositions);
}

TEST(MatchCommand, WithoutRequestsTheResourcesAreTheRequests) {
    ToolRun run = runTool({"match", toolFixture("shop.ofn"), "--json", "--inference", "subsumption",
                           "--resource", "basic"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json answer = nlohmann::json::parse(run.out);
    // --resource narrows the resources only; all three individuals of the ontology still serve as
    // requests.
    EXPECT_EQ(answer["requests"].size(), 3u);
    EXPECT_EQ(answer["resources"].size(), 1u);
    std::vector<bool> subsumed;
    for (const nlohmann::json& pair : answer["pairs"])
        subsumed.push_back(pair["subsumed"]);
    // The answers are for basic against basic, tower and twoPorts in that order. It satisfies
    // itself, contradicts tower and lacks the ≥2port of twoPorts.
    EXPECT_EQ(subsumed, (std::vector<bool>{true, false, false}));
}

TEST(MatchCommand, UnknownIndividualsAreUsageErrors) {
    const std::string shop = toolFixture("shop.ofn");
    const std::string requests = toolFixture("shop-requests.ofn");
    // want does exist, but in the requests document, so it must not be accepted as a resource.
    ToolRun resource = runTool({"match", shop, "--requests", requests, "--resource", "want"});
    EXPECT_EQ(resource.exitCode, 1);
    EXPECT_EQ(resource.out, "");
    EXPECT_EQ(resource.err,
              "error: unknown resource 'want' in " + shop + "; no resource has a similar name\n");
    // Differs from laptop only in its capital letter: names match case-sensitively, yet the near
    // miss is offered as a candidate.
    ToolRun request = runTool({"match", shop, "--requests", requests, "--request", "Laptop"});
    EXPECT_EQ(request.exitCode, 1);
    EXPECT_EQ(request.err, "error: unknown request 'Laptop' in " + requests +
                               "; candidates: <http://example.org/shop#laptop>\n");
    ToolRun inference = runTool({"match", shop, "--inference", "deduction"});
    EXPECT_EQ(inference.exitCode, 1);
    // Only the form of the message is fixed here, one line, and not its wording.
    EXPECT_EQ(linesOf(inference.err).size(), 1u) << inference.err;
}
