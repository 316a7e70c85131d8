#pragma once

#include "OutputOptions.h"

#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// The arguments of `dozuv classify FILE [--format tree|ofn|json]`.
struct ClassifyOptions {
    std::string file;
    std::string format = "ofn";
    bool noImports = false;
    OutputOptions output;
};

/// Adds the `classify` subcommand to `app`; parsing fills `options`.
CLI::App& addClassifyCommand(CLI::App& app, ClassifyOptions& options);

/// Classifies the ontology of `options.file` and prints the inferred hierarchy: as the
/// taxonomy report (`tree`), as a sorted OWL Functional Syntax document (`ofn`) or as JSON
/// (`json`, or `--json`); returns the exit code.
int runClassifyCommand(const ClassifyOptions& options);

} // namespace dozuv::tool
