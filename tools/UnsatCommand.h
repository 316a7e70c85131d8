#pragma once

#include "OntologyLoading.h"

namespace dozuv::tool {

/// Adds the `unsat` subcommand to `app`; parsing fills `options`.
CLI::App& addUnsatCommand(CLI::App& app, OntologyFileOptions& options);

/// Prints the classes of `options.file` found equivalent to owl:Nothing, sorted by IRI, one a
/// line or as a JSON array; returns the exit code.
int runUnsatCommand(const OntologyFileOptions& options);

} // namespace dozuv::tool
