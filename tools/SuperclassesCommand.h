#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `superclasses` subcommand to `app`; parsing fills `options`.
CLI::App& addSuperclassesCommand(CLI::App& app, ClassQueryOptions& options);

/// Prints the superclasses of CLASS in FILE (the direct ones with `--direct`), owl:Thing
/// included, sorted by IRI; returns the exit code.
int runSuperclassesCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
