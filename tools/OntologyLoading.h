#pragma once

#include "OutputOptions.h"
#include "PhaseTimer.h"
#include "model/reasoner/DozuvIdavovid.h"
#include "ontology/OWLOntologyManager.h"

#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// Adds `--no-imports` to `command`: set, the ontology's imports are not followed.
void addNoImportsFlag(CLI::App& command, bool& noImports);

/// The arguments of a subcommand that reads one ontology and nothing else:
/// `FILE [--no-imports] [--json] [--timing]`.
struct OntologyFileOptions {
    std::string file;
    bool noImports = false;
    OutputOptions output;
};

/// Adds FILE, `--no-imports`, `--json` (described by `jsonHelp`) and `--timing` to `command`.
void addOntologyFileOptions(CLI::App& command, OntologyFileOptions& options, const char* jsonHelp);

/// Reads the ontology document `file` for a subcommand. Shows a progress line while reading,
/// prints each warning on standard error as "warning: …" and the reading time under
/// `--timing`. When the document cannot be read, prints the one-line "error: …" naming the
/// file (and line and column when known) and returns nullptr: the subcommand ends with
/// kExitInput.
std::shared_ptr<OWLOntology> loadOntologyFile(OWLOntologyManager& manager, const std::string& file,
                                              bool followImports, PhaseTimer& timer);

/// What a reasoning subcommand works on: the ontology read from its FILE and the reasoner
/// built from it (its knowledge base, and its individuals as resources).
struct LoadedReasoner {
    std::shared_ptr<OWLOntologyManager> manager;
    std::shared_ptr<OWLOntology> ontology;
    std::shared_ptr<DozuvIdavovid> reasoner; ///< kept until the process exits
};

/// Reads `file` as `loadOntologyFile` does and builds the reasoner from it, timed as a phase of
/// its own; absent (the error printed) when the file cannot be read.
std::optional<LoadedReasoner> loadReasoner(const std::string& file, bool followImports,
                                           PhaseTimer& timer);

/// Classifies the reasoner's knowledge base, as a timed phase with a progress line.
void classify(DozuvIdavovid& reasoner, PhaseTimer& timer);

} // namespace dozuv::tool
