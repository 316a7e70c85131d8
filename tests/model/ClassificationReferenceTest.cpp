// The library's classification against the literal searches (ReferenceClassification.h), on
// every corpus ontology and on a table of seeded generated TBoxes: the same taxonomy, built the
// same way, and the same consistency answers.

#include "KBFixture.h"
#include "ReferenceClassification.h"

#include "bench/GeneratedTBox.h"

#include <filesystem>

using namespace dozuv;
using namespace dozuv::testing;

namespace {

std::vector<std::string> unsatisfiable(const Taxonomy& t) {
    std::vector<std::string> out;
    if (t.bottom().equivalents())
        t.bottom().equivalents()->forEach(
            [&](IriId id) { out.emplace_back(OWLIRI::fromId(id).string()); });
    return out;
}

// Classifies `ontology` both ways (from fresh knowledge bases) and compares; with
// `stopIfInconsistent`, the run that stops at the first unsatisfiable class. Returns the
// library's statistics of the run (how often its shortcuts applied).
KBWrapper::Statistics expectSameAsReference(const OWLOntology& ontology, bool stopIfInconsistent,
                                            const std::string& what) {
    KBWrapper fast(ontology);
    KBWrapper literal(ontology);
    ReferenceClassifier reference(literal);
    bool fastResult = fast.computeTaxonomy(stopIfInconsistent);
    bool referenceResult = reference.computeTaxonomy(stopIfInconsistent);
    EXPECT_EQ(fastResult, referenceResult) << what;
    EXPECT_EQ(fast.state().isClassified, reference.state().isClassified) << what;
    EXPECT_EQ(fast.state().isConsistent, reference.state().isConsistent) << what;
    EXPECT_EQ(unsatisfiable(fast.taxonomy()), unsatisfiable(reference.taxonomy())) << what;
    std::string a = taxonomyDump(fast.taxonomy());
    std::string b = taxonomyDump(reference.taxonomy());
    const KBWrapper::Statistics statistics = fast.statistics();
    if (a == b) return statistics;
    // Report the first differing line rather than two whole taxonomies.
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    int line = 1;
    while (std::getline(sa, la) && std::getline(sb, lb) && la == lb)
        ++line;
    ADD_FAILURE() << what << ": taxonomies differ at line " << line
                  << "\n  fast:      " << la.substr(0, 300)
                  << "\n  reference: " << lb.substr(0, 300);
    return statistics;
}

class CorpusClassification : public ::testing::TestWithParam<const char*> {};

const char* const kCorpus[] = {
    "camera.owl",
    "koala.owl",
    "pizza.owl",
    "wine.owl",
    "food.owl",
    "people+pets.owl",
    "univ-bench.owl",
    "fbdv.ofn",
    "owl2primer-family.ofn",
    "roberts-family-full-D.owl.xml",
    "dmkb.owl.xml",
    "CommonCoreOntologiesMerged.ttl",
    "opengalen-no-propchains.owl.xml",
    "ordo.owl",
    "go.owl.xml.xz",
    "family-benchmark_rich_background.owl",
};

} // namespace

TEST_P(CorpusClassification, SameTaxonomyAsTheLiteralSearches) {
    std::filesystem::path path = std::filesystem::path(DOZUV_CORPUS_DIR) / GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    options.followImports = false;
    LoadResult loaded = manager->loadOntologyFromDocument(path, options);
    ASSERT_TRUE(loaded) << loaded.error->toString();
    expectSameAsReference(*loaded.ontology, false, GetParam());
    expectSameAsReference(*loaded.ontology, true, std::string(GetParam()) + " (consistency run)");
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusClassification, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A seeded table: small TBoxes with every construct at high rates (definition cycles, named
// and complex equivalences, disjointness, number restrictions, nested universals, unsatisfiable
// classes), over shallow and deep, narrow and wide hierarchies.
TEST(GeneratedClassification, SameTaxonomyAsTheLiteralSearches) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const int classes = 8 + static_cast<int>((seed * 37) % 140);
        const std::string text =
            generated::generateTBox(generated::stressShape(classes, seed), seed);
        auto manager = OWLOntologyManager::create();
        LoadResult loaded = manager->loadOntologyFromText(text, "generated.ofn");
        ASSERT_TRUE(loaded) << "seed " << seed << ": " << loaded.error->toString();
        expectSameAsReference(*loaded.ontology, false, "seed " + std::to_string(seed));
        expectSameAsReference(*loaded.ontology, true,
                              "seed " + std::to_string(seed) + " (consistency run)");
    }
}

// Unsatisfiable classes defined by complex equivalences (two parents declared disjoint), which
// other definitions name as parents and fillers and which sit in definition cycles: their top
// searches are skipped where they could only find the bottom node. The table must exercise
// that, and the consistency run must stop where the literal one does.
TEST(GeneratedClassification, UnsatisfiableDefinitionsMatchTheLiteralSearches) {
    std::uint64_t skipped = 0;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        const int classes = 20 + static_cast<int>((seed * 53) % 200);
        generated::TBoxShape shape = generated::stressShape(classes, seed);
        shape.defined = 0.4;
        shape.unsatisfiableDefinition = 0.15;
        shape.cycle = seed % 2 == 0 ? 0.1 : 0.02;
        const std::string text = generated::generateTBox(shape, seed);
        auto manager = OWLOntologyManager::create();
        LoadResult loaded = manager->loadOntologyFromText(text, "generated.ofn");
        ASSERT_TRUE(loaded) << "seed " << seed << ": " << loaded.error->toString();
        skipped += expectSameAsReference(*loaded.ontology, false, "seed " + std::to_string(seed))
                       .searchesSkipped;
        expectSameAsReference(*loaded.ontology, true,
                              "seed " + std::to_string(seed) + " (consistency run)");
    }
    EXPECT_GT(skipped, 1000U);
}

// Definitions below many parents on different levels, over deep hierarchies: the bottom
// searches below several predecessors take their leaves from whichever walk down from them
// finishes first. The table must exercise walks other than the first one's.
TEST(GeneratedClassification, DefinitionsBelowManyParentsMatchTheLiteralSearches) {
    std::uint64_t later = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        const int classes = 30 + static_cast<int>((seed * 61) % 250);
        generated::TBoxShape shape = generated::stressShape(classes, seed);
        shape.minDepth = 4 + static_cast<int>(seed % 5);
        shape.maxDepth = shape.minDepth + 6;
        shape.defined = 0.4;
        shape.definedManyParents = 0.4;
        shape.secondParent = 0.5;
        const std::string text = generated::generateTBox(shape, seed);
        auto manager = OWLOntologyManager::create();
        LoadResult loaded = manager->loadOntologyFromText(text, "generated.ofn");
        ASSERT_TRUE(loaded) << "seed " << seed << ": " << loaded.error->toString();
        later += expectSameAsReference(*loaded.ontology, false, "seed " + std::to_string(seed))
                     .leavesFromLaterWalks;
        expectSameAsReference(*loaded.ontology, true,
                              "seed " + std::to_string(seed) + " (consistency run)");
    }
    EXPECT_GT(later, 200U);
}

// The biomedical shape at a size where the searches meet wide levels and many definitions.
TEST(GeneratedClassification, BiomedicalShapeMatchesTheLiteralSearches) {
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        auto manager = OWLOntologyManager::create();
        LoadResult loaded = manager->loadOntologyFromText(
            generated::generateTBox(generated::biomedicalShape(3000), seed), "generated.ofn");
        ASSERT_TRUE(loaded) << loaded.error->toString();
        expectSameAsReference(*loaded.ontology, false, "biomedical seed " + std::to_string(seed));
    }
}
