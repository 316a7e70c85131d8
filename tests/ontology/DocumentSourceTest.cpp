/*
 * Exercises the reading of ontology documents from memory, from plain files and from gzip and xz
 * files, partly on DocumentSource itself and partly through the manager's load calls. Most checks
 * compare two routes to the same content, such as a compressed file and its plain counterpart, and
 * expect equal bytes or equal axioms. Axioms are compared as sorted id lists, which works because
 * the loads being compared go through one manager. Fixtures come from the directory compiled in as
 * DOZUV_FIXTURES_DIR, while documents with a byte-order mark are written to the temporary
 * directory and removed at the end.
 */
#include "ontology/DocumentSource.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace dozuv;

namespace {

std::filesystem::path fixture(const char* relative) {
    return std::filesystem::path(DOZUV_FIXTURES_DIR) / relative;
}

// Sorting takes document order out of the comparison, so two files that state the same axioms in a
// different order compare equal. The load must have succeeded, because result.ontology is
// dereferenced here.
std::vector<TermId> sortedAxioms(const LoadResult& result) {
    std::vector<TermId> ids(result.ontology->axiomIds().begin(), result.ontology->axiomIds().end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(DocumentSource, PeekedBytesAreReadAgain) {
    auto source = DocumentSource::fromText("hello, world", "greeting");
    EXPECT_EQ(source->peek(5), "hello");
    EXPECT_EQ(source->peek(100), "hello, world");
    // Smaller than the 12-byte text on purpose: the first read can give at most 4 bytes although
    // peek has already seen all of them. readAll then appends the rest to out, for instance "o,
    // world" after "hell".
    char buffer[4];
    // Both arguments are evaluated before the constructor runs, so the string copies from buffer
    // only after read has filled it.
    std::string out(buffer, source->read(buffer, sizeof buffer));
    EXPECT_TRUE(source->readAll(out));
    EXPECT_EQ(out, "hello, world");
    // Peeked bytes count once, when they are read: the two peeks before add nothing to the 12.
    EXPECT_EQ(source->bytesRead(), 12u);
    EXPECT_EQ(source->knownSize(), 12u);
}

TEST(DocumentSource, CompressedDocumentsReadLikeThePlainOnes) {
    auto manager = OWLOntologyManager::create();
    LoadResult plainXml = manager->loadOntologyFromDocument(fixture("syntaxes/constructs.owl"));
    LoadResult gzip = manager->loadOntologyFromDocument(fixture("rdf/compressed.owl.gz"));
    LoadResult xz = manager->loadOntologyFromDocument(fixture("rdf/compressed.ttl.xz"));
    ASSERT_TRUE(plainXml && gzip && xz);
    // These file names end in .gz and .xz, so the syntax has to be found in spite of the
    // compression.
    EXPECT_EQ(gzip.ontology->syntax(), OntologySyntax::RDFXML);
    EXPECT_EQ(xz.ontology->syntax(), OntologySyntax::Turtle);
    EXPECT_EQ(sortedAxioms(gzip), sortedAxioms(plainXml));
    EXPECT_EQ(sortedAxioms(xz), sortedAxioms(plainXml));

    std::optional<LoadError> error;
    auto source = DocumentSource::openFile(fixture("rdf/compressed.ttl.xz"), error);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->compression(), DocumentCompression::Xz);
    EXPECT_FALSE(source->knownSize()); // what it decompresses to is known only at the end
    auto plain = DocumentSource::openFile(fixture("syntaxes/constructs.owl"), error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->knownSize(), std::filesystem::file_size(fixture("syntaxes/constructs.owl")));
}

TEST(DocumentSource, BrokenArchivesAndMissingFilesAreErrorsNamingTheFile) {
    struct BrokenCase {
        const char* file;
        const char* wording;
    };
    // The last entry is the fixture directory itself, which exists but is no document. Each
    // wording is only a fragment that must occur somewhere in the printed error.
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

// The same small ontology (A subclass of B, both declared) in every syntax.
struct SyntaxSample {
    // Serves both as the name given with the in-memory text and as the name of the file written to
    // disk.
    const char* fileName;
    OntologySyntax syntax;
    const char* text;
};

// Every sample states one SubClassOf and names two classes, which the test below counts, so a
// sample for another syntax must state exactly the same axioms. The texts carry no mark
// themselves; the test puts it in front.
const SyntaxSample kSamples[] = {
    {"bom.ofn", OntologySyntax::FunctionalSyntax,
     "Prefix(:=<http://example.org/bom#>)\nOntology(<http://example.org/bom>\n"
     "Declaration(Class(:A)) Declaration(Class(:B)) SubClassOf(:A :B))\n"},
    {"bom.owl", OntologySyntax::RDFXML,
     "<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
     "xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\" "
     "xmlns:owl=\"http://www.w3.org/2002/07/owl#\">\n"
     "<owl:Ontology rdf:about=\"http://example.org/bom\"/>\n"
     "<owl:Class rdf:about=\"http://example.org/bom#A\"><rdfs:subClassOf>"
     "<owl:Class "
     "rdf:about=\"http://example.org/bom#B\"/></rdfs:subClassOf></owl:Class>\n</rdf:RDF>\n"},
    {"bom.ttl", OntologySyntax::Turtle,
     "@prefix : <http://example.org/bom#> .\n@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
     "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
     "<http://example.org/bom> a owl:Ontology .\n:A a owl:Class ; rdfs:subClassOf :B .\n"
     ":B a owl:Class .\n"},
    {"bom.nt", OntologySyntax::NTriples,
     "<http://example.org/bom> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
     "<http://www.w3.org/2002/07/owl#Ontology> .\n"
     "<http://example.org/bom#A> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
     "<http://www.w3.org/2002/07/owl#Class> .\n"
     "<http://example.org/bom#B> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
     "<http://www.w3.org/2002/07/owl#Class> .\n"
     "<http://example.org/bom#A> <http://www.w3.org/2000/01/rdf-schema#subClassOf> "
     "<http://example.org/bom#B> .\n"},
    {"bom.owx", OntologySyntax::OWLXML,
     "<?xml version=\"1.0\"?>\n<Ontology xmlns=\"http://www.w3.org/2002/07/owl#\" "
     "ontologyIRI=\"http://example.org/bom\">\n"
     "<Declaration><Class IRI=\"http://example.org/bom#A\"/></Declaration>\n"
     "<Declaration><Class IRI=\"http://example.org/bom#B\"/></Declaration>\n"
     "<SubClassOf><Class IRI=\"http://example.org/bom#A\"/><Class "
     "IRI=\"http://example.org/bom#B\"/></SubClassOf>\n</Ontology>\n"},
};

// A byte-order mark before the first byte of a document changes nothing, in any syntax,
// whether the document comes from memory or from a file.
TEST(DocumentSource, AByteOrderMarkIsAcceptedInEverySyntax) {
    const std::string bom = "\xEF\xBB\xBF";
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dozuv-bom-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const SyntaxSample& sample : kSamples) {
        const std::string marked = bom + sample.text;
        const std::filesystem::path file = dir / sample.fileName;
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before it is loaded below.
        std::ofstream(file, std::ios::binary) << marked;
        // All three loads of a sample share this manager; the id comparison after the inner loop
        // depends on it.
        auto manager = OWLOntologyManager::create();
        LoadResult plain = manager->loadOntologyFromText(sample.text, sample.fileName);
        LoadResult fromText = manager->loadOntologyFromText(marked, sample.fileName);
        LoadResult fromFile = manager->loadOntologyFromDocument(file);
        for (const LoadResult* r : {&plain, &fromText, &fromFile}) {
            ASSERT_TRUE(*r) << sample.fileName << ": " << r->error->toString();
            EXPECT_EQ(r->ontology->syntax(), sample.syntax) << sample.fileName;
            EXPECT_EQ(r->ontology->axiomCount(OWLAxiomType::SubClassOf), 1u) << sample.fileName;
            EXPECT_EQ(r->ontology->classCountExcludingBuiltIns(), 2u) << sample.fileName;
        }
        EXPECT_EQ(sortedAxioms(fromText), sortedAxioms(plain)) << sample.fileName;
        EXPECT_EQ(sortedAxioms(fromFile), sortedAxioms(plain)) << sample.fileName;
    }
    std::filesystem::remove_all(dir);
}

// Reading a file as one mapped text and reading it in chunks give the same bytes; a mark
// is dropped either way.
TEST(DocumentSource, MappedTextIsTheWholeDocumentWithoutItsMark) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dozuv-map-" + std::to_string(getpid()));
    // The escape \xBF ends before 'P' because P is no hexadecimal digit; a text beginning with a
    // letter from A to F would be drawn into it.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFPrefix(:=<x:>)";
    std::optional<LoadError> error;
    auto mapped = DocumentSource::openFile(file, error);
    auto chunked = DocumentSource::openFile(file, error);
    ASSERT_TRUE(mapped && chunked);
    // Peeking comes first so that mapWhole must still give the text from its first byte, not from
    // where the peek ended.
    EXPECT_EQ(mapped->peek(6), "Prefix");
    std::optional<std::string_view> text = mapped->mapWhole();
    ASSERT_TRUE(text);
    std::string read;
    EXPECT_TRUE(chunked->readAll(read));
    EXPECT_EQ(*text, read);
    EXPECT_EQ(read, "Prefix(:=<x:>)");
    // The offset is the full length, so the release covers the whole view, and the next line reads
    // through that same view again.
    mapped->releaseMappedBefore(text->size());
    EXPECT_EQ(*text, read); // given back, read in again
    // On POSIX systems this takes away only the name, so it does not matter whether the two
    // sources still hold the file.
    std::filesystem::remove(file);
}

} // namespace
