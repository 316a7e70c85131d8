/*
 * Writes log lines by length, so they need no terminating null.
 */
#include "StreamLogger.h"

namespace dozuv::tool {

void StreamLogger::logLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream_);
    std::fputc('\n', stream_);
}

} // namespace dozuv::tool
