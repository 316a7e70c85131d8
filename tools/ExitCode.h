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
    kExitUsage = 1, ///< the command line was wrong; a usage message was printed
    kExitInput = 2, ///< the input could not be read or was malformed
};

/// Prints `error: MESSAGE` on standard error and returns kExitInput.
int reportInputError(std::string_view message);

/// Handles a command line that could not be parsed: help that was asked for goes to standard
/// output (kExitSuccess); anything else prints the error and a usage message on standard error
/// (kExitUsage).
int reportCommandLineError(const CLI::App& app, const CLI::ParseError& error);

} // namespace dozuv::tool
