/*
 * Compares each .ofn file of a corpus directory with a table of reference counts kept in the
 * corpus's MANIFEST.md. The table is first parsed into a map by file name; then each file is
 * loaded by a new manager, and its classes, named individuals and four kinds of axioms are
 * counted. The corpus path is compiled in as DOZUV_CORPUS_DIR, and without a manifest there the
 * test is skipped. A file that has no row in the table ends the test as a failure.
 */
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace dozuv;

namespace {

/// One row of the corpus's table of reference counts.
struct ReferenceCounts {
    // The fields stand in the order of the table's columns, which readReferenceCounts fills by
    // position.
    std::size_t classes = 0;
    std::size_t individuals = 0;
    std::size_t subClassOf = 0;
    std::size_t equivalentClasses = 0;
    std::size_t disjointClasses = 0;
    std::size_t classAssertion = 0;
};

/// The rows of the "Reference counts" table of the corpus's MANIFEST.md, by file name.
std::map<std::string, ReferenceCounts> readReferenceCounts(const std::filesystem::path& manifest) {
    std::map<std::string, ReferenceCounts> out;
    std::ifstream in(manifest);
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // Each level-two heading turns the table on or off, so rows under other headings are
        // ignored.
        if (line.rfind("## ", 0) == 0) inTable = line == "## Reference counts";
        if (!inTable || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        // Without its first '|' the row "| `a.ofn` | 12 |" splits into "a.ofn" and "12", with no
        // empty cell in front.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            // In a blank cell both searches give npos: this line clears the cell, and npos + 1
            // wraps to 0 in the next, which is valid on an empty string.
            cell.erase(0, cell.find_first_not_of(" `"));
            cell.erase(cell.find_last_not_of(" `") + 1);
            cells.push_back(cell);
        }
        if (cells.size() < 7) continue;
        ReferenceCounts& counts = out[cells[0]];
        // std::stoul stops at the first character that is no digit, so counts must be written
        // without separators: "1,234" would be read as 1.
        counts.classes = std::stoul(cells[1]);
        counts.individuals = std::stoul(cells[2]);
        counts.subClassOf = std::stoul(cells[3]);
        counts.equivalentClasses = std::stoul(cells[4]);
        counts.disjointClasses = std::stoul(cells[5]);
        counts.classAssertion = std::stoul(cells[6]);
    }
    return out;
}

} // namespace

// Every Functional-Syntax file of the corpus reads into the counts the reference OWL tools
// report for it (imports not followed).
TEST(FunctionalSyntaxCorpus, EveryFileGivesTheReferenceCounts) {
    const std::filesystem::path corpus = DOZUV_CORPUS_DIR;
    if (!std::filesystem::exists(corpus / "MANIFEST.md"))
        GTEST_SKIP() << "no corpus at " << corpus << "; configure DOZUV_CORPUS_DIR";
    const std::map<std::string, ReferenceCounts> reference =
        readReferenceCounts(corpus / "MANIFEST.md");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        if (entry.path().extension() == ".ofn") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no .ofn file in " << corpus;

    LoadOptions options;
    options.followImports = false;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto it = reference.find(file.filename().string());
        ASSERT_NE(it, reference.end()) << "MANIFEST.md has no reference counts for this file";
        const ReferenceCounts& expected = it->second;
        LoadResult result = OWLOntologyManager::create()->loadOntologyFromDocument(file, options);
        ASSERT_TRUE(result) << result.error->toString();
        const OWLOntology& o = *result.ontology;
        EXPECT_EQ(o.syntax(), OntologySyntax::FunctionalSyntax);
        EXPECT_EQ(o.classCountExcludingBuiltIns(), expected.classes);
        EXPECT_EQ(o.namedIndividualsInSignature().size(), expected.individuals);
        EXPECT_EQ(o.axiomCount(OWLAxiomType::SubClassOf), expected.subClassOf);
        EXPECT_EQ(o.axiomCount(OWLAxiomType::EquivalentClasses), expected.equivalentClasses);
        EXPECT_EQ(o.axiomCount(OWLAxiomType::DisjointClasses), expected.disjointClasses);
        EXPECT_EQ(o.axiomCount(OWLAxiomType::ClassAssertion), expected.classAssertion);
    }
}
