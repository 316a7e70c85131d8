#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `equivalents` subcommand to `app`; parsing fills `options`.
CLI::App& addEquivalentsCommand(CLI::App& app, ClassQueryOptions& options);

/// Runs `dozuv equivalents`; returns the exit code.
int runEquivalentsCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
