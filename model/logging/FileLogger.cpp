#include "model/logging/FileLogger.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace dozuv {

FileLogger::~FileLogger() {
    close();
}

void FileLogger::setUrl(std::optional<std::filesystem::path> url) {
    url_ = std::move(url);
    close();
}

void FileLogger::close() {
    if (target_ == Target::file) ::close(descriptor_);
    descriptor_ = -1;
    target_ = Target::notOpened;
}

void FileLogger::open() {
    target_ = Target::nullDevice;
    if (!url_) return;
    // O_APPEND moves to the end of the file before every write, atomically, so lines follow
    // whatever others have appended meanwhile. The first attempt never creates; a missing file
    // is created empty (without truncating one that appeared in between) and opened once more.
    int descriptor = ::open(url_->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(*url_, error);
        if (error) return;
        descriptor = ::open(absolute.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    }
    if (descriptor < 0) return;
    descriptor_ = descriptor;
    target_ = Target::file;
}

void FileLogger::logLine(std::string_view line) {
    if (target_ == Target::notOpened) open();
    if (target_ != Target::file) return;
    buffer_.assign(line);
    buffer_ += '\n';
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        ssize_t written = ::write(descriptor_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return; // write errors are not reported
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

} // namespace dozuv
