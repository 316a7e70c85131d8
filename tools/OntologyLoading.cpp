/*
 * Turns a file name from the command line into a loaded ontology and, for commands that reason,
 * into a reasoner built on it. loadReasoner goes through loadOntologyFile, so both report warnings
 * and errors alike, and a failed read reaches the caller as an empty result whose message is
 * already printed. Each slow step runs as a timer phase that holds its own progress line.
 */
#include "OntologyLoading.h"

#include "ExitCode.h"
#include "KeepUntilExit.h"
#include "ProgressLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

void addNoImportsFlag(CLI::App& command, bool& noImports) {
    command.add_flag("--no-imports", noImports, "Do not follow the ontology's imports");
}

void addOntologyFileOptions(CLI::App& command, OntologyFileOptions& options, const char* jsonHelp) {
    command
        .add_option("FILE", options.file,
                    "Ontology document; its syntax is detected from the content")
        ->required();
    addOutputOptions(command, options.output, jsonHelp);
    addNoImportsFlag(command, options.noImports);
}

std::shared_ptr<OWLOntology> loadOntologyFile(OWLOntologyManager& manager, const std::string& file,
                                              bool followImports, PhaseTimer& timer) {
    LoadOptions options;
    options.followImports = followImports;
    LoadResult result = timer.measure("Reading " + file, [&] {
        // Lives only inside the lambda, so the line is erased before the timer reports and before
        // a warning is printed.
        ProgressLine progress("reading " + file);
        return manager.loadOntologyFromDocument(file, options);
    });
    // Warnings come out whether or not the load succeeded, ahead of the error if there is one.
    for (const std::string& warning : result.warnings)
        std::cerr << "warning: " << warning << '\n';
    if (!result) {
        reportInputError(result.error ? result.error->toString() : file + ": cannot be read");
        return nullptr;
    }
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(result.ontology);
}

std::optional<LoadedReasoner> loadReasoner(const std::string& file, bool followImports,
                                           PhaseTimer& timer) {
    LoadedReasoner loaded;
    loaded.manager = OWLOntologyManager::create();
    loaded.ontology = loadOntologyFile(*loaded.manager, file, followImports, timer);
    if (!loaded.ontology) return std::nullopt;
    loaded.reasoner = timer.measure("Building the knowledge base", [&] {
        ProgressLine progress("building the knowledge base");
        return std::make_shared<DozuvIdavovid>(loaded.ontology);
    });
    // Reached only once the reasoner is built; a failed read has returned before this and
    // registers nothing.
    keepUntilExit(loaded.manager);
    keepUntilExit(loaded.ontology);
    keepUntilExit(loaded.reasoner);
    return loaded;
}

void classify(DozuvIdavovid& reasoner, PhaseTimer& timer) {
    KBWrapper& kb = reasoner.kb();
    timer.measure("Classification", [&] {
        ProgressLine progress("classifying " + std::to_string(kb.ontology().size()) + " classes");
        kb.classify();
    });
}

} // namespace dozuv::tool
