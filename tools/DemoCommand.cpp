/*
 * Registers and runs the `demo` subcommand. A run finds the bundled files, sets up a reasoner from
 * them, classifies it, and then asks for a ranking and a composition for each request. The results
 * wait in two vectors until all are computed, then go out as one JSON object or as an indented
 * report. In the report, depth follows the lifetime of StreamLogger::Nested objects, so the braces
 * around them decide where a line stands.
 */
#include "DemoCommand.h"

#include "BundledExample.h"
#include "ExitCode.h"
#include "MatchmakingSetup.h"
#include "StreamLogger.h"
#include "interop/InferredHierarchy.h"
#include "interop/MatchmakingJson.h"
#include "interop/ResourceRanking.h"

#include <CLI/CLI.hpp>

namespace dozuv::tool {
namespace {

// Writes the offers in the order given, so `ranking` must already be sorted. An offer with a
// contraction shows it first, and its abduction then gets a heading that says it concerns only
// what the contraction kept.
void printRanking(StreamLogger& out, const std::vector<RankedResource>& ranking) {
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const RankedResource& r = ranking[i];
        // Ranks count from 1: the offer at index 0 is printed as "1. ".
        out.log(std::to_string(i + 1) + ". " + r.resource->description() +
                (r.compatible ? " (compatible)" : " (not compatible)"));
        StreamLogger::Nested nested(out);
        if (r.contraction) {
            out.log(std::string_view("Contraction:"));
            {
                // The inner block ends this nesting early, so that the next heading lines up with
                // "Contraction:" and not with its contents.
                StreamLogger::Nested deeper(out);
                out.log(*r.contraction);
            }
            out.log(std::string_view("Abduction of what is kept:"));
        } else {
            out.log(std::string_view("Abduction:"));
        }
        StreamLogger::Nested deeper(out);
        out.log(r.abduction);
    }
}

} // namespace

CLI::App& addDemoCommand(CLI::App& app, OutputOptions& options) {
    CLI::App& demo = *app.add_subcommand(
        "demo", "Match buyer requests with the offers of the bundled marketplace example (what "
                "dozuv does without arguments)");
    addOutputOptions(demo, options,
                     "Print {ontology, requests, classification, rankings, compositions} as one "
                     "JSON object");
    return demo;
}

int runDemoCommand(const OutputOptions& options) {
    std::vector<std::filesystem::path> searched;
    // On failure `searched` supplies the folders for the error message, joined with commas: two
    // folders `a` and `b` read "a, b".
    std::optional<BundledExample> example = findBundledExample(searched);
    if (!example) {
        std::string folders;
        for (const std::filesystem::path& folder : searched)
            folders += (folders.empty() ? "" : ", ") + folder.string();
        return reportInputError("the bundled example marketplace.ofn is missing (looked in " +
                                folders + ")");
    }
    PhaseTimer timer(options.timing);
    int exitCode = kExitSuccess;
    // The two empty names select every resource and every request. When no setup comes back,
    // `exitCode` already holds the code to return.
    std::optional<MatchmakingSetup> setup = setUpMatchmaking(
        example->ontology.string(), example->requests.string(), {}, {}, true, timer, exitCode);
    if (!setup) return exitCode;
    DozuvIdavovid& reasoner = *setup->loaded.reasoner;
    // Classification first: the knowledge base is classified from its loaded state.
    classify(reasoner, timer);

    // Both vectors run parallel to `setup->requests`: index i in each belongs to request i, and
    // the printing below relies on that.
    std::vector<std::vector<RankedResource>> rankings;
    std::vector<Composition> compositions;
    timer.measure("Ranking", [&] {
        for (const ItemPtr& request : setup->requests) {
            rankings.push_back(rankResources(reasoner, *request));
            compositions.push_back(*reasoner.composition(request->iri()));
        }
    });

    if (options.json) {
        nlohmann::ordered_json json;
        json["ontology"] = example->ontology.string();
        json["requests"] = example->requests.string();
        json["classification"] = jsonOf(inferredHierarchyOf(reasoner.kb()));
        json["rankings"] = nlohmann::ordered_json::array();
        json["compositions"] = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < rankings.size(); ++i) {
            json["rankings"].push_back(jsonOf(*setup->requests[i], rankings[i]));
            nlohmann::ordered_json composition;
            composition["request"] = std::string(setup->requests[i]->iri().string());
            // Merges the composition's members into the object that already holds "request". An
            // ordered_json keeps insertion order, so "request" stays in front.
            composition.update(jsonOf(compositions[i]));
            json["compositions"].push_back(std::move(composition));
        }
        printJson(json);
        return kExitSuccess;
    }

    StreamLogger out(stdout);
    out.log("Marketplace: " + example->ontology.string() + " (" +
            std::to_string(setup->loaded.ontology->classCountExcludingBuiltIns()) + " classes, " +
            std::to_string(reasoner.resourceIndividuals().size()) + " offers)");
    out.log("Requests: " + example->requests.string() + " (" +
            std::to_string(reasoner.requestIndividuals().size()) + " buyer requests)");
    out.log(std::string_view(""));
    out.log(std::string_view("Taxonomy:"));
    {
        // Scoped to the taxonomy alone, so the requests that follow start again at the outer
        // level.
        StreamLogger::Nested nested(out);
        out.log(reasoner.kb());
    }
    for (std::size_t i = 0; i < rankings.size(); ++i) {
        const Item& request = *setup->requests[i];
        out.log(std::string_view(""));
        out.log("Request " + request.description() + ": " +
                request.semanticDescription().description());
        StreamLogger::Nested nested(out);
        out.log(std::string_view("Offers, best first:"));
        {
            StreamLogger::Nested deeper(out);
            printRanking(out, rankings[i]);
        }
        out.log(std::string_view("Offers that together cover the request:"));
        // Lasts until the end of the loop body, together with `nested`; the next request therefore
        // begins unindented.
        StreamLogger::Nested deeper(out);
        out.log(compositions[i]);
    }
    return kExitSuccess;
}

} // namespace dozuv::tool
