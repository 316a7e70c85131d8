#pragma once

#include "StreamLogger.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace dozuv::tool {

/// Times the phases of one subcommand (`--timing`): each phase measured is reported on
/// standard error as "<title>: <milliseconds> ms" through a logger, as it ends. When timing is
/// off, the work simply runs.
class PhaseTimer {
public:
    explicit PhaseTimer(bool enabled) : enabled_(enabled) {}

    /// Runs `work`, reports its time under `title` when timing is on, and returns its result.
    template <class Work> decltype(auto) measure(std::string_view title, Work&& work) {
        const std::uint64_t start = Logger::ticks();
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            std::forward<Work>(work)();
            report(title, start);
        } else {
            decltype(auto) result = std::forward<Work>(work)();
            report(title, start);
            return result;
        }
    }

private:
    void report(std::string_view title, std::uint64_t start);

    bool enabled_;
};

} // namespace dozuv::tool
