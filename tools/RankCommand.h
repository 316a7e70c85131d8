#pragma once

#include "OutputOptions.h"

#include <cstddef>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// The arguments of `dozuv rank RESOURCES --requests FILE [--request IRI] [--top N]`.
struct RankOptions {
    std::string resources;
    std::string requests;
    std::string request; ///< empty: every request
    std::size_t top = 0; ///< 0: every resource
    bool noImports = false;
    OutputOptions output;
};

/// Adds the `rank` subcommand to `app`; parsing fills `options`.
CLI::App& addRankCommand(CLI::App& app, RankOptions& options);

/// For each request of `options.requests`, ranks every resource of `options.resources` and
/// prints the ranking as a table or as JSON; returns the exit code.
int runRankCommand(const RankOptions& options);

} // namespace dozuv::tool
