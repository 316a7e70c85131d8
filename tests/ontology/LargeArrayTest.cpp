#include "ontology/LargeArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dozuv {
namespace {

struct Pair {
    std::uint32_t a;
    std::uint32_t b;
};

// Growing one value at a time crosses from heap blocks to kernel blocks moved in place; the
// contents must survive every move.
TEST(LargeArray, KeepsItsValuesAcrossEveryKindOfGrowth) {
    LargeArray<Pair> values;
    const std::uint32_t count = 3'000'000; // 24 MB: several moves past a megabyte
    for (std::uint32_t i = 0; i < count; ++i)
        values.push_back({i, ~i});
    ASSERT_EQ(values.size(), count);
    for (std::uint32_t i = 0; i < count; i += 997) {
        EXPECT_EQ(values[i].a, i);
        EXPECT_EQ(values[i].b, ~i);
    }
    EXPECT_EQ(values.back().a, count - 1);

    LargeArray<Pair> moved(std::move(values));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(moved[count / 2].a, count / 2);
}

TEST(LargeArray, AppendsFromItselfAndFillsWhatItAdds) {
    LargeArray<std::uint32_t> values;
    values.append(std::vector<std::uint32_t>{1, 2, 3});
    // Appending part of itself while it must grow: the source moves with it.
    for (int round = 0; round < 20; ++round)
        values.append(std::span<const std::uint32_t>(values.data(), values.size()));
    ASSERT_EQ(values.size(), std::size_t{3} << 20);
    for (std::size_t i = 0; i < values.size(); i += 4099)
        EXPECT_EQ(values[i], i % 3 + 1);

    values.resize(2);
    values.resize(600'000); // past a megabyte: new values are zero, not old contents
    EXPECT_EQ(values[1], 2u);
    EXPECT_EQ(values[2], 0u);
    EXPECT_EQ(values[599'999], 0u);

    values.assign(5, 7);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(values[4], 7u);
}

} // namespace
} // namespace dozuv
