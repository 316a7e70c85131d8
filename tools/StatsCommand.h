#pragma once

#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// The arguments of `dozuv stats FILE [--json] [--no-imports]`.
struct StatsOptions {
    std::string file;
    bool json = false;
    bool noImports = false;
};

/// Adds the `stats` subcommand to `app`; parsing fills `options`.
CLI::App& addStatsCommand(CLI::App& app, StatsOptions& options);

/// Loads the ontology of `options.file` and prints its counts (as text, or as one JSON
/// object); returns the exit code.
int runStatsCommand(const StatsOptions& options);

} // namespace dozuv::tool
