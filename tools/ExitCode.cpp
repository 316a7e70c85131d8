#include "ExitCode.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

int reportInputError(std::string_view message) {
    std::cerr << "error: " << message << '\n';
    return kExitInput;
}

int reportCommandLineError(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 prints help and version requests to standard output with code 0, and failures
    // to standard error with codes of its own; dozuv has a single code for bad usage.
    const int code = app.exit(error);
    return code == 0 ? kExitSuccess : kExitUsage;
}

} // namespace dozuv::tool
