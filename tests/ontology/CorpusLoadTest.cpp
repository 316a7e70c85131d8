/*
 * Loads real ontology files from the corpus folder and compares what was read with a table of
 * expected counts, one parameterized test per file. These runs leave imports unfollowed, so the
 * counts cover each file's own content. Two further tests load with the default options, which do
 * follow imports: one through an import cycle, one with an import that cannot be loaded. A file
 * absent from the folder skips its test instead of failing it.
 */
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace dozuv;

namespace {

// What the standard Java OWL tools read from each corpus file, imports not followed.
struct CorpusCase {
    const char* file;
    // The loader is given only a path, so this checks the syntax it settled on. The extension
    // alone does not decide it: .owl.xml rows are OWL/XML, while .owl rows are RDF/XML.
    OntologySyntax syntax;
    // Built-in classes such as owl:Thing are left out of this count.
    std::size_t classes;
    std::size_t individuals;
    std::size_t subClassOf;
    std::size_t equivalentClasses;
    std::size_t disjointClasses;
    std::size_t classAssertions;
};

const CorpusCase kCorpus[] = {
    {"CommonCoreOntologiesMerged.ttl", OntologySyntax::Turtle, 1431, 350, 1570, 57, 26, 362},
    {"camera.owl", OntologySyntax::RDFXML, 12, 2, 10, 3, 0, 2},
    {"dmkb.owl.xml", OntologySyntax::OWLXML, 696, 653, 1154, 111, 114, 893},
    {"family-benchmark_rich_background.owl", OntologySyntax::RDFXML, 18, 202, 27, 0, 0, 1052},
    {"fbdv.ofn", OntologySyntax::FunctionalSyntax, 250, 0, 712, 9, 6, 0},
    {"food.owl", OntologySyntax::RDFXML, 64, 57, 102, 27, 38, 45},
    {"go.owl.xml.xz", OntologySyntax::OWLXML, 38555, 0, 72303, 0, 3, 0},
    {"koala.owl", OntologySyntax::RDFXML, 20, 6, 17, 6, 1, 6},
    {"opengalen-no-propchains.owl.xml", OntologySyntax::OWLXML, 4712, 0, 7172, 474, 0, 0},
    {"ordo.owl", OntologySyntax::RDFXML, 15239, 0, 53379, 0, 0, 0},
    {"owl2primer-family.ofn", OntologySyntax::FunctionalSyntax, 21, 11, 9, 11, 2, 10},
    {"owl2primer-family.owl", OntologySyntax::RDFXML, 21, 11, 8, 11, 2, 10},
    {"owl2primer-family.owx", OntologySyntax::OWLXML, 21, 11, 9, 11, 2, 10},
    {"owl2primer-family.ttl", OntologySyntax::Turtle, 21, 11, 8, 11, 2, 10},
    {"people+pets.owl", OntologySyntax::RDFXML, 59, 21, 33, 21, 4, 24},
    {"pizza.owl", OntologySyntax::RDFXML, 99, 5, 259, 15, 398, 10},
    {"roberts-family-full-D.owl.xml", OntologySyntax::OWLXML, 61, 405, 5, 55, 4, 1},
    {"univ-bench.owl", OntologySyntax::RDFXML, 43, 0, 36, 6, 0, 0},
    {"university0-0.owl", OntologySyntax::RDFXML, 14, 1555, 0, 0, 0, 1623},
    {"wine.owl", OntologySyntax::RDFXML, 76, 161, 126, 61, 1, 182},
};

std::filesystem::path corpusFile(const char* name) {
    return std::filesystem::path(DOZUV_CORPUS_DIR) / name;
}

class CorpusLoad : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusLoad, MatchesTheReferenceCounts) {
    const CorpusCase& c = GetParam();
    std::filesystem::path path = corpusFile(c.file);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    // With imports followed, the counts would include axioms of other documents, and an import
    // that fails to load would add a warning, which the last check forbids.
    options.followImports = false;
    LoadResult result = manager->loadOntologyFromDocument(path, options);
    // ASSERT ends the test here on failure, before the ontology pointer is dereferenced. The
    // streamed message is evaluated only on failure, so the error is not touched after a
    // successful load.
    ASSERT_TRUE(result) << result.error->toString();
    const OWLOntology& ontology = *result.ontology;
    EXPECT_EQ(ontology.syntax(), c.syntax);
    EXPECT_EQ(ontology.classCountExcludingBuiltIns(), c.classes);
    EXPECT_EQ(ontology.namedIndividualsInSignature().size(), c.individuals);
    EXPECT_EQ(ontology.axiomCount(OWLAxiomType::SubClassOf), c.subClassOf);
    EXPECT_EQ(ontology.axiomCount(OWLAxiomType::EquivalentClasses), c.equivalentClasses);
    EXPECT_EQ(ontology.axiomCount(OWLAxiomType::DisjointClasses), c.disjointClasses);
    EXPECT_EQ(ontology.axiomCount(OWLAxiomType::ClassAssertion), c.classAssertions);
    // The message runs only when the list is not empty, so front() has an element to return.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and the names must
// be unique within the suite. For example, people+pets.owl becomes people_pets_owl.
std::string caseName(const ::testing::TestParamInfo<CorpusCase>& info) {
    std::string name = info.param.file;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusLoad, ::testing::ValuesIn(kCorpus), caseName);

// wine.owl and food.owl import each other by IRI; both files are in the corpus folder.
TEST(CorpusImports, WineAndFoodImportCycleEnds) {
    std::filesystem::path wine = corpusFile("wine.owl");
    // Both files must be present: without food.owl the import would have no local document to come
    // from.
    if (!std::filesystem::exists(wine) || !std::filesystem::exists(corpusFile("food.owl")))
        GTEST_SKIP() << "wine.owl or food.owl is not in the corpus";
    auto manager = OWLOntologyManager::create();
    // No options are passed, so imports are followed. Returning at all shows that the cycle was
    // cut.
    LoadResult result = manager->loadOntologyFromDocument(wine);
    ASSERT_TRUE(result) << result.error->toString();
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const OWLOntology& ontology = *result.ontology;
    // The imports closure: wine's own axioms and food's.
    EXPECT_GT(ontology.classCountExcludingBuiltIns(), 76u);
    // wine.owl has a single DisjointClasses axiom and food.owl has 38, so this bound is out of
    // reach unless the import was merged in.
    EXPECT_GE(ontology.axiomCount(OWLAxiomType::DisjointClasses), 38u);
    auto classes = ontology.classesInSignature();
    auto has = [&](std::string_view iri) {
        return std::any_of(classes.begin(), classes.end(),
                           [&](const OWLClass& c) { return c.IRI().string() == iri; });
    };
    EXPECT_TRUE(has("http://www.w3.org/TR/2003/CR-owl-guide-20030818/food#Meal"));
    EXPECT_TRUE(has("http://www.w3.org/TR/2003/CR-owl-guide-20030818/wine#Wine"));
}

TEST(CorpusImports, UnreachableImportIsAWarningNamingIt) {
    std::filesystem::path path = corpusFile("owl2primer-family.owl");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
    auto manager = OWLOntologyManager::create();
    LoadResult result = manager->loadOntologyFromDocument(path);
    ASSERT_TRUE(result) << result.error->toString();
    // A failed import does not fail the load: the result still holds an ontology, and the problem
    // is reported once.
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find(
                  "http://homepages.cs.ncl.ac.uk/phillip.lord/scratch/family-other.owl#"),
              std::string::npos)
        << result.warnings[0];
    // The same 8 as in the table row for this file: its own axioms are all kept.
    EXPECT_EQ(result.ontology->axiomCount(OWLAxiomType::SubClassOf), 8u);
}

} // namespace
