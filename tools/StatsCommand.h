#pragma once

#include "OntologyLoading.h"

namespace dozuv::tool {

/// Adds the `stats` subcommand to `app`; parsing fills `options`.
CLI::App& addStatsCommand(CLI::App& app, OntologyFileOptions& options);

/// Loads the ontology of `options.file` and prints its counts (as text, or as one JSON
/// object); returns the exit code.
int runStatsCommand(const OntologyFileOptions& options);

} // namespace dozuv::tool
