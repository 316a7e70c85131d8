/*
 * Registers the `consistency` subcommand and answers it by loading a reasoner, asking it once, and
 * printing either one word or a JSON object. The answer itself does not touch the exit code: only
 * a failed load returns something other than kExitSuccess.
 */
#include "ConsistencyCommand.h"

#include "ExitCode.h"
#include "ProgressLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

CLI::App& addConsistencyCommand(CLI::App& app, OntologyFileOptions& options) {
    CLI::App& command = *app.add_subcommand(
        "consistency", "Tell whether an ontology is consistent: no class is unsatisfiable");
    addOntologyFileOptions(command, options,
                           "Print the answer as a JSON object {file, consistent}");
    return command;
}

int runConsistencyCommand(const OntologyFileOptions& options) {
    PhaseTimer timer(options.output.timing);
    std::optional<LoadedReasoner> loaded = loadReasoner(options.file, !options.noImports, timer);
    if (!loaded) return kExitInput;
    // measure() passes on the lambda's result. The progress line lives inside the lambda, so it is
    // gone before the answer is printed.
    const bool consistent = timer.measure("Consistency", [&] {
        ProgressLine progress("checking consistency");
        return loaded->reasoner->isConsistent();
    });
    if (options.output.json) {
        nlohmann::ordered_json json;
        json["file"] = options.file;
        json["consistent"] = consistent;
        printJson(json);
    } else {
        std::cout << (consistent ? "consistent" : "inconsistent") << '\n';
    }
    return kExitSuccess;
}

} // namespace dozuv::tool
