#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `subclasses` subcommand to `app`; parsing fills `options`.
CLI::App& addSubclassesCommand(CLI::App& app, ClassQueryOptions& options);

/// Runs `dozuv subclasses`; returns the exit code.
int runSubclassesCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
