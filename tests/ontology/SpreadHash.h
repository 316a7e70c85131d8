#pragma once

#include <cstdint>

namespace dozuv::testing {

/// A hash that spreads consecutive keys over every bit, for the tests of the hash indexes.
inline std::uint64_t spreadHash(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace dozuv::testing
