/*
 * Registers the `classify` subcommand and runs it. A run has three steps that share one timer:
 * loading a reasoner, classifying it, and printing the hierarchy held in its knowledge base. The
 * printer is chosen from `format` and the `--json` flag together, and only a failed load ends in
 * something other than kExitSuccess.
 */
#include "ClassifyCommand.h"

#include "ExitCode.h"
#include "OntologyLoading.h"
#include "interop/InferredHierarchy.h"
#include "model/logging/Logger.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

CLI::App& addClassifyCommand(CLI::App& app, ClassifyOptions& options) {
    CLI::App& classify =
        *app.add_subcommand("classify", "Classify an ontology's classes and print the hierarchy");
    classify.add_option("FILE", options.file, "Ontology document")->required();
    classify
        .add_option("--format", options.format,
                    "tree: the taxonomy, indented; ofn: the inferred SubClassOf and "
                    "EquivalentClasses axioms as a sorted Functional Syntax document; json: "
                    "the same as data")
        ->check(CLI::IsMember({"tree", "ofn", "json"}))
        ->capture_default_str();
    addOutputOptions(classify, options.output, "The same as --format json");
    addNoImportsFlag(classify, options.noImports);
    return classify;
}

int runClassifyCommand(const ClassifyOptions& options) {
    PhaseTimer timer(options.output.timing);
    std::optional<LoadedReasoner> loaded = loadReasoner(options.file, !options.noImports, timer);
    if (!loaded) return kExitInput;
    // Must come before the printing below, which reads its result out of the reasoner's knowledge
    // base.
    classify(*loaded->reasoner, timer);
    KBWrapper& kb = loaded->reasoner->kb();
    // `--json` outranks `--format`: with `--format tree --json` this test fails and the JSON
    // branch below does the printing.
    if (options.format == "tree" && !options.output.json) {
        timer.measure("Printing", [&] { Logger::stdOut().log(kb); });
        return kExitSuccess;
    }
    timer.measure("Printing", [&] {
        if (options.output.json || options.format == "json") {
            nlohmann::ordered_json leading;
            leading["file"] = options.file;
            writeJson(kb, leading, std::cout);
            std::cout << '\n';
        } else {
            writeFunctionalSyntax(kb, std::cout);
        }
    });
    return kExitSuccess;
}

} // namespace dozuv::tool
