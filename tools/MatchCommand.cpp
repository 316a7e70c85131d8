/*
 * Registers the `match` subcommand and runs the chosen matchmaking services. The `--inference`
 * value becomes a set of flags; setUpMatchmaking() supplies the reasoner and the selected items;
 * the pairwise services then run for each resource with each request, and composition once per
 * request. All answers are collected before anything is printed, and they point at items owned
 * through the setup, which must therefore outlive them. One JSON object or an indented report
 * comes last.
 */
#include "MatchCommand.h"

#include "ExitCode.h"
#include "MatchmakingSetup.h"
#include "ProgressLine.h"
#include "StreamLogger.h"
#include "interop/MatchmakingJson.h"

#include <CLI/CLI.hpp>

namespace dozuv::tool {
namespace {

/// Which services a run asks for.
struct Services {
    bool compatibility = false;
    bool subsumption = false;
    bool abduction = false;
    bool contraction = false;
    bool composition = false;

    // "all" sets the five flags, and any other accepted name sets just its own: "abduction" leaves
    // the other four false. An unknown name would set none, which the IsMember check on
    // `--inference` rules out for parsed command lines.
    explicit Services(const std::string& inference) {
        const bool all = inference == "all";
        compatibility = all || inference == "compatibility";
        subsumption = all || inference == "subsumption";
        abduction = all || inference == "abduction";
        contraction = all || inference == "contraction";
        composition = all || inference == "composition";
    }
    // Leaves out composition, which is answered per request and needs no resource to pair with.
    bool anyPairwise() const { return compatibility || subsumption || abduction || contraction; }
};

/// The answers for one resource and one request.
struct PairAnswers {
    // Borrowed, like `request`: the items belong to the setup's lists, so a PairAnswers must not
    // outlive them.
    const Item* resource;
    const Item* request;
    // This and the optionals below stay empty when their service was not asked for, and both
    // printers skip what is empty.
    std::optional<bool> compatible;
    std::optional<bool> subsumed;
    std::optional<Abduction> abduction;
    std::optional<Contraction> contraction;
};

// Runs only the services that are switched on and passes the reasoner the two IRIs, not the items.
// The items' addresses are kept in the result so that the printers can describe them.
PairAnswers answer(DozuvIdavovid& reasoner, const Services& services, const Item& resource,
                   const Item& request) {
    PairAnswers a{&resource, &request, {}, {}, {}, {}};
    if (services.compatibility)
        a.compatible = reasoner.compatibility(resource.iri(), request.iri());
    if (services.subsumption) a.subsumed = reasoner.subsumption(resource.iri(), request.iri());
    if (services.abduction) a.abduction = reasoner.abduction(resource.iri(), request.iri());
    if (services.contraction) a.contraction = reasoner.contraction(resource.iri(), request.iri());
    return a;
}

const char* text(bool value) {
    return value ? "true" : "false";
}

void printItems(StreamLogger& out, const char* heading, const std::vector<ItemPtr>& items) {
    out.log(std::string_view(heading));
    StreamLogger::Nested nested(out);
    for (const ItemPtr& item : items)
        out.log(item->description() + ": " + item->semanticDescription().description());
}

void printPair(StreamLogger& out, const PairAnswers& a) {
    out.log("Resource " + a.resource->description() + ", request " + a.request->description());
    StreamLogger::Nested nested(out);
    if (a.compatible) out.log(std::string("Compatible: ") + text(*a.compatible));
    if (a.subsumed) out.log(std::string("Subsumed: ") + text(*a.subsumed));
    if (a.abduction) {
        out.log(std::string_view("Abduction:"));
        StreamLogger::Nested deeper(out);
        out.log(*a.abduction);
    }
    if (a.contraction) {
        out.log(std::string_view("Contraction:"));
        StreamLogger::Nested deeper(out);
        out.log(*a.contraction);
    }
}

// A service that was not run leaves its key out altogether; no null is written. A `false` answer
// is still written, because the tests ask whether the optional holds a value and not what the
// value is.
nlohmann::ordered_json jsonOf(const PairAnswers& a) {
    nlohmann::ordered_json json;
    json["resource"] = std::string(a.resource->iri().string());
    json["request"] = std::string(a.request->iri().string());
    if (a.compatible) json["compatible"] = *a.compatible;
    if (a.subsumed) json["subsumed"] = *a.subsumed;
    // Qualified because the jsonOf being defined here hides the one in the outer namespace from
    // ordinary name lookup.
    if (a.abduction) json["abduction"] = dozuv::jsonOf(*a.abduction);
    if (a.contraction) json["contraction"] = dozuv::jsonOf(*a.contraction);
    return json;
}

} // namespace

CLI::App& addMatchCommand(CLI::App& app, MatchOptions& options) {
    CLI::App& match =
        *app.add_subcommand("match", "Run the matchmaking services between resources and requests");
    match
        .add_option("RESOURCES", options.resources,
                    "Ontology document: the classes, and the individuals offered as resources")
        ->required();
    match.add_option("--requests", options.requests,
                     "Ontology document whose individuals are the requests (default: the "
                     "individuals of RESOURCES)");
    match.add_option("--resource", options.resource,
                     "Only this resource: an IRI, a prefixed name or a unique local name");
    match.add_option("--request", options.request,
                     "Only this request: an IRI, a prefixed name or a unique local name");
    // The accepted names must match the strings that the Services constructor compares against; a
    // name added only here would select no service.
    match.add_option("--inference", options.inference, "The service to run; all runs every one")
        ->check(CLI::IsMember(
            {"compatibility", "subsumption", "abduction", "contraction", "composition", "all"}))
        ->capture_default_str();
    addOutputOptions(match, options.output,
                     "Print {resources, requests, pairs, compositions} as one JSON object");
    addNoImportsFlag(match, options.noImports);
    return match;
}

int runMatchCommand(const MatchOptions& options) {
    PhaseTimer timer(options.output.timing);
    int exitCode = kExitSuccess;
    std::optional<MatchmakingSetup> setup =
        setUpMatchmaking(options.resources, options.requests, options.resource, options.request,
                         !options.noImports, timer, exitCode);
    if (!setup) return exitCode;
    DozuvIdavovid& reasoner = *setup->loaded.reasoner;
    const Services services(options.inference);

    std::vector<PairAnswers> pairs;
    std::vector<std::pair<const Item*, Composition>> compositions;
    timer.measure("Matchmaking", [&] {
        ProgressLine progress("matching");
        // Counts one step per pair and one per composition. With 3 resources and 2 requests, "all"
        // gives 3 * 2 + 2 = 8, "abduction" gives 6 and "composition" gives 0 * 2 + 2 = 2.
        const std::size_t total =
            (services.anyPairwise() ? setup->resources.size() : 0) * setup->requests.size() +
            (services.composition ? setup->requests.size() : 0);
        std::size_t done = 0;
        if (services.anyPairwise()) {
            pairs.reserve(setup->resources.size() * setup->requests.size());
            // Resources form the outer loop, so all requests for the first resource come before
            // the second resource. Both output forms keep this order.
            for (const ItemPtr& resource : setup->resources)
                for (const ItemPtr& request : setup->requests) {
                    pairs.push_back(answer(reasoner, services, *resource, *request));
                    progress.update(++done, total);
                }
        }
        if (services.composition)
            for (const ItemPtr& request : setup->requests) {
                // Only the request's IRI is passed, so a `--resource` choice narrows the pairs but
                // is not handed to this call. The stored pointer stays valid as long as `setup`
                // holds the request.
                compositions.emplace_back(request.get(), *reasoner.composition(request->iri()));
                progress.update(++done, total);
            }
    });

    if (options.output.json) {
        nlohmann::ordered_json json;
        json["resources"] = nlohmann::ordered_json::array();
        for (const ItemPtr& resource : setup->resources)
            json["resources"].push_back(jsonOf(*resource));
        json["requests"] = nlohmann::ordered_json::array();
        for (const ItemPtr& request : setup->requests)
            json["requests"].push_back(jsonOf(*request));
        // Tests the services and not whether `pairs` is empty: a pairwise run without any pair
        // still yields an empty array, while a composition-only run has no "pairs" key.
        if (services.anyPairwise()) {
            json["pairs"] = nlohmann::ordered_json::array();
            for (const PairAnswers& a : pairs)
                json["pairs"].push_back(jsonOf(a));
        }
        if (services.composition) {
            json["compositions"] = nlohmann::ordered_json::array();
            for (const auto& [request, composition] : compositions) {
                nlohmann::ordered_json entry;
                entry["request"] = std::string(request->iri().string());
                // Adds the composition's members after "request", which keeps its place at the
                // front of the ordered object.
                entry.update(jsonOf(composition));
                json["compositions"].push_back(std::move(entry));
            }
        }
        printJson(json);
        return kExitSuccess;
    }

    StreamLogger out(stdout);
    printItems(out, "Resources:", setup->resources);
    printItems(out, "Requests:", setup->requests);
    // No test of the services is needed here or for the compositions: a vector whose service did
    // not run is empty, and its loop prints nothing.
    for (const PairAnswers& a : pairs) {
        out.log(std::string_view(""));
        printPair(out, a);
    }
    for (const auto& [request, composition] : compositions) {
        out.log(std::string_view(""));
        out.log("Composition for request " + request->description());
        StreamLogger::Nested nested(out);
        out.log(composition);
    }
    return kExitSuccess;
}

} // namespace dozuv::tool
