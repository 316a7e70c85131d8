/*
 * Writes lines by length through C's stdout, which normal exit flushes.
 */
#include "model/logging/StdOutLogger.h"

#include <cstdio>

namespace dozuv {

void StdOutLogger::logLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace dozuv
