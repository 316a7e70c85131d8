#include "HugePageHeap.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
#define DOZUV_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DOZUV_SANITIZED_BUILD 1
#endif

#if defined(__GLIBC__) && !defined(DOZUV_SANITIZED_BUILD)
#define DOZUV_RESTART_WITH_HUGE_PAGES 1
#endif

namespace dozuv::tool {
#ifdef DOZUV_RESTART_WITH_HUGE_PAGES
namespace {

// Below this much input, starting again saves a few tens of milliseconds at most, and the
// larger pages cost a megabyte or two of memory, a share that counts in a small run.
constexpr std::uintmax_t kLargeInput = std::uintmax_t{8} << 20;
// A compressed document holds several times its size in text.
constexpr std::uintmax_t kCompressedFactor = 8;

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The bytes of input the arguments name: each argument that is a regular file (or the value of
// an `--option=FILE`), compressed ones counted as what they expand to, roughly.
std::uintmax_t inputBytes(int argc, char** argv) {
    std::uintmax_t total = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            if (const std::size_t equals = argument.find('='); equals != argument.npos)
                argument.remove_prefix(equals + 1);
        const std::string path(argument);
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        const auto size = static_cast<std::uintmax_t>(status.st_size);
        total += endsWith(path, ".gz") || endsWith(path, ".xz") ? size * kCompressedFactor : size;
    }
    return total;
}

} // namespace
#endif

// A loaded knowledge base is millions of small objects, and glibc's allocator grows its heap
// in pages of 4 KB, which the kernel hands out one fault at a time. On large inputs those
// faults take a tenth to a third of a run (more on virtual machines, where each one costs
// microseconds), while a heap of 2 MB pages takes hundreds of times fewer. glibc reads that
// choice (the tunable glibc.malloc.hugetlb) only from the environment at start-up, so the
// program sets it and starts itself again. A user's own setting of it, either way, is left
// alone; it also marks the restarted run, which therefore never restarts.
void restartWithHugePageHeap(int argc, char** argv) {
#ifdef DOZUV_RESTART_WITH_HUGE_PAGES
    constexpr std::string_view kTunable = "glibc.malloc.hugetlb";
    constexpr const char* kVariable = "GLIBC_TUNABLES";
    std::optional<std::string> before;
    if (const char* value = std::getenv(kVariable)) before = value;
    if (before && before->find(kTunable) != std::string::npos) return;
    // Under valgrind, the restarted program would run outside it.
    if (const char* preload = std::getenv("LD_PRELOAD");
        preload != nullptr && std::string_view(preload).find("vgpreload") != std::string::npos)
        return;
    if (inputBytes(argc, argv) < kLargeInput) return;
    std::string tunables = before ? *before + ":" : std::string();
    tunables.append(kTunable).append("=1");
    if (::setenv(kVariable, tunables.c_str(), 1) != 0) return;
    // By its path rather than through /proc/self/exe: under an emulator or an instrumenting
    // tool, that link names the tool's own executable.
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length > 0 && static_cast<std::size_t>(length) < self.size()) {
        self.resize(static_cast<std::size_t>(length));
        ::execv(self.c_str(), argv);
    }
    // Still here: no restart. The environment goes back to what the user gave.
    if (before)
        ::setenv(kVariable, before->c_str(), 1);
    else
        ::unsetenv(kVariable);
#else
    (void)argc;
    (void)argv;
#endif
}

} // namespace dozuv::tool
