// Replays the inputs the reader fuzzers found (crashes, hangs, runaway memory), kept in
// fixtures/fuzz/<target>/: each must now load or fail with an error, quickly.

#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace dozuv;
namespace fs = std::filesystem;

// Loads each kept input through a manager of its own, so nothing carries over from one input to
// the next, and checks both the outcome and the time taken. A target without a directory is passed
// over, and a run that replays nothing is reported as skipped, not passed.
TEST(FuzzRegressions, EveryFindingLoadsOrFailsCleanly) {
    const fs::path root = fs::path(DOZUV_FIXTURES_DIR) / "fuzz";
    std::size_t replayed = 0;
    for (const char* target :
         {"functional-syntax", "rdf-xml", "turtle", "ntriples", "owl-xml", "compressed"}) {
        if (!fs::is_directory(root / target)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(root / target)) {
            SCOPED_TRACE(entry.path().string());
            auto start = std::chrono::steady_clock::now();
            auto manager = OWLOntologyManager::create();
            LoadOptions options;
            options.followImports = false;
            LoadResult result = manager->loadOntologyFromDocument(entry.path(), options);
            // Exactly one of the two must be set: having both or neither makes the booleans equal
            // and fails.
            EXPECT_NE(result.ontology != nullptr, result.error.has_value());
            if (result.error) {
                EXPECT_FALSE(result.error->message.empty());
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            ++replayed;
        }
    }
    if (replayed == 0) GTEST_SKIP() << "no findings kept under " << root;
}
