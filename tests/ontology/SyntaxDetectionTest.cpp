/*
 * Feeds short document beginnings, each with a file name, to detectSyntax and compares the answer
 * with the expected syntax. The cases form one table that a single loop walks, so a new case needs
 * only a new row. Many rows pair the content with an extension that suggests something else or
 * nothing, so the answer has to come from the text.
 */
#include "ontology/SyntaxDetection.h"

#include <gtest/gtest.h>

#include <optional>

using namespace dozuv;

namespace {

struct DetectionCase {
    const char* content;
    const char* fileName;
    // Holds std::nullopt when the content belongs to none of the known syntaxes, whatever the
    // extension says.
    std::optional<OntologySyntax> expected;
};

TEST(SyntaxDetection, RecognisesEachSyntaxFromItsContent) {
    // Neighbouring rows differ in small details that decide the result. An RDF/XML root named
    // x.owx is still RDFXML, an owl:Ontology root is OWLXML while owl:Class with rdf:about is
    // RDFXML, and the keyword "a" as predicate turns an otherwise N-Triples line into Turtle.
    const DetectionCase cases[] = {
        {"Prefix(:=<http://a#>)\nOntology()", "x.owl", OntologySyntax::FunctionalSyntax},
        {"# comment\nOntology(<http://a>)", "x", OntologySyntax::FunctionalSyntax},
        {"<?xml version=\"1.0\"?>\n<rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">",
         "x.owx", OntologySyntax::RDFXML},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c --><!DOCTYPE rdf:RDF [<!ENTITY a \"b>\">]>\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">",
         "x", OntologySyntax::RDFXML},
        // A single typed node as the root of an RDF/XML document.
        {"<owl:Class xmlns:owl=\"http://www.w3.org/2002/07/owl#\" "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" rdf:about=\"#A\"/>",
         "x", OntologySyntax::RDFXML},
        {"<?xml version=\"1.0\"?>\n<Ontology xmlns=\"http://www.w3.org/2002/07/owl#\" "
         "ontologyIRI=\"http://a\">",
         "x.owl", OntologySyntax::OWLXML},
        {"<owl:Ontology xmlns:owl=\"http://www.w3.org/2002/07/owl#\">", "x.xml",
         OntologySyntax::OWLXML},
        {"@prefix : <http://a#> .\n:a :b :c .", "x.owl", OntologySyntax::Turtle},
        {"PREFIX : <http://a#>\n:a :b :c .", "x", OntologySyntax::Turtle},
        {"<a> <b> <c> .", "x.ttl", OntologySyntax::Turtle},
        {"<http://a/s> <http://a/p> \"o\" .\n", "x", OntologySyntax::NTriples},
        {"_:b1 <http://a/p> <http://a/o> .\n", "x", OntologySyntax::NTriples},
        {"<http://a/s> <http://a/p> <http://a/o> .\n", "data.nt.gz", OntologySyntax::NTriples},
        {"<http://a/s> a <http://a/C> .\n", "x", OntologySyntax::Turtle},
        {"<html><body>", "x.owl", std::nullopt},
        {"{\"json\": true}", "x.json", std::nullopt},
        {"", "x.owl", std::nullopt},
    };
    for (const DetectionCase& c : cases)
        EXPECT_EQ(detectSyntax(c.content, c.fileName), c.expected) << c.content;
}

} // namespace
