// The subsumption cache against a plain map: answers by ordered pair, overwritten in place,
// kept across growth, for class ids up to the largest 32-bit id.

#include "model/classification/SubsumptionCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

using namespace dozuv;

TEST(SubsumptionCache, AnswersByOrderedPairAndOverwritesInPlace) {
    SubsumptionCache cache;
    EXPECT_EQ(cache.find(1, 2), std::nullopt);
    cache.assign(1, 2, true);
    cache.assign(2, 1, false);
    cache.assign(0, 0, false);
    const IriId largest = 0xFFFFFFFELL; // ids are below the 32-bit count of interned IRIs
    cache.assign(largest, largest - 1, true);
    cache.assign(largest - 1, largest, false);
    EXPECT_EQ(cache.find(1, 2), true);
    EXPECT_EQ(cache.find(2, 1), false);
    EXPECT_EQ(cache.find(0, 0), false);
    EXPECT_EQ(cache.find(largest, largest - 1), true);
    EXPECT_EQ(cache.find(largest - 1, largest), false);
    EXPECT_EQ(cache.find(largest, largest), std::nullopt);
    EXPECT_EQ(cache.size(), 5u);

    cache.assign(1, 2, false);
    cache.assign(2, 1, true);
    EXPECT_EQ(cache.find(1, 2), false);
    EXPECT_EQ(cache.find(2, 1), true);
    EXPECT_EQ(cache.size(), 5u);
}

TEST(SubsumptionCache, KeepsEveryAnswerThroughGrowth) {
    SubsumptionCache cache;
    std::map<std::pair<IriId, IriId>, bool> expected;
    std::uint64_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto a = static_cast<IriId>((x >> 33) % 3000);
        const auto b = static_cast<IriId>((x >> 13) % 3000);
        const bool value = ((x >> 7) & 1) != 0;
        cache.assign(a, b, value);
        expected[{a, b}] = value;
    }
    ASSERT_EQ(cache.size(), expected.size());
    for (const auto& [pair, value] : expected)
        ASSERT_EQ(cache.find(pair.first, pair.second), value) << pair.first << ", " << pair.second;
    EXPECT_EQ(cache.find(3000, 0), std::nullopt);
}
