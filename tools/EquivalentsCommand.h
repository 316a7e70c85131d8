#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `equivalents` subcommand to `app`; parsing fills `options`.
CLI::App& addEquivalentsCommand(CLI::App& app, ClassQueryOptions& options);

/// Prints the classes equivalent to CLASS in FILE, CLASS itself included, sorted by IRI;
/// returns the exit code.
int runEquivalentsCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
