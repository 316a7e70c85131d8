/*
 * Ties the `equivalents` subcommand to the shared class-query code, passing the same ClassQuestion
 * when the command is registered and when it runs.
 */
#include "EquivalentsCommand.h"

namespace dozuv::tool {

CLI::App& addEquivalentsCommand(CLI::App& app, ClassQueryOptions& options) {
    return addClassQueryCommand(app, "equivalents",
                                "Print the classes equivalent to a class, itself included",
                                ClassQuestion::equivalentClasses, options);
}

int runEquivalentsCommand(const ClassQueryOptions& options) {
    return runClassQuery(options, ClassQuestion::equivalentClasses);
}

} // namespace dozuv::tool
