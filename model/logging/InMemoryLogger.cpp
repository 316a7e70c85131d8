/*
 * Gathers lines in one growing string, created when the first arrives.
 */
#include "model/logging/InMemoryLogger.h"

namespace dozuv {

void InMemoryLogger::logLine(std::string_view line) {
    std::string& text = output_ ? *output_ : output_.emplace();
    text += line;
    text += '\n';
}

} // namespace dozuv
