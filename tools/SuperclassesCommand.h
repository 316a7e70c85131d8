#pragma once

#include "ClassQuery.h"

namespace dozuv::tool {

/// Adds the `superclasses` subcommand to `app`; parsing fills `options`.
CLI::App& addSuperclassesCommand(CLI::App& app, ClassQueryOptions& options);

/// Runs `dozuv superclasses`; returns the exit code.
int runSuperclassesCommand(const ClassQueryOptions& options);

} // namespace dozuv::tool
