// `dozuv rank` on generated marketplaces against the literal ranking: every resource answered
// through the reasoner's services one by one, all of them sorted, then cut.

#include "../model/MarketplaceFixture.h"
#include "ToolRun.h"
#include "model/description/TextOrder.h"
#include "model/reasoner/DozuvIdavovid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

namespace dozuv::testing {
namespace {

using bench::MarketplaceShape;

// `contraction` is set only for an incompatible resource, and both the sort key and the JSON rely
// on that.
struct Ranked {
    ItemPtr resource;
    bool compatible = false;
    Abduction abduction;
    std::optional<Contraction> contraction;
};

// The reference answer: it asks about each resource separately and sorts them all, with no
// shortcut for a limited result.
std::vector<Ranked> literalRanking(DozuvIdavovid& reasoner, const Item& request) {
    std::vector<Ranked> ranking;
    reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& resource) {
        Ranked entry;
        entry.resource = resource;
        // No answer counts as incompatible, so the resource still gets an entry through the
        // contraction branch.
        entry.compatible = reasoner.compatibility(resource->iri(), request.iri()).value_or(false);
        if (entry.compatible) {
            entry.abduction = *reasoner.abduction(resource->iri(), request.iri());
        } else {
            entry.contraction = reasoner.contraction(resource->iri(), request.iri());
            // Needs the contraction from the line above: the abduction is made against the part
            // that is kept, not against the whole request.
            entry.abduction = resource->semanticDescription().abduce(entry.contraction->keep);
        }
        ranking.push_back(std::move(entry));
    });
    // Arrays compare element by element: compatible before incompatible, then the lower
    // contraction penalty, then the lower abduction penalty. A compatible resource with abduction
    // penalty 9 has {0, 0, 9} and precedes {1, 2, 0}; {1, 2, 5} precedes {1, 3, 0}.
    auto key = [](const Ranked& r) {
        return std::array<double, 3>{r.compatible ? 0.0 : 1.0,
                                     r.contraction ? r.contraction->penalty : 0.0,
                                     r.abduction.penalty};
    };
    std::sort(ranking.begin(), ranking.end(), [&](const Ranked& a, const Ranked& b) {
        const auto ka = key(a);
        const auto kb = key(b);
        if (ka != kb) return ka < kb;
        // `std::sort` does not keep the order of equal elements, so resources with equal penalties
        // need the IRI to give one fixed order.
        return textLess(a.resource->iri().string(), b.resource->iri().string());
    });
    return ranking;
}

// Builds the document expected from `rank --json`. `ordered_json` keeps members in insertion order
// and compares them in that order, so the order of the assignments here is part of the check.
nlohmann::ordered_json expectedJson(DozuvIdavovid& reasoner, std::size_t top) {
    nlohmann::ordered_json rankings = nlohmann::ordered_json::array();
    reasoner.requestIndividuals().forEach([&](IriId, const ItemPtr& request) {
        std::vector<Ranked> ranking = literalRanking(reasoner, *request);
        // Cut only after the full sort, so the best `top` entries remain; 0 means no cut.
        if (top > 0 && ranking.size() > top) ranking.resize(top);
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < ranking.size(); ++i) {
            const Ranked& r = ranking[i];
            nlohmann::ordered_json entry;
            entry["rank"] = i + 1;
            entry["resource"] = std::string(r.resource->iri().string());
            entry["compatible"] = r.compatible;
            entry["abduction"] = {{"hypotesis", r.abduction.hypotesis.description()},
                                  {"penalty", r.abduction.penalty}};
            // The member is left out for compatible resources, not written as null.
            if (r.contraction)
                entry["contraction"] = {{"keep", r.contraction->keep.description()},
                                        {"giveUp", r.contraction->giveUp.description()},
                                        {"penalty", r.contraction->penalty}};
            entries.push_back(std::move(entry));
        }
        rankings.push_back({{"request", std::string(request->iri().string())},
                            {"description", request->semanticDescription().description()},
                            {"ranking", std::move(entries)}});
    });
    return {{"rankings", std::move(rankings)}};
}

TEST(MarketplaceRank, IsTheLiteralRankingOnGeneratedMarketplaces) {
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dozuv-rank-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (MarketplaceShape shape : {MarketplaceShape::catalogue, MarketplaceShape::distinct}) {
        const MarketplaceText text = generatedMarketplace(shape, 400, 5);
        const std::string offers = (folder / "market.ofn").string();
        const std::string requests = (folder / "requests.ofn").string();
        // Each temporary stream closes its file at the end of the statement, before the tool reads
        // it. The second shape overwrites the files of the first.
        std::ofstream(offers, std::ios::binary) << text.offers;
        std::ofstream(requests, std::ios::binary) << text.requests;

        auto manager = OWLOntologyManager::create();
        // Built from the same text that the tool reads from disk, so both sides rank the same
        // data. One reasoner serves all three values of `top`.
        DozuvIdavovid reasoner(parsed(*manager, text.offers, "market.ofn"));
        reasoner.loadRequest(*parsed(*manager, text.requests, "requests.ofn"));
        // 0: every resource; 400: more than the compatible ones of most requests, so that
        // incompatible ones come in too; 3: compatible ones only, for most requests.
        for (std::size_t top : {0, 400, 3}) {
            SCOPED_TRACE(top);
            std::vector<std::string> arguments{"rank", offers, "--requests", requests, "--json"};
            // For 0 the option is left off, which checks that the tool lists every resource by
            // default.
            if (top > 0) {
                arguments.push_back("--top");
                arguments.push_back(std::to_string(top));
            }
            ToolRun run = runTool(arguments);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            // Penalties are compared exactly, with no tolerance, along with the ranks and
            // descriptions.
            EXPECT_EQ(nlohmann::ordered_json::parse(run.out), expectedJson(reasoner, top));
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace dozuv::testing
