/*
 * Checks that one ontology written in several syntaxes is read as the same set of axioms. Files to
 * be compared are loaded through a single manager, and their axiom ids are sorted and compared as
 * vectors. The first test uses the fixture files and also checks ontology IRI, version IRI and
 * axiom count; the second uses two corpus files and is skipped when either is missing.
 */
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace dozuv;

namespace {

// Files may list their axioms in different orders; sorting removes that difference, so that == on
// the vectors compares content.
std::vector<TermId> sortedAxioms(const OWLOntology& ontology) {
    std::vector<TermId> ids(ontology.axiomIds().begin(), ontology.axiomIds().end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// One manager interns every structure once, so equal axiom sets are equal sets of term ids.
void expectSameAxioms(const std::vector<std::filesystem::path>& files, OntologySyntax firstSyntax) {
    // The manager must be shared by all files in the loop: ids given out by separate managers
    // would not be comparable.
    auto manager = OWLOntologyManager::create();
    std::vector<TermId> reference;
    for (const auto& file : files) {
        LoadResult result = manager->loadOntologyFromDocument(file);
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(result) << result.error->toString();
        EXPECT_TRUE(result.warnings.empty()) << file << ": " << result.warnings.front();
        std::vector<TermId> axioms = sortedAxioms(*result.ontology);
        // The reference is empty until a file has supplied axioms. That file, normally the first,
        // sets it and has its syntax checked; later files are compared with it.
        if (reference.empty()) {
            reference = axioms;
            EXPECT_EQ(result.ontology->syntax(), firstSyntax);
        } else {
            EXPECT_EQ(axioms, reference) << file << " differs from " << files.front();
        }
    }
}

TEST(CrossSyntax, EveryConstructReadsTheSameInEverySyntax) {
    std::filesystem::path dir = std::filesystem::path(DOZUV_FIXTURES_DIR) / "syntaxes";
    expectSameAxioms({dir / "constructs.ofn", dir / "constructs.owl", dir / "constructs.ttl",
                      dir / "constructs.nt", dir / "constructs.owx"},
                     OntologySyntax::FunctionalSyntax);

    auto manager = OWLOntologyManager::create();
    for (const char* name :
         {"constructs.ofn", "constructs.owl", "constructs.ttl", "constructs.owx"}) {
        LoadResult result = manager->loadOntologyFromDocument(dir / name);
        ASSERT_TRUE(result) << result.error->toString();
        ASSERT_TRUE(result.ontology->ontologyIRI()) << name;
        EXPECT_EQ(result.ontology->ontologyIRI()->string(), "http://example.org/syntaxes") << name;
        ASSERT_TRUE(result.ontology->versionIRI()) << name;
        EXPECT_EQ(result.ontology->versionIRI()->string(), "http://example.org/syntaxes/1.0")
            << name;
        // Equal sets alone would not reveal an axiom dropped by every parser; the fixed total
        // does.
        EXPECT_EQ(result.ontology->axiomCount(), 91u) << name;
    }
}

TEST(CrossSyntax, CorpusPrimerReadsTheSameInRdfXmlAndTurtle) {
    std::filesystem::path dir(DOZUV_CORPUS_DIR);
    if (!std::filesystem::exists(dir / "owl2primer-family.owl") ||
        !std::filesystem::exists(dir / "owl2primer-family.ttl"))
        GTEST_SKIP() << "the OWL 2 Primer files are not in the corpus";
    // One manager for both loads, as the ids are compared below.
    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    // Only the axioms written in the two files themselves are to be compared, not those of an
    // imported document.
    options.followImports = false;
    LoadResult xml = manager->loadOntologyFromDocument(dir / "owl2primer-family.owl", options);
    LoadResult turtle = manager->loadOntologyFromDocument(dir / "owl2primer-family.ttl", options);
    ASSERT_TRUE(xml && turtle);
    // Anonymous individuals are labelled per document; the Primer has none.
    EXPECT_EQ(sortedAxioms(*xml.ontology), sortedAxioms(*turtle.ontology));
}

} // namespace
