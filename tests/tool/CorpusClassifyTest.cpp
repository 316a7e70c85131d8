/*
 * Classifies each listed corpus ontology twice, once with the default format and once with
 * `--format ofn`, and requires identical output. An ontology that is absent from the corpus folder
 * is skipped, not failed.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace dozuv::testing;

// The parameter is a bare file name, resolved against `DOZUV_CORPUS_DIR` in the test body.
class CorpusClassify : public ::testing::TestWithParam<const char*> {};

// Two runs on the same ontology print the same bytes, so outputs of two reasoners can be
// compared with diff.
TEST_P(CorpusClassify, FunctionalSyntaxIsTheSameAcrossRuns) {
    const std::filesystem::path path = std::filesystem::path(DOZUV_CORPUS_DIR) / GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
    ToolRun first = runTool({"classify", path.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out.rfind("Ontology(\n", 0), 0u);
    ToolRun second = runTool({"classify", "--format", "ofn", path.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // `EXPECT_TRUE` on the comparison keeps a failure from printing both outputs, which can be
    // very long.
    EXPECT_TRUE(first.out == second.out) << GetParam() << ": the two runs differ";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusClassify,
                         ::testing::Values("CommonCoreOntologiesMerged.ttl", "camera.owl",
                                           "dmkb.owl.xml", "family-benchmark_rich_background.owl",
                                           "fbdv.ofn", "food.owl", "go.owl.xml.xz", "koala.owl",
                                           "opengalen-no-propchains.owl.xml", "ordo.owl",
                                           "owl2primer-family.ofn", "owl2primer-family.owl",
                                           "owl2primer-family.owx", "owl2primer-family.ttl",
                                           "people+pets.owl", "pizza.owl",
                                           "roberts-family-full-D.owl.xml", "univ-bench.owl",
                                           "university0-0.owl", "wine.owl"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique. "people+pets.owl" becomes "people_pets_owl";
                             // keeping the extension tells the four `owl2primer-family` files
                             // apart.
                             std::string name;
                             for (const char* c = param.param; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
