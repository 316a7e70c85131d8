#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `sat` subcommand to `app`; parsing fills `options`.
CLI::App& addSatCommand(CLI::App& app, ClassQueryOptions& options);

/// Tells whether the class CLASS of FILE is satisfiable: "satisfiable" or "unsatisfiable", or
/// `{"file", "class", "satisfiable"}`; returns the exit code.
int runSatCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
