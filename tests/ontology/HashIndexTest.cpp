#include "ontology/HashIndex.h"

#include "SpreadHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dozuv {
namespace {

using testing::spreadHash;

// Keys whose hashes spread out, and keys whose hashes all share their top bits (every lookup
// starts at one slot, so probes run long and wrap past the table's end), through many growths.
TEST(HashIndex, FindsEveryIdThroughGrowthAndWrapping) {
    struct Case {
        std::uint32_t count;
        std::uint64_t (*hash)(std::uint64_t);
    };
    const Case cases[] = {
        {300'000, [](std::uint64_t k) { return spreadHash(k); }},
        {3'000, [](std::uint64_t k) { return (std::uint64_t{0xFFFFFFF0u} << 32) | k; }},
    };
    for (const Case& c : cases) {
        HashIndex index(4);
        std::vector<std::uint64_t> keys;
        for (std::uint32_t id = 0; id < c.count; ++id) {
            keys.push_back(id * 7 + 1);
            const std::uint32_t stored = index.findOrAdd(
                c.hash(keys.back()),
                [&](std::uint32_t other) { return keys[other] == keys.back(); },
                [&] { return id; });
            ASSERT_EQ(stored, id);
        }
        for (std::uint32_t id = 0; id < c.count; ++id) {
            const std::uint64_t key = keys[id];
            ASSERT_EQ(
                index.find(c.hash(key), [&](std::uint32_t other) { return keys[other] == key; }),
                id);
            // An absent key with the same hash is not found.
            ASSERT_EQ(index.find(c.hash(key), [](std::uint32_t) { return false; }),
                      HashIndex::kAbsent);
        }
        // Adding a known key finds it instead.
        EXPECT_EQ(index.findOrAdd(
                      c.hash(keys[5]), [&](std::uint32_t other) { return keys[other] == keys[5]; },
                      [] { return 0u; }),
                  5u);
    }
}

TEST(HashIndex, ReservedRoomHoldsThatMany) {
    HashIndex index(4);
    index.reserve(100'000);
    const std::size_t reserved = index.memoryUsage();
    for (std::uint32_t id = 0; id < 100'000; ++id)
        index.add(spreadHash(id), id);
    EXPECT_EQ(index.memoryUsage(), reserved);
    for (std::uint32_t id = 0; id < 100'000; id += 101)
        EXPECT_EQ(index.find(spreadHash(id), [&](std::uint32_t other) { return other == id; }), id);
}

// The tail of a byte string is read with fixed-size loads; the hash must be the one the plain
// definition gives (the word's bytes copied in), for every tail length and any byte values,
// and it must read no byte past the string.
TEST(HashBytes, MatchesTheBytewiseDefinition) {
    const auto reference = [](std::string_view bytes) {
        const char* p = bytes.data();
        std::size_t n = bytes.size();
        std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        if (n > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            h = (h ^ word) * 0x94D049BB133111EBULL;
            h ^= h >> 29;
        }
        h *= 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 32);
    };
    std::string text;
    for (std::uint64_t i = 0; i < 40; ++i)
        text += static_cast<char>(spreadHash(i) | (i % 3 == 0 ? 0x80 : 0));
    for (std::size_t from = 0; from < 8; ++from) {
        for (std::size_t length = 0; from + length <= text.size(); ++length) {
            // A heap block of its own, so that a read past the end is a fault the address
            // sanitizer sees.
            const std::vector<char> block(text.begin() + static_cast<std::ptrdiff_t>(from),
                                          text.begin() + static_cast<std::ptrdiff_t>(from + length));
            const std::string_view piece(block.data(), block.size());
            ASSERT_EQ(hashBytes(piece), reference(piece)) << from << " " << length;
        }
    }
}

} // namespace
} // namespace dozuv
