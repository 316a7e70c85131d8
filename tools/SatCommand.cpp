/*
 * Binds the sat subcommand to the shared class query code; registration and run must pass the same
 * ClassQuestion value.
 */
#include "SatCommand.h"

namespace dozuv::tool {

CLI::App& addSatCommand(CLI::App& app, ClassQueryOptions& options) {
    return addClassQueryCommand(app, "sat", "Tell whether a class is satisfiable",
                                ClassQuestion::satisfiable, options);
}

int runSatCommand(const ClassQueryOptions& options) {
    return runClassQuery(options, ClassQuestion::satisfiable);
}

} // namespace dozuv::tool
