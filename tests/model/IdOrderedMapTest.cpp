/*
 * Checks an insertion-ordered map keyed by integer ids, and the index type that finds positions
 * for ids, by comparing them with simple models. The map and a plain list of pairs receive the
 * same pseudo-random operations; return values are compared step by step, and the full content,
 * order and ranks once a seed's steps are done. The index is checked separately with evenly spaced
 * ids.
 */
#include "model/ids/IdOrderedMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace dozuv;

namespace {

/// The plainest insertion-ordered map: a list of pairs searched from the front.
struct ReferenceMap {
    std::vector<std::pair<std::int64_t, int>> entries;

    // Gives the end iterator when the id is absent. Later insertions or erasures in the list can
    // invalidate the result.
    auto position(std::int64_t id) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const auto& e) { return e.first == id; });
    }
};

} // namespace

// Random operations on keys that collide in the index (a small range, strides of powers of
// two) against the reference: the same answers, the same values, the same order, whether the
// map is small and scanned, indexed, filled by batches, or shrinking back through compaction.
TEST(IdOrderedMap, AgreesWithAListOfPairs) {
    // The standard fixes the output of mt19937 for a seed, so the seed and step in a failure
    // message are enough to replay it.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        // Seed 5 gives stride 32, so its ids 0, 32, 64 and so on agree in their low five bits.
        // Seed 12 wraps round to stride 1.
        const std::int64_t stride = std::int64_t{1} << (seed % 12);
        // Seeds divisible by 3 draw from 6 ids and never hold more than 6 entries; the others can
        // reach 300.
        const int range = seed % 3 == 0 ? 6 : 300;
        IdOrderedMap<int> map;
        ReferenceMap reference;
        for (int step = 0; step < 3000; ++step) {
            const std::int64_t id = stride * static_cast<std::int64_t>(random() % range);
            const int value = step;
            // Of the 11 values, 0 to 3 insert, 4 to 6 assign, 7 and 8 erase, 9 looks up and 10
            // assigns a batch. After step 2500, 9 erases as well, which tilts the run towards
            // removal.
            const auto operation = random() % 11;
            const auto it = reference.position(id);
            const bool present = it != reference.entries.end();
            if (operation == 10) {
                // A batch, repeats and ids already present included.
                std::vector<std::pair<std::int64_t, int>> batch;
                // With k at most 23, the values differ within a batch and between batches: step 7
                // gives 701 to 723. A repeated id therefore shows whether its last value won while
                // its first position was kept.
                for (auto k = random() % 24; k > 0; --k)
                    batch.emplace_back(stride * static_cast<std::int64_t>(random() % range),
                                       step * 100 + static_cast<int>(k));
                map.assignEach(batch.size(), [&](std::size_t i) { return batch[i]; });
                for (const auto& [batchId, batchValue] : batch) {
                    const auto at = reference.position(batchId);
                    if (at != reference.entries.end())
                        at->second = batchValue;
                    else
                        reference.entries.emplace_back(batchId, batchValue);
                }
            } else if (operation < 4) {
                // Inserting an id that is present must report false and leave the old value; the
                // reference is left unchanged to match.
                ASSERT_EQ(map.insert(id, value), !present) << seed << " " << step;
                if (!present) reference.entries.emplace_back(id, value);
            } else if (operation < 7) {
                map.assign(id, value);
                if (present)
                    it->second = value;
                else
                    reference.entries.emplace_back(id, value);
            } else if (operation < 9 || step > 2500) {
                ASSERT_EQ(map.erase(id), present) << seed << " " << step;
                if (present) reference.entries.erase(it);
            } else {
                const int* found = map.find(id);
                ASSERT_EQ(found != nullptr, present) << seed << " " << step;
                if (found != nullptr) {
                    ASSERT_EQ(*found, it->second);
                }
            }
        }
        std::vector<std::pair<std::int64_t, int>> seen;
        map.forEach([&](std::int64_t id, int value) { seen.emplace_back(id, value); });
        EXPECT_EQ(seen, reference.entries) << seed;
        // Walked by rank, the same entries; without gaps, the ranks count from 0.
        std::vector<std::pair<std::int64_t, int>> byRank;
        std::uint32_t expectedRank = 0;
        map.forEachRank([&](std::uint32_t rank) {
            byRank.emplace_back(map.idAtRank(rank), map.atRank(rank));
            // Erasing may leave unused ranks behind, so consecutive numbering is required only
            // while the map reports no gaps.
            if (map.gapless()) {
                EXPECT_EQ(rank, expectedRank++) << seed;
            }
        });
        EXPECT_EQ(byRank, reference.entries) << seed;
        EXPECT_EQ(map.size(), reference.entries.size()) << seed;
        for (const auto& [id, value] : reference.entries)
            ASSERT_TRUE(map.find(id) != nullptr && *map.find(id) == value) << seed << " " << id;
    }
}

TEST(IdIndex, FindOrAssignAnswersWhatWasThere) {
    IdIndex index;
    for (std::int64_t id = 0; id < 1000; ++id)
        EXPECT_EQ(index.findOrAssign(id * 64, static_cast<std::uint32_t>(id)), IdIndex::kAbsent);
    for (std::int64_t id = 0; id < 1000; ++id) {
        // The 7 offered here must be ignored, because the id already has a position; the lookup
        // that follows would expose an overwrite.
        EXPECT_EQ(index.findOrAssign(id * 64, 7), static_cast<std::uint32_t>(id));
        EXPECT_EQ(index.find(id * 64), static_cast<std::uint32_t>(id));
    }
    EXPECT_EQ(index.size(), 1000u);
    EXPECT_EQ(index.find(1), IdIndex::kAbsent);
}
