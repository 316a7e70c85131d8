/*
 * Loads ontologies that import others and checks which axioms arrive, which warnings come back and
 * when an import is left alone. Each test creates its own manager, loads a fixture or a string
 * through it, and then builds the axioms it expects in that same manager's term store, so that
 * comparing term ids is enough to find them in the result. An import that cannot be resolved is
 * expected as a warning on a load that succeeds, not as an error.
 */
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace dozuv;

namespace {

std::filesystem::path fixture(const char* relative) {
    return std::filesystem::path(DOZUV_FIXTURES_DIR) / "imports" / relative;
}

// The comparison in contains() works only if make() gives an equal term the id it already has, so
// this must use the manager that loaded the ontology. The operand order counts: the subclass goes
// first.
TermId subClassOf(OWLOntologyManager& manager, std::string_view sub, std::string_view super) {
    TermStore& terms = manager.mutableTerms();
    TermId ops[] = {terms.entity(TermKind::Class, OWLIRI::create(sub)),
                    terms.entity(TermKind::Class, OWLIRI::create(super))};
    return terms.make(TermKind::SubClassOf, ops);
}

// Reads result.ontology without a check, so call it only after the load was asserted to have
// succeeded.
bool contains(const LoadResult& result, TermId axiom) {
    auto ids = result.ontology->axiomIds();
    return std::find(ids.begin(), ids.end(), axiom) != ids.end();
}

TEST(Imports, CatalogMapsTheImportToALocalFile) {
    auto manager = OWLOntologyManager::create();
    LoadResult r = manager->loadOntologyFromDocument(fixture("catalog/root.ttl"));
    ASSERT_TRUE(r) << r.error->toString();
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // reached while the list is empty.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_TRUE(contains(r, subClassOf(*manager, "http://example.org/imports/lib#Person",
                                       "http://example.org/imports/lib#Agent")));
    EXPECT_TRUE(contains(r, subClassOf(*manager, "http://example.org/imports/root#Reader",
                                       "http://example.org/imports/lib#Person")));
    ASSERT_EQ(r.ontology->importsDeclarations().size(), 1u);
    EXPECT_EQ(r.ontology->ontologyIRI()->string(), "http://example.org/imports/root");
    // Agent, Person and Reader: the count covers classes from both documents, while the ontology
    // IRI above stays that of the root.
    EXPECT_EQ(r.ontology->classCountExcludingBuiltIns(), 3u);
}

TEST(Imports, NotFollowedWhenAskedNot) {
    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    options.followImports = false;
    LoadResult r = manager->loadOntologyFromDocument(fixture("catalog/root.ttl"), options);
    ASSERT_TRUE(r) << r.error->toString();
    // Leaving an import alone on request is not a failure: there is no warning, and the
    // declaration is still recorded.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_FALSE(contains(r, subClassOf(*manager, "http://example.org/imports/lib#Person",
                                        "http://example.org/imports/lib#Agent")));
    EXPECT_EQ(r.ontology->importsDeclarations().size(), 1u);
}

TEST(Imports, CyclesEndAndUnresolvedImportsAreWarnings) {
    auto manager = OWLOntologyManager::create();
    LoadResult r = manager->loadOntologyFromDocument(fixture("cycle/a.owx"));
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_EQ(r.ontology->syntax(), OntologySyntax::OWLXML);
    EXPECT_TRUE(contains(
        r, subClassOf(*manager, "http://example.org/cycle/a#A", "http://example.org/cycle/b#B")));
    EXPECT_TRUE(contains(
        r, subClassOf(*manager, "http://example.org/cycle/b#B", "http://example.org/cycle/a#A")));
    // Only the missing document may be reported; coming back to a document through the cycle adds
    // no warning of its own.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("http://example.org/cycle/missing"), std::string::npos)
        << r.warnings[0];
}

TEST(Imports, AFileNamedLikeTheImportMustHoldThatOntology) {
    auto manager = OWLOntologyManager::create();
    LoadResult r = manager->loadOntologyFromDocument(fixture("mismatch/root.ttl"));
    ASSERT_TRUE(r) << r.error->toString();
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("http://example.org/mismatch/other"), std::string::npos)
        << r.warnings[0];
    EXPECT_EQ(r.ontology->classCountExcludingBuiltIns(), 1u);
}

} // namespace

namespace {

TEST(Imports, ADocumentInMemoryFollowsOnlyFileIris) {
    auto manager = OWLOntologyManager::create();
    std::string library = std::filesystem::absolute(fixture("catalog/library/lib-v1.owl")).string();
    std::string text = "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
                       "<http://example.org/memory> a owl:Ontology ;\n"
                       "    owl:imports <file://" +
                       library + "> , <http://example.org/imports/lib> .\n";
    LoadResult r = manager->loadOntologyFromText(text, "memory.ttl");
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_TRUE(contains(r, subClassOf(*manager, "http://example.org/imports/lib#Person",
                                       "http://example.org/imports/lib#Agent")));
    // The second import names the same ontology, already loaded through the first.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();

    // The same manager has just read this library, yet that must not resolve the import for a
    // later document. The warning begins with the name passed in for the text.
    LoadResult unresolved =
        manager->loadOntologyFromText("@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
                                      "<http://example.org/memory2> a owl:Ontology ; owl:imports "
                                      "<http://example.org/imports/lib> .\n",
                                      "memory2.ttl");
    ASSERT_TRUE(unresolved);
    ASSERT_EQ(unresolved.warnings.size(), 1u);
    EXPECT_NE(unresolved.warnings[0].find(
                  "memory2.ttl: unresolved import <http://example.org/imports/lib>"),
              std::string::npos)
        << unresolved.warnings[0];
}

} // namespace
