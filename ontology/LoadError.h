#pragma once

#include "Export.h"

#include <cstddef>
#include <string>

namespace dozuv {

/// Why a document could not be read: the file, the position where the parser gave up (line
/// and column from 1; 0 when unknown) and what was wrong.
struct DOZUV_API LoadError {
    std::string file;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    /// "FILE:LINE:COLUMN: message", or "FILE: message" without a position.
    std::string toString() const;
};

} // namespace dozuv
