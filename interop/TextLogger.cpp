/*
 * Appends each logged line to one growing string.
 */
#include "TextLogger.h"

namespace dozuv {

void TextLogger::logLine(std::string_view line) {
    text_ += line;
    text_ += '\n';
}

} // namespace dozuv
