/*
 * Holds the two output flags and the JSON printer that subcommands share.
 */
#include "OutputOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace dozuv::tool {

void addOutputOptions(CLI::App& command, OutputOptions& options, const char* jsonHelp) {
    command.add_flag("--json", options.json, jsonHelp);
    command.add_flag("--timing", options.timing, "Report the time of each phase on standard error");
}

void printJson(const nlohmann::ordered_json& json) {
    std::cout << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

} // namespace dozuv::tool
