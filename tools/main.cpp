#include "ExitCode.h"
#include "StatsCommand.h"
#include "model/Version.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

// The `dozuv` program: one subcommand per task, each in a file of its own.
int main(int argc, char** argv) {
    using namespace dozuv::tool;
    CLI::App app{"dozuv: an OWL reasoner for classification and semantic matchmaking", "dozuv"};
    app.set_version_flag("--version", std::string(dozuv::versionString()));
    app.require_subcommand(0, 1);
    app.failure_message(CLI::FailureMessage::help);

    StatsOptions statsOptions;
    CLI::App& stats = addStatsCommand(app, statsOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return reportCommandLineError(app, error);
    }
    if (stats.parsed()) return runStatsCommand(statsOptions);
    std::cout << app.help();
    return kExitSuccess;
}
