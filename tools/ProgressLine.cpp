#include "ProgressLine.h"

#include "model/logging/Logger.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace dozuv::tool {
namespace {

constexpr std::uint64_t kRedrawInterval = 100'000'000; // nanoseconds

// "\r" back to the start of the line, "ESC [ K" erases to its end.
constexpr const char* kErase = "\r\033[K";

std::size_t terminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

} // namespace

ProgressLine::ProgressLine(std::string_view text)
    : shown_(::isatty(STDERR_FILENO) == 1), text_(text) {
    if (shown_) draw(text_ + "...");
}

ProgressLine::~ProgressLine() {
    if (!shown_) return;
    std::fputs(kErase, stderr);
    std::fflush(stderr);
}

void ProgressLine::update(std::size_t done, std::size_t total) {
    if (!shown_) return;
    const std::uint64_t now = Logger::ticks();
    if (now - lastDraw_ < kRedrawInterval && done != total) return;
    lastDraw_ = now;
    draw(text_ + " " + std::to_string(done) + "/" + std::to_string(total));
}

void ProgressLine::draw(const std::string& line) {
    // A line longer than the terminal would wrap, and erasing would then leave its first rows
    // behind; the last column stays free for the cursor.
    std::string shown = line;
    const std::size_t width = terminalWidth() - 1;
    std::size_t columns = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if ((static_cast<unsigned char>(shown[i]) & 0xC0) == 0x80) continue;
        if (++columns > width) {
            shown.resize(i);
            break;
        }
    }
    std::fputs(kErase, stderr);
    std::fputs(shown.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace dozuv::tool
