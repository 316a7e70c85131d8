#pragma once

#include <string_view>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace dozuv::tool {

/// How `dozuv` ends, the same for every subcommand.
enum ExitCode : int {
    kExitSuccess = 0,
    kExitUsage = 1, ///< the command line was wrong, or named an IRI or name that is not there
    kExitInput = 2, ///< the input could not be read or was malformed
};

/// Prints `error: MESSAGE` on standard error and returns kExitInput.
int reportInputError(std::string_view message);

/// Prints `error: MESSAGE` on standard error and returns kExitUsage.
int reportUsageError(std::string_view message);

/// Handles a command line that could not be parsed: help that was asked for goes to standard
/// output (kExitSuccess); anything else is one `error: …` line on standard error that says
/// where to find the usage (kExitUsage).
int reportCommandLineError(const CLI::App& app, const CLI::ParseError& error);

} // namespace dozuv::tool
