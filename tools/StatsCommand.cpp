/*
 * Loads one ontology, without building a reasoner, and prints how many entities and axioms it
 * holds. The run function times the load, statsOf copies the figures into a plain struct, and one
 * of two printers writes that struct as aligned text or as JSON. A new figure therefore needs a
 * field, a line in statsOf and an entry in both printers.
 */
#include "StatsCommand.h"

#include "ExitCode.h"
#include "model/logging/Logger.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace dozuv::tool {
namespace {

/// What `stats` reports about one loaded ontology.
struct OntologyStats {
    std::string file;
    std::string syntax;
    // Built-in classes are left out of this count.
    std::size_t classes = 0;
    std::size_t objectProperties = 0;
    std::size_t individuals = 0;
    std::size_t axioms = 0;
    std::size_t subClassOf = 0;
    std::size_t equivalentClasses = 0;
    std::size_t disjointClasses = 0;
    std::size_t classAssertion = 0;
    // Axioms of the kinds not listed above, so that the five counts by kind add up to axioms.
    std::size_t other = 0;
    // Wall time of the whole load call in milliseconds, including the printing of its warnings.
    double parseMillis = 0;
};

OntologyStats statsOf(const OWLOntology& ontology, std::string file, double parseMillis) {
    OntologyStats s;
    s.file = std::move(file);
    s.syntax = std::string(syntaxName(ontology.syntax()));
    s.classes = ontology.classCountExcludingBuiltIns();
    s.objectProperties = ontology.objectPropertiesInSignature().size();
    s.individuals = ontology.namedIndividualsInSignature().size();
    s.axioms = ontology.axiomCount();
    s.subClassOf = ontology.axiomCount(OWLAxiomType::SubClassOf);
    s.equivalentClasses = ontology.axiomCount(OWLAxiomType::EquivalentClasses);
    s.disjointClasses = ontology.axiomCount(OWLAxiomType::DisjointClasses);
    s.classAssertion = ontology.axiomCount(OWLAxiomType::ClassAssertion);
    // The subtraction is unsigned, so it relies on the four kinds being separate parts of the
    // total. For 100 axioms split 60, 10, 5 and 20, other is 5.
    s.other = s.axioms - s.subClassOf - s.equivalentClasses - s.disjointClasses - s.classAssertion;
    s.parseMillis = parseMillis;
    return s;
}

void printText(const OntologyStats& s) {
    char millis[32];
    std::snprintf(millis, sizeof millis, "%.2f ms", s.parseMillis);
    const std::pair<const char*, std::string> lines[] = {
        {"file", s.file},
        {"syntax", s.syntax},
        {"classes", std::to_string(s.classes)},
        {"object properties", std::to_string(s.objectProperties)},
        {"individuals", std::to_string(s.individuals)},
        {"axioms", std::to_string(s.axioms)},
        {"  SubClassOf", std::to_string(s.subClassOf)},
        {"  EquivalentClasses", std::to_string(s.equivalentClasses)},
        {"  DisjointClasses", std::to_string(s.disjointClasses)},
        {"  ClassAssertion", std::to_string(s.classAssertion)},
        {"  other", std::to_string(s.other)},
        {"parse time", millis},
    };
    for (const auto& [label, value] : lines) {
        std::string padded = std::string(label) + ":";
        // Values line up after 21 characters: "file:" gets 16 spaces, and the longest label, "
        // EquivalentClasses:" with 20 characters, gets one. A longer label would still get one
        // space but break the column.
        padded.resize(std::max<std::size_t>(padded.size() + 1, 21), ' ');
        std::cout << padded << value << '\n';
    }
}

void printJson(const OntologyStats& s) {
    nlohmann::ordered_json json;
    json["file"] = s.file;
    json["syntax"] = s.syntax;
    json["classes"] = s.classes;
    json["objectProperties"] = s.objectProperties;
    json["individuals"] = s.individuals;
    json["axioms"] = s.axioms;
    // A list of pairs that each start with a string becomes a JSON object, and ordered_json keeps
    // the keys in this order.
    json["axiomsByKind"] = {
        {"SubClassOf", s.subClassOf},
        {"EquivalentClasses", s.equivalentClasses},
        {"DisjointClasses", s.disjointClasses},
        {"ClassAssertion", s.classAssertion},
        {"other", s.other},
    };
    // Microseconds are as fine as a load time is worth reporting.
    json["parseMillis"] = std::round(s.parseMillis * 1000.0) / 1000.0;
    // Qualified because the printJson of this unnamed namespace hides the shared one.
    tool::printJson(json);
}

} // namespace

CLI::App& addStatsCommand(CLI::App& app, OntologyFileOptions& options) {
    CLI::App& stats = *app.add_subcommand(
        "stats", "Load an ontology and print its counts of entities and axioms");
    addOntologyFileOptions(stats, options, "Print the counts as one JSON object");
    return stats;
}

int runStatsCommand(const OntologyFileOptions& options) {
    PhaseTimer timer(options.output.timing);
    std::shared_ptr<OWLOntologyManager> manager = OWLOntologyManager::create();
    // Measured apart from the timer, since the load time is part of the answer even without
    // --timing.
    const std::uint64_t start = Logger::ticks();
    std::shared_ptr<OWLOntology> ontology =
        loadOntologyFile(*manager, options.file, !options.noImports, timer);
    const std::uint64_t end = Logger::ticks();
    if (!ontology) return kExitInput;
    // Ticks are nanoseconds: 2,500,000 of them give 2.5, which the text output shows as "2.50 ms".
    const double millis = static_cast<double>(end - start) / 1e6;
    OntologyStats stats = statsOf(*ontology, options.file, millis);
    if (options.output.json) {
        printJson(stats);
    } else {
        printText(stats);
    }
    return kExitSuccess;
}

} // namespace dozuv::tool
