#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dozuv::tool {

/// A status line on standard error while long work runs (reading a large file, classifying,
/// ranking many resources). It is shown only when standard error is a terminal, so scripts and
/// logs never see it, and it is erased when the work is done.
class ProgressLine {
public:
    /// Shows `text` ("reading go.owl.xml.xz", ...) until the line is destroyed.
    explicit ProgressLine(std::string_view text);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// Shows how far the work is, as "<text> <done>/<total>"; redraws a few times a second at
    /// most, so it costs nothing in a tight loop.
    void update(std::size_t done, std::size_t total);

private:
    void draw(const std::string& line);

    bool shown_;
    std::string text_;
    std::uint64_t lastDraw_ = 0;
};

} // namespace dozuv::tool
