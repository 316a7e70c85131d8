#pragma once

#include "model/logging/Logger.h"

namespace dozuv {

/// A logger that writes each line, followed by a line feed, to standard output.
class DOZUV_API StdOutLogger final : public Logger {
public:
    StdOutLogger() = default;

protected:
    void logLine(std::string_view line) override;
};

} // namespace dozuv
