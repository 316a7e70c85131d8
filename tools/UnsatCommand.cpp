/*
 * Registers the unsat subcommand and runs it: a reasoner is loaded from the file, asked for its
 * unsatisfiable classes as one timed phase, and the resulting list is handed to printClassList.
 */
#include "UnsatCommand.h"

#include "ClassQuery.h"
#include "ExitCode.h"
#include "ProgressLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

CLI::App& addUnsatCommand(CLI::App& app, OntologyFileOptions& options) {
    CLI::App& command = *app.add_subcommand(
        "unsat",
        "Print the unsatisfiable classes of an ontology (those equivalent to owl:Nothing)");
    addOntologyFileOptions(command, options, "Print the classes as a JSON array");
    return command;
}

int runUnsatCommand(const OntologyFileOptions& options) {
    PhaseTimer timer(options.output.timing);
    std::optional<LoadedReasoner> loaded = loadReasoner(options.file, !options.noImports, timer);
    if (!loaded) return kExitInput;
    std::vector<OWLIRI> classes = timer.measure("Unsatisfiable classes", [&] {
        ProgressLine progress("classifying");
        return loaded->reasoner->unsatisfiableClasses();
    });
    printClassList(std::move(classes), options.output.json);
    // Unsatisfiable classes are an answer, not a failure, so the exit code is the same whether or
    // not the list is empty.
    return kExitSuccess;
}

} // namespace dozuv::tool
