/*
 * Binds the subclasses subcommand to the shared class query code; registration and run must pass
 * the same ClassQuestion value.
 */
#include "SubclassesCommand.h"

namespace dozuv::tool {

CLI::App& addSubclassesCommand(CLI::App& app, ClassQueryOptions& options) {
    return addClassQueryCommand(app, "subclasses", "Print the subclasses of a class",
                                ClassQuestion::subClasses, options);
}

int runSubclassesCommand(const ClassQueryOptions& options) {
    return runClassQuery(options, ClassQuestion::subClasses);
}

} // namespace dozuv::tool
