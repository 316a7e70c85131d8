#include "model/description/FillerMemo.h"
#include "model/description/SemanticDescription.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dozuv;

// Results stored for single fillers and ordered pairs are found again, and only those, however
// many there are: the table starts in the memo itself and moves out as it grows.
TEST(FillerMemo, FindsEveryStoredResultAcrossGrowth) {
    for (std::size_t n : {1U, 11U, 12U, 13U, 48U, 49U, 3000U}) {
        std::vector<SemanticDescription> fillers(n + 1);
        FillerMemo<std::size_t> memo;
        const SemanticDescription* unused = &fillers[n];
        EXPECT_EQ(memo.find(unused), nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            // A pair, and the first of the pair alone: distinct keys.
            const SemanticDescription* a = &fillers[i];
            const SemanticDescription* b = &fillers[(i * 7 + 3) % n];
            EXPECT_EQ(memo.store(a, b, 2 * i), 2 * i);
            EXPECT_EQ(memo.store(a, nullptr, 2 * i + 1), 2 * i + 1);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const SemanticDescription* a = &fillers[i];
            const SemanticDescription* b = &fillers[(i * 7 + 3) % n];
            const std::size_t* pair = memo.find(a, b);
            const std::size_t* single = memo.find(a);
            ASSERT_NE(pair, nullptr) << n << " " << i;
            ASSERT_NE(single, nullptr) << n << " " << i;
            EXPECT_EQ(*pair, 2 * i);
            EXPECT_EQ(*single, 2 * i + 1);
            // Pairs are ordered: (b, a) is there only when stored for b's own partner.
            const bool reverseStored = (((i * 7 + 3) % n) * 7 + 3) % n == i;
            EXPECT_EQ(memo.find(b, a) != nullptr, reverseStored);
            EXPECT_EQ(memo.find(a, unused), nullptr);
            EXPECT_EQ(memo.find(unused, a), nullptr);
        }
        // Storing again replaces the result.
        memo.store(&fillers[0], nullptr, 99);
        EXPECT_EQ(*memo.find(&fillers[0]), 99U);
    }
}
