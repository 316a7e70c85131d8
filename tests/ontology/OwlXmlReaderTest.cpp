/*
 * Feeds OWL/XML text to the manager and checks how the reader treats content it cannot use. An
 * axiom it cannot read costs that axiom and a warning, whereas XML that is not well formed fails
 * the whole load with a position. Most inputs pass through document(), which puts a valid axiom
 * after the body, so the axiom counts show whether reading went on past the trouble.
 */
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

using namespace dozuv;

namespace {

std::string document(std::string_view body) {
    return "<?xml version=\"1.0\"?>\n"
           "<Ontology xmlns=\"http://www.w3.org/2002/07/owl#\" "
           "ontologyIRI=\"http://example.org/x\">\n"
           "<Prefix name=\"\" IRI=\"http://example.org/x#\"/>\n" +
           std::string(body) +
           "\n<SubClassOf><Class abbreviatedIRI=\":Good\"/><Class "
           "abbreviatedIRI=\":Fine\"/></SubClassOf>\n"
           "</Ontology>\n";
}

TEST(OwlXmlReader, SkipsWhatItCannotReadAndKeepsTheRest) {
    // From the third case on, in order: a missing superclass, a class where an individual belongs,
    // a data property in an object property axiom, an undeclared prefix, a negative cardinality,
    // and an annotation inside a class expression.
    const char* cases[] = {
        // A rule: not an OWL 2 axiom.
        "<DLSafeRule><Body/><Head/></DLSafeRule>",
        // A rule element inside an axiom breaks that axiom only.
        "<SubClassOf><Class IRI=\"#A\"/><Variable IRI=\"#v\"/></SubClassOf>",
        "<SubClassOf><Class IRI=\"#A\"/></SubClassOf>",
        "<ClassAssertion><Class IRI=\"#A\"/><Class IRI=\"#B\"/></ClassAssertion>",
        "<ObjectPropertyDomain><DataProperty IRI=\"#p\"/><Class "
        "IRI=\"#A\"/></ObjectPropertyDomain>",
        "<SubClassOf><Class abbreviatedIRI=\"nowhere:A\"/><Class IRI=\"#B\"/></SubClassOf>",
        "<SubClassOf><Class IRI=\"#A\"/><ObjectMinCardinality cardinality=\"-1\">"
        "<ObjectProperty IRI=\"#p\"/></ObjectMinCardinality></SubClassOf>",
        "<EquivalentClasses><Class IRI=\"#A\"/><ObjectIntersectionOf><Annotation>"
        "<AnnotationProperty IRI=\"#n\"/><Literal>x</Literal></Annotation><Class IRI=\"#B\"/>"
        "</ObjectIntersectionOf></EquivalentClasses>",
    };
    for (const char* body : cases) {
        auto manager = OWLOntologyManager::create();
        std::string text = document(body);
        LoadResult r = manager->loadOntologyFromText(text, "test.owx");
        ASSERT_TRUE(r) << body << ": " << r.error->toString();
        EXPECT_EQ(r.ontology->syntax(), OntologySyntax::OWLXML);
        EXPECT_FALSE(r.warnings.empty()) << body;
        // The one axiom left is the valid one that document() appends; the body contributes none.
        EXPECT_EQ(r.ontology->axiomCount(), 1u) << body;
        EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::SubClassOf), 1u) << body;
    }
}

TEST(OwlXmlReader, XmlErrorsCarryLineAndColumn) {
    struct ErrorCase {
        std::string text;
        std::size_t line;
    };
    const ErrorCase cases[] = {
        {document("<SubClassOf><Class IRI=\"#A\"/>\n<Class IRI=\"#B\">\n</SubClassOf>"), 6},
        {document("<Declaration><Class IRI=\"#A\"/></Declaration>\n<<<"), 4},
        {"<?xml version=\"1.0\"?>\n<Ontology xmlns=\"http://www.w3.org/2002/07/owl#\">\n"
         "<Declaration><Class IRI=\"#A\"/></Declaration>\n",
         3},
    };
    for (const ErrorCase& c : cases) {
        auto manager = OWLOntologyManager::create();
        LoadResult r = manager->loadOntologyFromText(c.text, "bad.owx");
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error->file, "bad.owx");
        EXPECT_GE(r.error->line, c.line - 1) << r.error->toString();
        EXPECT_LE(r.error->line, c.line + 1) << r.error->toString();
        EXPECT_GT(r.error->column, 0u) << r.error->toString();
    }
}

std::string nestedComplements(int depth) {
    std::string body = "<SubClassOf><Class IRI=\"#X\"/>";
    for (int i = 0; i < depth; ++i)
        body += "<ObjectComplementOf>";
    body += "<Class IRI=\"#A\"/>";
    for (int i = 0; i < depth; ++i)
        body += "</ObjectComplementOf>";
    return document(body + "</SubClassOf>");
}

// Nesting up to the XML parser's depth limit loads (deeper documents fail: see the hostile
// input tests).
TEST(OwlXmlReader, DeepNestingWithinTheParsersLimitLoads) {
    auto manager = OWLOntologyManager::create();
    // Ontology, SubClassOf and the innermost Class also count as levels, so the parser sees
    // elements 253 deep.
    std::string deep = nestedComplements(250);
    LoadResult r = manager->loadOntologyFromText(deep, "deep.owx");
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_TRUE(r.warnings.empty());
    // The nested axiom and the one from document().
    EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::SubClassOf), 2u);
}

} // namespace

namespace {

// A document must not pull the content of local files into the ontology.
TEST(OwlXmlReader, ExternalEntitiesAreNotRead) {
    // This fixture has to contain the text "somewhere-else", which the loop below searches for;
    // without it the check could not notice an entity that was read.
    std::string secret = std::filesystem::absolute(std::filesystem::path(DOZUV_FIXTURES_DIR) /
                                                   "imports/mismatch/other.ttl")
                             .string();
    // A DOCTYPE must stand between the XML declaration and the root element, so a new declaration
    // is written first and the one from document() is dropped.
    std::string owx =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Ontology [<!ENTITY secret SYSTEM \"file://" + secret +
        "\">]>\n" +
        document("<AnnotationAssertion><AnnotationProperty IRI=\"#note\"/>"
                 "<IRI>#A</IRI><Literal>&secret;</Literal></AnnotationAssertion>")
            .substr(22);
    std::string rdf =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [<!ENTITY secret SYSTEM \"file://" + secret +
        "\">]>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\">\n"
        "<rdf:Description rdf:about=\"http://example.org/x#A\"><rdfs:label>&secret;</rdfs:label>"
        "</rdf:Description></rdf:RDF>\n";
    for (const auto& [text, name] : {std::pair{owx, "secret.owx"}, std::pair{rdf, "secret.owl"}}) {
        auto manager = OWLOntologyManager::create();
        LoadResult r = manager->loadOntologyFromText(text, name);
        if (!r) continue; // refused outright: fine
        for (std::size_t i = 0; i < r.ontology->axiomCount(); ++i) {
            // The literal is a direct operand of an annotation assertion, so looking one level
            // down is enough.
            for (TermId t : manager->terms().operands(r.ontology->axiom(i).termId())) {
                if (manager->terms().kind(t) != TermKind::Literal) continue;
                EXPECT_EQ(manager->terms().literalOf(t).lexicalForm.find("somewhere-else"),
                          std::string_view::npos)
                    << name;
            }
        }
    }
}

} // namespace
