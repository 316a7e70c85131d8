#pragma once

#include "model/logging/Logger.h"

#include <filesystem>
#include <optional>
#include <string>

namespace dozuv {

/// A logger that appends each line, followed by a line feed, to the end of a file: existing
/// content stays, a missing file is created, and lines go after whatever else has been
/// written to the file meanwhile. Without a file, or when the file can be neither opened nor
/// created, lines are discarded silently.
class DOZUV_API FileLogger final : public Logger {
public:
    FileLogger() = default;
    ~FileLogger() override;

    /// The file the lines go to; absent when they are discarded.
    const std::optional<std::filesystem::path>& url() const { return url_; }
    /// Sends later lines to `url` (discards them when absent). The file in use is closed, even
    /// when `url` names it again; the next line opens the file anew.
    void setUrl(std::optional<std::filesystem::path> url);

protected:
    void logLine(std::string_view line) override;

private:
    void open();
    void close();

    enum class Target { notOpened, nullDevice, file };

    std::optional<std::filesystem::path> url_;
    Target target_ = Target::notOpened;
    int descriptor_ = -1;
    std::string buffer_; // the line and its terminator, written in one call
};

} // namespace dozuv
