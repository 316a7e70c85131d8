#pragma once

#include "model/logging/Logger.h"

#include <optional>
#include <string>

namespace dozuv {

/// A logger that collects its lines, each followed by a line feed, in one text.
class DOZUV_API InMemoryLogger final : public Logger {
public:
    InMemoryLogger() = default;

    /// The lines logged since creation or the last `clear()`; absent when there are none.
    const std::optional<std::string>& output() const { return output_; }
    /// Forgets the collected lines.
    void clear() { output_.reset(); }

protected:
    void logLine(std::string_view line) override;

private:
    std::optional<std::string> output_;
};

} // namespace dozuv
