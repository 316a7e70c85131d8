#pragma once

#include "model/logging/Logger.h"

#include <string>

namespace dozuv {

/// A logger of one's own that collects its lines, each followed by a line feed, so that a
/// report can be handed over as text without touching the process-wide loggers.
class TextLogger final : public Logger {
public:
    TextLogger() = default;

    const std::string& text() const { return text_; }

protected:
    void logLine(std::string_view line) override;

private:
    std::string text_;
};

/// The library's report of `value` (anything a logger logs), as text.
template <class T> std::string reportOf(T&& value) {
    TextLogger logger;
    logger.log(value);
    return logger.text();
}

} // namespace dozuv
