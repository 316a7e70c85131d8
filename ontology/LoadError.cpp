/*
 * Formats a load error as one string, leaving out the column whenever the line is 0.
 */
#include "LoadError.h"

namespace dozuv {

std::string LoadError::toString() const {
    std::string out = file;
    if (line > 0) {
        out += ':' + std::to_string(line);
        if (column > 0) out += ':' + std::to_string(column);
    }
    out += ": ";
    out += message;
    return out;
}

} // namespace dozuv
