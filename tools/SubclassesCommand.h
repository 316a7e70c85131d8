#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `subclasses` subcommand to `app`; parsing fills `options`.
CLI::App& addSubclassesCommand(CLI::App& app, ClassQueryOptions& options);

/// Prints the subclasses of CLASS in FILE (the direct ones with `--direct`), owl:Nothing and
/// the unsatisfiable classes included, sorted by IRI; returns the exit code.
int runSubclassesCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
