#include "ExitCode.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

namespace dozuv::tool {

int reportInputError(std::string_view message) {
    std::cerr << "error: " << message << '\n';
    return kExitInput;
}

int reportUsageError(std::string_view message) {
    std::cerr << "error: " << message << '\n';
    return kExitUsage;
}

int reportCommandLineError(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 prints help and version requests to standard output with code 0.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        app.exit(error);
        return kExitSuccess;
    }
    // The subcommand being parsed when the error came, for the pointer to its help.
    std::string command = app.get_name();
    for (const CLI::App* current = &app; !current->get_subcommands().empty();) {
        current = current->get_subcommands().front();
        command += " " + current->get_name();
    }
    std::string message = error.what();
    if (command == app.get_name() && dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr &&
        !app.remaining().empty() && app.remaining().front().rfind('-', 0) != 0) {
        message = "unknown subcommand '" + app.remaining().front() + "'";
    }
    std::cerr << "error: " << message << " (see '" << command << " --help')\n";
    return kExitUsage;
}

} // namespace dozuv::tool
