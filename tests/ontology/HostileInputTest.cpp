// Documents made to exhaust a reader: each ends quickly, with a correct load or an error that
// names the limit it hit and where. The inputs are built here, never stored.

#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace dozuv;

namespace {

constexpr std::size_t kHugeToken = std::size_t{100} << 20;

std::string owlXml(std::string_view doctype, std::string_view body) {
    return "<?xml version=\"1.0\"?>\n" + std::string(doctype) +
           "<Ontology xmlns=\"http://www.w3.org/2002/07/owl#\" "
           "ontologyIRI=\"http://example.org/x\">\n" +
           std::string(body) + "\n</Ontology>\n";
}

std::string functionalSyntax(const std::string& axioms) {
    return "Prefix(:=<http://example.org/x#>)\nOntology(<http://example.org/x>\n" +
           std::string(axioms) + "\n)\n";
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

void expectLimitError(const LoadResult& r, std::string_view name, std::string_view wording) {
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error->file, name);
    EXPECT_GT(r.error->line, 0u) << r.error->toString();
    EXPECT_GT(r.error->column, 0u) << r.error->toString();
    EXPECT_NE(r.error->message.find(wording), std::string::npos) << r.error->toString();
}

// Ten levels of ten references each: a kilobyte that would expand to 10^10 characters.
TEST(HostileInput, EntityExpansionInOwlXmlStopsAtTheParsersLimit) {
    std::string doctype = "<!DOCTYPE Ontology [\n<!ENTITY l0 \"laugh\">\n";
    for (int level = 1; level <= 10; ++level)
        doctype += "<!ENTITY l" + std::to_string(level) + " \"" +
                   repeated("&l" + std::to_string(level - 1) + ";", 10) + "\">\n";
    doctype += "]>\n";
    const std::string text = owlXml(doctype, "<AnnotationAssertion><AnnotationProperty "
                                             "IRI=\"#note\"/><IRI>#A</IRI><Literal>&l10;"
                                             "</Literal></AnnotationAssertion>");
    ASSERT_LT(text.size(), 2000u);
    auto manager = OWLOntologyManager::create();
    expectLimitError(manager->loadOntologyFromText(text, "laughs.owx"), "laughs.owx",
                     "entity expansion");
}

// A million nested class expressions: OWL/XML stops at the XML parser's depth limit,
// Functional Syntax (read without recursion) loads them.
TEST(HostileInput, MillionDeepNesting) {
    constexpr std::size_t kDepth = 1000000;
    auto manager = OWLOntologyManager::create();
    const std::string xml =
        owlXml("", "<SubClassOf><Class IRI=\"#A\"/>" + repeated("<ObjectComplementOf>", kDepth) +
                       "<Class IRI=\"#B\"/>" + repeated("</ObjectComplementOf>", kDepth) +
                       "</SubClassOf>");
    expectLimitError(manager->loadOntologyFromText(xml, "deep.owx"), "deep.owx", "nested");

    const std::string fss =
        functionalSyntax("SubClassOf(:A " + repeated("ObjectComplementOf(", kDepth) + ":B" +
                         std::string(kDepth, ')') + ")");
    LoadResult r = manager->loadOntologyFromText(fss, "deep.ofn");
    ASSERT_TRUE(r) << r.error->toString();
    ASSERT_EQ(r.ontology->axiomCount(), 1u);
    TermId expression = r.ontology->axiom(0).termId();
    expression = manager->terms().operands(expression)[1];
    std::size_t depth = 0;
    while (manager->terms().kind(expression) == TermKind::ObjectComplementOf) {
        expression = manager->terms().operands(expression)[0];
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
}

// `before`, then `size` letters, then `after`, built without intermediate copies.
std::string withLongToken(std::string_view before, std::size_t size, std::string_view after) {
    std::string text;
    text.reserve(before.size() + size + after.size());
    text += before;
    text.append(size, 'a');
    text += after;
    return text;
}

// A hundred megabytes in one literal or one IRI: Functional Syntax keeps them whole; OWL/XML
// stops at the XML parser's limit on the length of a text (ten megabytes: a little more
// shows it).
TEST(HostileInput, HundredMegabyteLiteralAndIri) {
    const std::string_view head = "Prefix(:=<http://example.org/x#>)\nOntology(<x:o>\n";
    {
        auto manager = OWLOntologyManager::create();
        LoadResult r = manager->loadOntologyFromText(
            withLongToken(std::string(head) + "AnnotationAssertion(:note :A \"", kHugeToken,
                          "\"))\n"),
            "literal.ofn");
        ASSERT_TRUE(r) << r.error->toString();
        ASSERT_EQ(r.ontology->axiomCount(), 1u);
        TermId value = manager->terms().operands(r.ontology->axiom(0).termId())[2];
        EXPECT_EQ(manager->terms().literalOf(value).lexicalForm.size(), kHugeToken);
    }
    {
        auto manager = OWLOntologyManager::create();
        LoadResult r = manager->loadOntologyFromText(
            withLongToken(std::string(head) + "SubClassOf(<http://example.org/", kHugeToken,
                          "> :B))\n"),
            "iri.ofn");
        ASSERT_TRUE(r) << r.error->toString();
        ASSERT_EQ(r.ontology->classCountExcludingBuiltIns(), 2u);
        EXPECT_EQ(r.ontology->classesInSignature()[0].IRI().string().size(), kHugeToken + 19);
    }
    auto manager = OWLOntologyManager::create();
    const std::string xml = owlXml(
        "", withLongToken("<AnnotationAssertion><AnnotationProperty IRI=\"#note\"/><IRI>#A</IRI>"
                          "<Literal>",
                          std::size_t{11} << 20, "</Literal></AnnotationAssertion>"));
    expectLimitError(manager->loadOntologyFromText(xml, "literal.owx"), "literal.owx", "limit");
}

} // namespace
