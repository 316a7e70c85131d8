#pragma once

#include "model/logging/Logger.h"

#include <cstdio>

namespace dozuv::tool {

/// The tool's own logger: writes each line, followed by a line feed, to a C stream (standard
/// output for reports, standard error for phase times), and lets the tool nest the library's
/// reports under headings of its own.
class StreamLogger final : public Logger {
public:
    explicit StreamLogger(std::FILE* stream) : stream_(stream) {}

    /// Nests every line logged during its lifetime one level deeper.
    using Logger::Nested;

protected:
    void logLine(std::string_view line) override;

private:
    std::FILE* stream_;
};

} // namespace dozuv::tool
