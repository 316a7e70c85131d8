#include "SourcePosition.h"

#include <algorithm>

namespace dozuv::fss {

SourcePosition sourcePositionAt(std::string_view document, std::size_t offset) {
    offset = std::min(offset, document.size());
    // Counted only when a message needs it, so that reading pays nothing for positions.
    SourcePosition position;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (document[i] == '\n') {
            ++position.line;
            lineStart = i + 1;
        }
    }
    if (lineStart == 0 && document.substr(0, 3) == "\xEF\xBB\xBF" && offset >= 3) lineStart = 3;
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(document[i]) & 0xC0) != 0x80) ++position.column;
    return position;
}

} // namespace dozuv::fss
