#include "PhaseTimer.h"

namespace dozuv::tool {

void PhaseTimer::report(std::string_view title, std::uint64_t start) {
    if (!enabled_) return;
    const std::uint64_t end = Logger::ticks();
    // Phase times share standard error with warnings and the progress line, so the logger
    // writes each line at once and keeps no state between phases.
    static StreamLogger standardError(stderr);
    standardError.logMillis(start, end, title);
}

} // namespace dozuv::tool
