#include "ontology/DocumentSource.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace dozuv;

namespace {

std::filesystem::path fixture(const char* relative) {
    return std::filesystem::path(DOZUV_FIXTURES_DIR) / relative;
}

std::vector<TermId> sortedAxioms(const LoadResult& result) {
    std::vector<TermId> ids(result.ontology->axiomIds().begin(), result.ontology->axiomIds().end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(DocumentSource, PeekedBytesAreReadAgain) {
    auto source = DocumentSource::fromText("hello, world", "greeting");
    EXPECT_EQ(source->peek(5), "hello");
    EXPECT_EQ(source->peek(100), "hello, world");
    char buffer[4];
    std::string out(buffer, source->read(buffer, sizeof buffer));
    EXPECT_TRUE(source->readAll(out));
    EXPECT_EQ(out, "hello, world");
    EXPECT_EQ(source->bytesRead(), 12u);
}

TEST(DocumentSource, CompressedDocumentsReadLikeThePlainOnes) {
    auto manager = OWLOntologyManager::create();
    LoadResult plainXml = manager->loadOntologyFromDocument(fixture("syntaxes/constructs.owl"));
    LoadResult gzip = manager->loadOntologyFromDocument(fixture("rdf/compressed.owl.gz"));
    LoadResult xz = manager->loadOntologyFromDocument(fixture("rdf/compressed.ttl.xz"));
    ASSERT_TRUE(plainXml && gzip && xz);
    EXPECT_EQ(gzip.ontology->syntax(), OntologySyntax::RDFXML);
    EXPECT_EQ(xz.ontology->syntax(), OntologySyntax::Turtle);
    EXPECT_EQ(sortedAxioms(gzip), sortedAxioms(plainXml));
    EXPECT_EQ(sortedAxioms(xz), sortedAxioms(plainXml));

    std::optional<LoadError> error;
    auto source = DocumentSource::openFile(fixture("rdf/compressed.ttl.xz"), error);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->compression(), DocumentCompression::Xz);
}

TEST(DocumentSource, BrokenArchivesAndMissingFilesAreErrorsNamingTheFile) {
    struct BrokenCase {
        const char* file;
        const char* wording;
    };
    const BrokenCase cases[] = {
        {"rdf/truncated.owl.gz", "gzip"},
        {"rdf/corrupt.ttl.xz", "xz"},
        {"rdf/no-such-file.owl", "No such file"},
        {"rdf", "directory"},
    };
    for (const BrokenCase& c : cases) {
        auto manager = OWLOntologyManager::create();
        LoadResult r = manager->loadOntologyFromDocument(fixture(c.file));
        ASSERT_FALSE(r) << c.file;
        std::string text = r.error->toString();
        EXPECT_NE(text.find(fixture(c.file).string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.wording), std::string::npos) << text;
    }
}

} // namespace
