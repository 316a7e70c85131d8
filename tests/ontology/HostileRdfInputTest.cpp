// Hostile RDF documents, generated here: each must end quickly, with a clear error naming the
// limit it hit or with a correct load.

#include "ontology/OWLOntologyManager.h"
#include "ontology/rdf/RdfXmlReader.h"
#include "ontology/rdf/TurtleNestingGuard.h"

#include <gtest/gtest.h>

#include <string>

using namespace dozuv;

namespace {

// Generates extreme RDF/XML, Turtle and N-Triples text and loads it under a document name whose
// extension goes with the syntax. Inputs that must fail go mostly through expectErrorNaming, which
// wants certain words and a position in the error, while inputs within the limits must load. Each
// test keeps one manager for its documents, so some loads also run after an earlier one has
// failed. The opening tag here is shared by the RDF/XML documents, which append their own content.
constexpr const char* kRdfOpen =
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
    "         xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\"\n"
    "         xmlns:owl=\"http://www.w3.org/2002/07/owl#\">\n";

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The words are matched as a substring, so the rest of the message may change freely. The ASSERTs
// come first because the error's fields can be read only when an error is present.
void expectErrorNaming(const LoadResult& result, std::string_view words) {
    ASSERT_FALSE(result);
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->message.find(words), std::string::npos) << result.error->toString();
    EXPECT_GT(result.error->line, 0u) << result.error->toString();
    EXPECT_GT(result.error->column, 0u) << result.error->toString();
}

TEST(HostileRdfInput, DeepNestingStopsAtTheLimit) {
    constexpr std::size_t kDepth = 1'000'000;
    auto manager = OWLOntologyManager::create();
    {
        // Each repeated piece opens two elements, so half of kDepth gives a million open elements.
        // None is closed: the depth limit has to be reported before the missing end tags matter.
        std::string xml = std::string(kRdfOpen) + "<owl:Class rdf:about=\"http://e/A\">\n" +
                          repeat("<rdfs:subClassOf><owl:Class>", kDepth / 2);
        expectErrorNaming(manager->loadOntologyFromText(xml, "deep.owl"),
                          std::to_string(kMaxRdfXmlDepth) + " levels");
    }
    // Blank node property lists and collections are both held to the same nesting limit, whichever
    // bracket opens them.
    for (const char* open : {"[ :p ", "( "}) {
        std::string turtle = "@prefix : <http://e/> .\n:a :p " + repeat(open, kDepth);
        expectErrorNaming(manager->loadOntologyFromText(turtle, "deep.ttl"),
                          std::to_string(kMaxTurtleNesting) + " levels");
    }
    // Brackets in IRIs, strings and comments do not count.
    std::string quiet = "@prefix : <http://e/> .\n# " + repeat("[", 5000) + "\n:a :p \"" +
                        repeat("(", 5000) + "\" , '''" + repeat("[", 5000) + "''' , <http://e/" +
                        repeat("(", 5000) + "> , :x\\( .\n";
    // The text ends with an escaped parenthesis in a local name, which opens no collection either.
    LoadResult fine = manager->loadOntologyFromText(quiet, "quiet.ttl");
    EXPECT_TRUE(fine) << fine.error->toString();
}

TEST(HostileRdfInput, NestingWithinTheLimitLoads) {
    auto manager = OWLOntologyManager::create();
    // rdf:RDF and the outer owl:Class take two levels and each repetition adds two more, so the
    // depth stays at least two below the limit. With a limit of 100, this gives 48 repetitions and
    // a depth of 98.
    std::size_t levels = (kMaxRdfXmlDepth - 4) / 2;
    std::string xml = std::string(kRdfOpen) + "<owl:Class rdf:about=\"http://e/A\">" +
                      repeat("<rdfs:subClassOf><owl:Class>", levels) +
                      repeat("</owl:Class></rdfs:subClassOf>", levels) + "</owl:Class></rdf:RDF>";
    LoadResult r = manager->loadOntologyFromText(xml, "nested.owl");
    EXPECT_TRUE(r) << r.error->toString();
    std::size_t depth = kMaxTurtleNesting / 2;
    std::string turtle =
        "@prefix : <http://e/> .\n@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n:A rdfs:subClassOf " +
        repeat("[ owl:complementOf ", depth) + ":B" + repeat(" ]", depth) + " .\n";
    r = manager->loadOntologyFromText(turtle, "nested.ttl");
    ASSERT_TRUE(r) << r.error->toString();
    // However deep the complements go, they form one class expression, so a single axiom results.
    EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::SubClassOf), 1u);
}

