// The matchmaking properties the description fuzzer checks, on what it found and on a fixed
// sweep of pseudo-random inputs, so that a regression shows without running the fuzzer.

#include "fuzz/DescriptionProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

void expectPropertiesHold(const std::vector<std::uint8_t>& bytes) {
    if (auto fault = dozuv::fuzz::checkDescriptionProperties(bytes.data(), bytes.size()))
        ADD_FAILURE() << *fault;
}

} // namespace

TEST(DescriptionProperties, HoldOnTheFuzzerFindings) {
    const fs::path folder = fs::path(DOZUV_FIXTURES_DIR) / "fuzz" / "descriptions";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no findings kept under " << folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        expectPropertiesHold(
            std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
}

TEST(DescriptionProperties, HoldOnPseudoRandomInputs) {
    std::mt19937 random(14);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes(random() % 200);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random());
        SCOPED_TRACE(i);
        expectPropertiesHold(bytes);
        if (HasFailure()) break;
    }
}
