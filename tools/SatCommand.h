#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `sat` subcommand to `app`; parsing fills `options`.
CLI::App& addSatCommand(CLI::App& app, ClassQueryOptions& options);

/// Runs `dozuv sat`; returns the exit code.
int runSatCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
