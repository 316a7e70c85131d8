#pragma once

#include "OntologyLoading.h"

namespace dozuv::tool {

/// Adds the `consistency` subcommand to `app`; parsing fills `options`.
CLI::App& addConsistencyCommand(CLI::App& app, OntologyFileOptions& options);

/// Tells whether the knowledge base of `options.file` is consistent (no class is equivalent to
/// owl:Nothing): "consistent" or "inconsistent", or `{"file", "consistent"}`; returns the exit
/// code, 0 either way.
int runConsistencyCommand(const OntologyFileOptions& options);

} // namespace dozuv::tool
