#include "ontology/CompactHashIndex.h"

#include "SpreadHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dozuv {
namespace {

using testing::spreadHash;

// Keys whose hashes spread out; keys whose hashes share their high bits (every lookup starts
// at one slot, so probes run long and wrap past the table's end); keys whose hashes share
// their tag, and one whose tag bits are those of an empty slot. The index grows many times,
// placing each id again by the hash the owner gives back.
TEST(CompactHashIndex, FindsEveryIdThroughGrowthAndWrapping) {
    struct Case {
        std::uint32_t count;
        std::uint64_t (*hash)(std::uint64_t);
    };
    const Case cases[] = {
        {300'000, [](std::uint64_t k) { return spreadHash(k); }},
        {3'000, [](std::uint64_t k) { return (std::uint64_t{0xFFFFFFF0u} << 32) | k; }},
        {3'000, [](std::uint64_t k) { return spreadHash(k) & ~std::uint64_t{0xFFFF}; }},
        {3'000, [](std::uint64_t k) { return (spreadHash(k) & ~std::uint64_t{0xFFFF}) | 1; }},
    };
    for (const Case& c : cases) {
        CompactHashIndex index(4);
        std::vector<std::uint64_t> keys;
        auto hashOf = [&](std::uint32_t id) { return c.hash(keys[id]); };
        for (std::uint32_t id = 0; id < c.count; ++id) {
            keys.push_back(id * 7 + 1);
            const std::uint32_t stored = index.findOrAdd(
                c.hash(keys.back()),
                [&](std::uint32_t other) { return keys[other] == keys.back(); }, [&] { return id; },
                hashOf);
            ASSERT_EQ(stored, id);
        }
        for (std::uint32_t id = 0; id < c.count; ++id) {
            const std::uint64_t key = keys[id];
            ASSERT_EQ(
                index.find(c.hash(key), [&](std::uint32_t other) { return keys[other] == key; }),
                id);
            // An absent key with the same hash is not found.
            ASSERT_EQ(index.find(c.hash(key), [](std::uint32_t) { return false; }),
                      CompactHashIndex::kAbsent);
        }
        // Adding a known key finds it instead.
        EXPECT_EQ(index.findOrAdd(
                      c.hash(keys[5]), [&](std::uint32_t other) { return keys[other] == keys[5]; },
                      [] { return 0u; }, hashOf),
                  5u);
    }
}

TEST(CompactHashIndex, ReservedRoomHoldsThatMany) {
    CompactHashIndex index(4);
    auto hashOf = [](std::uint32_t id) { return spreadHash(id); };
    index.reserve(100'000, hashOf);
    const std::size_t reserved = index.memoryUsage();
    for (std::uint32_t id = 0; id < 100'000; ++id)
        index.findOrAdd(
            spreadHash(id), [](std::uint32_t) { return false; }, [&] { return id; }, hashOf);
    EXPECT_EQ(index.memoryUsage(), reserved);
    for (std::uint32_t id = 0; id < 100'000; id += 101)
        EXPECT_EQ(index.find(spreadHash(id), [&](std::uint32_t other) { return other == id; }), id);
}

} // namespace
} // namespace dozuv
