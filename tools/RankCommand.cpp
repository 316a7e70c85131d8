/*
 * Registers the rank subcommand and runs it: resources and requests are loaded into one setup,
 * each request is ranked against one shared index, and printing starts only when all rankings are
 * complete. The entry rankings[i] belongs to setup->requests[i]; both printing loops pair the two
 * lists by position, so neither may be reordered or filtered alone.
 */
#include "RankCommand.h"

#include "ExitCode.h"
#include "MatchmakingSetup.h"
#include "ProgressLine.h"
#include "interop/ResourceRanking.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

CLI::App& addRankCommand(CLI::App& app, RankOptions& options) {
    CLI::App& rank = *app.add_subcommand(
        "rank", "Rank every resource for each request: compatible ones first, by penalty");
    rank.add_option("RESOURCES", options.resources,
                    "Ontology document: the classes, and the individuals offered as resources")
        ->required();
    rank.add_option("--requests", options.requests,
                    "Ontology document whose individuals are the requests")
        ->required();
    rank.add_option("--request", options.request,
                    "Only this request: an IRI, a prefixed name or a unique local name");
    // The check rejects an explicit 0, so a 0 in options.top can only mean that the option was not
    // given.
    rank.add_option("--top", options.top, "Only the first N resources of each ranking")
        ->check(CLI::PositiveNumber);
    addOutputOptions(rank, options.output,
                     "Print {rankings: [{request, description, ranking}]} as one JSON object");
    addNoImportsFlag(rank, options.noImports);
    return rank;
}

int runRankCommand(const RankOptions& options) {
    PhaseTimer timer(options.output.timing);
    int exitCode = kExitSuccess;
    std::optional<MatchmakingSetup> setup =
        setUpMatchmaking(options.resources, options.requests, {}, options.request,
                         !options.noImports, timer, exitCode, /*listResources=*/false);
    // exitCode was set by the setup and tells an unreadable file from a bad request name.
    if (!setup) return exitCode;
    DozuvIdavovid& reasoner = *setup->loaded.reasoner;

    std::vector<std::vector<RankedResource>> rankings;
    timer.measure("Ranking", [&] {
        ProgressLine progress("ranking");
        // What depends on the resources alone is worked out once, for every request.
        const RankingIndex index(reasoner);
        // Progress counts across all requests. With 3 requests and an index of 1000, total is
        // 3000; while the second request runs, done is 1000, so a callback reporting 250 shows
        // 1250/3000.
        const std::size_t total = setup->requests.size() * index.size();
        std::size_t done = 0;
        for (const ItemPtr& request : setup->requests) {
            rankings.push_back(rankResources(
                reasoner, index, *request, options.top,
                [&](std::size_t ranked, std::size_t) { progress.update(done + ranked, total); }));
            done += index.size();
        }
    });

    if (options.output.json) {
        nlohmann::ordered_json json;
        json["rankings"] = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < rankings.size(); ++i)
            json["rankings"].push_back(jsonOf(*setup->requests[i], rankings[i]));
        printJson(json);
        return kExitSuccess;
    }
    for (std::size_t i = 0; i < rankings.size(); ++i) {
        // Separates rankings with a blank line, with none before the first or after the last.
        if (i > 0) std::cout << '\n';
        std::cout << "Request " << setup->requests[i]->iri().string() << ": "
                  << setup->requests[i]->semanticDescription().description() << '\n';
        printRankingTable(rankings[i]);
    }
    return kExitSuccess;
}

} // namespace dozuv::tool
