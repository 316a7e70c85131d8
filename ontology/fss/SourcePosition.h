#pragma once

#include <cstddef>
#include <string_view>

namespace dozuv::fss {

/// A place in a document as people count it: line and column from 1, the column in
/// characters (UTF-8 sequences), a leading byte-order mark not counted.
struct SourcePosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

/// The position of byte `offset` of `document` (`offset` may be the document's size: its end).
SourcePosition sourcePositionAt(std::string_view document, std::size_t offset);

} // namespace dozuv::fss
