#pragma once

#include "OutputOptions.h"

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// Adds the `demo` subcommand to `app`, the one `dozuv` runs without arguments; parsing fills
/// `options`.
CLI::App& addDemoCommand(CLI::App& app, OutputOptions& options);

/// Runs the bundled marketplace example: prints the taxonomy of its classes, then, for each
/// buyer request, every offer ranked as `rank` ranks them, each with the abduction (and, when
/// incompatible, the contraction) that explains its place, and the offers that together cover
/// the request. Returns the exit code; kExitInput when the example cannot be found or read.
int runDemoCommand(const OutputOptions& options);

} // namespace dozuv::tool
