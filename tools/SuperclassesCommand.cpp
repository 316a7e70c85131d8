/*
 * Binds the superclasses subcommand to the shared class query code; registration and run must pass
 * the same ClassQuestion value.
 */
#include "SuperclassesCommand.h"

namespace dozuv::tool {

CLI::App& addSuperclassesCommand(CLI::App& app, ClassQueryOptions& options) {
    return addClassQueryCommand(app, "superclasses", "Print the superclasses of a class",
                                ClassQuestion::superClasses, options);
}

int runSuperclassesCommand(const ClassQueryOptions& options) {
    return runClassQuery(options, ClassQuestion::superClasses);
}

} // namespace dozuv::tool
