#pragma once

#include <nlohmann/json.hpp>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// How a subcommand reports: `--json` prints its answer as one JSON document instead of text;
/// `--timing` reports the time of each phase on standard error.
struct OutputOptions {
    bool json = false;
    bool timing = false;
};

/// Adds `--json` and `--timing` to `command`; `jsonHelp` says what the JSON holds.
void addOutputOptions(CLI::App& command, OutputOptions& options, const char* jsonHelp);

/// Prints `json` on standard output, indented by two spaces, followed by a line feed. Text
/// that is not valid UTF-8 is printed with replacement characters rather than failing.
void printJson(const nlohmann::ordered_json& json);

} // namespace dozuv::tool