TEST(HostileRdfInput, EntitiesAreBoundedAndNeverFetched) {
    auto manager = OWLOntologyManager::create();
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [\n<!ENTITY l0 \"ha\">\n";
    // Every level refers ten times to the one below, so the two characters of l0 would grow to 2 ×
    // 10^10 in l10. The document uses l10 both as element text and in an attribute value.
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n" + std::string(kRdfOpen) +
              "<owl:Class rdf:about=\"http://e/A\"><rdfs:label>&l10;</rdfs:label></owl:Class>"
              "<owl:Class rdf:about=\"http://e/B\" rdfs:comment=\"&l10;\"/></rdf:RDF>\n";
    LoadResult r = manager->loadOntologyFromText(laughs, "laughs.owl");
    ASSERT_FALSE(r);
    EXPECT_GT(r.error->line, 0u) << r.error->toString();

    std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [\n"
                           "<!ENTITY secret SYSTEM \"file:///etc/hostname\">\n]>\n" +
                           std::string(kRdfOpen) +
                           "<owl:Class rdf:about=\"http://e/A\"><rdfs:label>&secret;</rdfs:label>"
                           "</owl:Class></rdf:RDF>\n";
    r = manager->loadOntologyFromText(external, "external.owl");
    // The reference must fail with the entity's name in the message; a label that loaded, empty or
    // filled, would not pass.
    expectErrorNaming(r, "external entity 'secret'");
}

TEST(HostileRdfInput, LongLiteralsAndIrisLoadInLinearTime) {
    constexpr std::size_t kLength = 4 << 20; // Raptor's Turtle lexer took 0.9 s on this
    std::string big(kLength, 'x');
    auto manager = OWLOntologyManager::create();
    // The same 4,194,304 letters stand in a short-quoted string, a triple-quoted string and an
    // IRI, since each is a different kind of token.
    std::string turtle = "@prefix : <http://e/> .\n@prefix rdfs: "
                         "<http://www.w3.org/2000/01/rdf-schema#> .\n:a rdfs:label \"" +
                         big + "\" .\n:b rdfs:label \"\"\"" + big + "\"\"\" .\n:c :p <http://e/" +
                         big + "> .\n";
    LoadResult r = manager->loadOntologyFromText(turtle, "long.ttl");
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::AnnotationAssertion), 3u);

    std::string nt = "<http://e/a> <http://www.w3.org/2000/01/rdf-schema#label> \"" + big +
                     "\" .\n<http://e/" + big + "> <http://e/p> <http://e/o> .\n";
    r = manager->loadOntologyFromText(nt, "long.nt");
    ASSERT_TRUE(r) << r.error->toString();

    std::string xml = std::string(kRdfOpen) + "<owl:Class rdf:about=\"http://e/A\"><rdfs:label>" +
                      big + "</rdfs:label></owl:Class></rdf:RDF>\n";
    r = manager->loadOntologyFromText(xml, "long.owl");
    ASSERT_TRUE(r) << r.error->toString();
    // The count belongs to the ontology just loaded, so the three assertions from the Turtle
    // document are not included.
    EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::AnnotationAssertion), 1u);
    // libxml2 bounds a single attribute value (without its "huge" option, which is off).
    xml = std::string(kRdfOpen) + "<owl:Class rdf:about=\"http://e/" +
          std::string(11'000'000, 'x') + "\"/></rdf:RDF>\n";
    expectErrorNaming(manager->loadOntologyFromText(xml, "long-iri.owl"), "limit of");
}

// Zeros, as a sparse or damaged file holds, are an error where they start, not an empty document.
TEST(HostileRdfInput, NulBytesAreAnErrorAtTheirPlace) {
    auto manager = OWLOntologyManager::create();
    const std::string zeros(1 << 20, '\0');
    for (const char* name : {"zeros.ttl", "zeros.nt"}) {
        const std::string text = "<http://e/a> <http://e/p> <http://e/b> .\n  " + zeros;
        LoadResult r = manager->loadOntologyFromText(text, name);
        expectErrorNaming(r, "NUL byte");
        EXPECT_EQ(r.error->line, 2u) << name;
        EXPECT_EQ(r.error->column, 3u) << name;
    }
}

} // namespace
