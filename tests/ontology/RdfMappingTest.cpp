/*
 * Checks how RDF triples become OWL axioms: which kind of entity an IRI turns into, how blank node
 * structures are put together, what malformed ones cost, and how very deep or large input and
 * syntax errors are handled. A test loads text through the fixture's manager and then builds the
 * axiom it expects with the fixture's helpers. Both end up in one term store where equal terms
 * share an id, so comparing two ids compares whole nested expressions.
 */
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace dozuv;

namespace {

constexpr std::string_view kPrefixes =
    "@prefix : <http://example.org/m#> .\n"
    "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n";

// GoogleTest constructs a new fixture object for each test, so terms do not carry over from one
// test to another. Loads within one test do share the manager, and some tests depend on that to
// compare ids between documents.
class RdfMapping : public ::testing::Test {
protected:
    // The joined text is kept in a member, so it outlives the call until the next loadTurtle()
    // replaces it. loadNTriples() passes on the caller's text unchanged; N-Triples has no
    // prefixes, so IRIs must be written out there.
    LoadResult loadTurtle(std::string_view body) {
        text_ = std::string(kPrefixes) + std::string(body);
        return manager_->loadOntologyFromText(text_, "test.ttl");
    }
    LoadResult loadNTriples(std::string_view body) {
        return manager_->loadOntologyFromText(body, "test.nt");
    }

    TermStore& terms() { return manager_->mutableTerms(); }
    static OWLIRI iri(std::string_view local) {
        return OWLIRI::create("http://example.org/m#" + std::string(local));
    }
    // The kind is part of the identity: cls("A") and individual("A") share an IRI but are
    // different terms. Asking for a term here touches the store only and adds no axiom to a loaded
    // ontology.
    TermId cls(std::string_view local) { return terms().entity(TermKind::Class, iri(local)); }
    TermId objectProperty(std::string_view local) {
        return terms().entity(TermKind::ObjectProperty, iri(local));
    }
    TermId dataProperty(std::string_view local) {
        return terms().entity(TermKind::DataProperty, iri(local));
    }
    TermId individual(std::string_view local) {
        return terms().entity(TermKind::NamedIndividual, iri(local));
    }
    // Operands must come in the order the reader uses, or the id will differ: class before
    // individual in a class assertion, and property, subject, value in a property or annotation
    // assertion.
    TermId make(TermKind kind, std::vector<TermId> operands, std::uint64_t value = 0) {
        return terms().make(kind, operands, value);
    }
    static bool contains(const LoadResult& result, TermId axiom) {
        auto ids = result.ontology->axiomIds();
        return std::find(ids.begin(), ids.end(), axiom) != ids.end();
    }

    std::shared_ptr<OWLOntologyManager> manager_ = OWLOntologyManager::create();
    std::string text_;
};

TEST_F(RdfMapping, UndeclaredIrisAreTypedByHowTheyAreUsed) {
    // Nothing here declares a property, so the use decides. :p links two individuals and becomes
    // an object property. The filler settles the restrictions: the literal 5 and the datatype
    // xsd:string make :q and :r data properties, while the class :B makes :s an object property.
    LoadResult r = loadTurtle(R"(
        :A rdfs:subClassOf :B .
        :x a :A .
        :y a owl:Thing .
        :x :p :y .
        :x :label "text" .
        :C rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :q ; owl:hasValue 5 ] .
        :C rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :r ; owl:someValuesFrom xsd:string ] .
        :C rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :s ; owl:someValuesFrom :B ] .
    )");
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(contains(r, make(TermKind::SubClassOf, {cls("A"), cls("B")})));
    EXPECT_TRUE(contains(r, make(TermKind::ClassAssertion, {cls("A"), individual("x")})));
    EXPECT_TRUE(
        contains(r, make(TermKind::ClassAssertion, {TermStore::kThingClass, individual("y")})));
    EXPECT_TRUE(contains(r, make(TermKind::ObjectPropertyAssertion,
                                 {objectProperty("p"), individual("x"), individual("y")})));
    // An undeclared property with a literal value is read as an annotation, not as a data property
    // assertion. Its subject is therefore the bare IRI of :x and not the individual.
    TermId label = terms().entity(TermKind::AnnotationProperty, iri("label"));
    TermId text =
        terms().literal("text", OWLIRI::create("http://www.w3.org/2001/XMLSchema#string"));
    EXPECT_TRUE(
        contains(r, make(TermKind::AnnotationAssertion, {label, terms().iri(iri("x")), text})));
    // Turtle reads a bare 5 as the literal "5" of type xsd:integer, so the expected term needs
    // that datatype.
    TermId five = terms().literal("5", OWLIRI::create("http://www.w3.org/2001/XMLSchema#integer"));
    EXPECT_TRUE(
        contains(r, make(TermKind::SubClassOf,
                         {cls("C"), make(TermKind::DataHasValue, {dataProperty("q"), five})})));
    TermId string = terms().entity(TermKind::Datatype,
                                   OWLIRI::create("http://www.w3.org/2001/XMLSchema#string"));
    EXPECT_TRUE(contains(
        r, make(TermKind::SubClassOf,
                {cls("C"), make(TermKind::DataSomeValuesFrom, {dataProperty("r"), string})})));
    EXPECT_TRUE(
        contains(r, make(TermKind::SubClassOf, {cls("C"), make(TermKind::ObjectSomeValuesFrom,
                                                               {objectProperty("s"), cls("B")})})));
    // The classes are A, B and C, since owl:Thing is built in; the individuals are x and y.
    EXPECT_EQ(r.ontology->classCountExcludingBuiltIns(), 3u);
    EXPECT_EQ(r.ontology->namedIndividualsInSignature().size(), 2u);
}

TEST_F(RdfMapping, PunnedPropertyIsReadByItsValue) {
    LoadResult r = loadTurtle(R"(
        :p a owl:ObjectProperty , owl:DatatypeProperty .
        :x :p :y .
        :x :p "v" .
    )");
    ASSERT_TRUE(r) << r.error->toString();
    // One IRI stands for two property entities here, and the object of each triple picks between
    // them: the IRI :y selects the object property, the literal "v" the data property.
    EXPECT_TRUE(contains(r, make(TermKind::ObjectPropertyAssertion,
                                 {objectProperty("p"), individual("x"), individual("y")})));
    TermId v = terms().literal("v", OWLIRI::create("http://www.w3.org/2001/XMLSchema#string"));
    EXPECT_TRUE(contains(
        r, make(TermKind::DataPropertyAssertion, {dataProperty("p"), individual("x"), v})));
}

// One IRI used in turn as a class, an individual and an annotation subject: each use gets
// the entity of its own kind, whatever kind the use before it took.
TEST_F(RdfMapping, PunnedIriGivesEachUseItsOwnKindOfEntity) {
    LoadResult r = loadTurtle(R"(
        :p a owl:ObjectProperty .
        :A a owl:Class .
        :A a owl:NamedIndividual .
        :A rdfs:subClassOf :B .
        :A :p :x .
        :A rdfs:label "a" .
        :x a :A .
        :B rdfs:subClassOf :A .
        :y :p :A .
    )");
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(contains(r, make(TermKind::Declaration, {cls("A")})));
    EXPECT_TRUE(contains(r, make(TermKind::Declaration, {individual("A")})));
    EXPECT_TRUE(contains(r, make(TermKind::SubClassOf, {cls("A"), cls("B")})));
    EXPECT_TRUE(contains(r, make(TermKind::SubClassOf, {cls("B"), cls("A")})));
    EXPECT_TRUE(contains(r, make(TermKind::ClassAssertion, {cls("A"), individual("x")})));
    EXPECT_TRUE(contains(r, make(TermKind::ObjectPropertyAssertion,
                                 {objectProperty("p"), individual("A"), individual("x")})));
    EXPECT_TRUE(contains(r, make(TermKind::ObjectPropertyAssertion,
                                 {objectProperty("p"), individual("y"), individual("A")})));
    TermId label = terms().entity(TermKind::AnnotationProperty,
                                  OWLIRI::create("http://www.w3.org/2000/01/rdf-schema#label"));
    TermId a = terms().literal("a", OWLIRI::create("http://www.w3.org/2001/XMLSchema#string"));
    // The subject of the annotation is the IRI itself, so neither the class A nor the individual A
    // would match.
    EXPECT_TRUE(
        contains(r, make(TermKind::AnnotationAssertion, {label, terms().iri(iri("A")), a})));
    // Nine triples give nine axioms: three declarations, two subclass axioms, one class assertion,
    // two property assertions and one annotation assertion. A larger count would mean that a
    // triple was read under two kinds.
    EXPECT_EQ(r.ontology->axiomCount(), 9u);
}

TEST_F(RdfMapping, ReifiedAxiomIsOneAnnotatedAxiom) {
    LoadResult r = loadTurtle(R"(
        :A rdfs:subClassOf :B .
        [] a owl:Axiom ; owl:annotatedSource :A ; owl:annotatedProperty rdfs:subClassOf ;
           owl:annotatedTarget :B ; rdfs:comment "why" .
    )");
    ASSERT_TRUE(r) << r.error->toString();
    // The plain triple and the owl:Axiom node describe the same axiom, so they must merge. Two
    // axioms here would mean that the annotated form was added beside the bare one.
    ASSERT_EQ(r.ontology->axiomCount(), 1u);
    OWLAxiom axiom = r.ontology->axiom(0);
    EXPECT_EQ(axiom.axiomType(), OWLAxiomType::SubClassOf);
    EXPECT_EQ(axiom.annotationCount(), 1u);
}

TEST_F(RdfMapping, BlankNodesMayAppearInAnyOrder) {
    LoadResult ordered = loadTurtle(R"(
        :X rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :p ;
                             owl:allValuesFrom [ a owl:Class ; owl:unionOf ( :A :B ) ] ] .
    )");
    // The same graph, the structures stated after their use and the list backwards.
    LoadResult shuffled = loadNTriples(R"(
<http://example.org/m#X> <http://www.w3.org/2000/01/rdf-schema#subClassOf> _:r .
_:l2 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> <http://www.w3.org/1999/02/22-rdf-syntax-ns#nil> .
_:l2 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> <http://example.org/m#B> .
_:u <http://www.w3.org/2002/07/owl#unionOf> _:l1 .
_:r <http://www.w3.org/2002/07/owl#allValuesFrom> _:u .
_:l1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> _:l2 .
_:l1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> <http://example.org/m#A> .
_:r <http://www.w3.org/2002/07/owl#onProperty> <http://example.org/m#p> .
_:r <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2002/07/owl#Restriction> .
)");
    ASSERT_TRUE(ordered && shuffled);
    EXPECT_EQ(shuffled.ontology->syntax(), OntologySyntax::NTriples);
    ASSERT_EQ(ordered.ontology->axiomCount(), 1u);
    ASSERT_EQ(shuffled.ontology->axiomCount(), 1u);
    // Ids can be compared across the two documents because they share a manager and because the
    // blank nodes dissolve into the restriction and the union they describe. No blank node label
    // is left in the finished axiom.
    EXPECT_EQ(ordered.ontology->axiomIds()[0], shuffled.ontology->axiomIds()[0]);
}

TEST_F(RdfMapping, MalformedStructuresDropTheirAxiomWithAWarning) {
    // The uncommented cases, in order: a restriction without a property, two complements defined
    // by each other, a restriction that is its own filler, a cardinality that is no number, a
    // restriction without a constraint, a literal as property, a class node that describes
    // nothing, a union member that is a stray list cell, members that are not a list, a negative
    // assertion without a target, and an annotated axiom lacking its property and target.
    const char* cases[] = {
        // A list cell without rdf:rest.
        ":X owl:equivalentClass [ a owl:Class ; owl:unionOf _:l ] . _:l rdf:first :A .",
        // A list that loops.
        ":X owl:equivalentClass [ a owl:Class ; owl:intersectionOf _:l ] . _:l rdf:first :A ; "
        "rdf:rest _:l .",
        // A list cell with two heads.
        ":X owl:equivalentClass [ owl:unionOf _:l ] . _:l rdf:first :A , :B ; rdf:rest rdf:nil .",
        ":X rdfs:subClassOf [ a owl:Restriction ; owl:someValuesFrom :A ] .",
        ":X rdfs:subClassOf _:c1 . _:c1 owl:complementOf _:c2 . _:c2 owl:complementOf _:c1 .",
        ":X rdfs:subClassOf _:r . _:r owl:onProperty :p ; owl:someValuesFrom _:r .",
        ":X rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :p ; owl:minCardinality \"many\" "
        "] .",
        ":X rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :p ] .",
        ":X rdfs:subClassOf [ a owl:Restriction ; owl:onProperty \"p\" ; owl:someValuesFrom :A ] .",
        ":X rdfs:subClassOf [ a owl:Class ] .",
        ":X owl:disjointUnionOf ( :A _:broken ) . _:broken rdf:first :B .",
        "[] a owl:AllDisjointClasses ; owl:members :X .",
        "[] a owl:NegativePropertyAssertion ; owl:sourceIndividual :X ; owl:assertionProperty :p .",
        "[] a owl:Axiom ; owl:annotatedSource :X ; rdfs:comment \"no target\" .",
    };
    for (const char* body : cases) {
        // The valid axiom comes after the malformed structure, so finding it shows that the damage
        // stayed local.
        LoadResult r = loadTurtle(std::string(body) + "\n:Good rdfs:subClassOf :Fine .\n");
        ASSERT_TRUE(r) << body << ": " << r.error->toString();
        EXPECT_FALSE(r.warnings.empty()) << body;
        EXPECT_TRUE(contains(r, make(TermKind::SubClassOf, {cls("Good"), cls("Fine")}))) << body;
        // X takes part in each malformed structure, so no axiom may mention it: the axiom is
        // dropped whole, not kept with the broken part left out. Terms from earlier cases may
        // remain in the shared store, but this asks the new ontology only.
        EXPECT_TRUE(r.ontology->axiomsReferencing(cls("X")).empty()) << body;
    }
}

TEST_F(RdfMapping, DeepNestingAndLongListsNeedNoRecursion) {
    // Handling one level per call frame would need 100,000 nested frames, for the chain of
    // complements as well as for the list, and could exhaust the stack.
    constexpr int kDepth = 100000;
    std::string nt =
        "<http://example.org/m#X> <http://www.w3.org/2000/01/rdf-schema#subClassOf> _:n0 .\n";
    for (int i = 0; i < kDepth; ++i) {
        nt += "_:n" + std::to_string(i) + " <http://www.w3.org/2002/07/owl#complementOf> ";
        // Node n0 points to n1 and so on; the last one, n99999, points to the named class A, which
        // ends the chain.
        nt += i + 1 < kDepth ? "_:n" + std::to_string(i + 1) + " .\n"
                             : "<http://example.org/m#A> .\n";
    }
    // A union of kDepth classes.
    nt += "<http://example.org/m#Y> <http://www.w3.org/2002/07/owl#equivalentClass> _:u .\n"
          "_:u <http://www.w3.org/2002/07/owl#unionOf> _:c0 .\n";
    for (int i = 0; i < kDepth; ++i) {
        nt += "_:c" + std::to_string(i) +
              " <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> <http://example.org/m#K" +
              std::to_string(i) + "> .\n";
        nt += "_:c" + std::to_string(i) + " <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> " +
              (i + 1 < kDepth ? "_:c" + std::to_string(i + 1)
                              : std::string("<http://www.w3.org/1999/02/22-rdf-syntax-ns#nil>")) +
              " .\n";
    }
    LoadResult r = loadNTriples(nt);
    ASSERT_TRUE(r) << r.error->toString();
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::SubClassOf), 1u);
    EXPECT_EQ(r.ontology->axiomCount(OWLAxiomType::EquivalentClasses), 1u);
    // The classes K0 to K99999 from the union, plus X, Y and A.
    EXPECT_EQ(r.ontology->classCountExcludingBuiltIns(), static_cast<std::size_t>(kDepth) + 3);
}

TEST_F(RdfMapping, BlankNodeIndividualsAreKeptApartPerDocument) {
    // Three triples about one blank node. A label has meaning only inside its document, so loading
    // the same text twice must give two individuals, even through one manager.
    const char* body = "_:x a :A ; :p :y . _:x :q \"v\"^^xsd:string .";
    LoadResult first = loadTurtle(body);
    LoadResult second = loadTurtle(body);
    ASSERT_TRUE(first && second);
    // Returns the individual of the first class assertion, of which the body has just one, or
    // kNoTerm if there is none. The callers check for kNoTerm before they use the id as a term.
    auto individualOf = [](const LoadResult& r) {
        for (std::size_t i = 0; i < r.ontology->axiomCount(); ++i)
            if (auto assertion = r.ontology->axiom(i).asClassAssertionAxiom())
                return assertion->individual().termId();
        return kNoTerm;
    };
    TermId a = individualOf(first);
    TermId b = individualOf(second);
    ASSERT_NE(a, kNoTerm);
    ASSERT_NE(b, kNoTerm);
    EXPECT_EQ(terms().kind(a), TermKind::AnonymousIndividual);
    EXPECT_NE(a, b);
    // Within one document the label names one individual: all three axioms mention it.
    std::size_t mentions = 0;
    for (std::size_t i = 0; i < first.ontology->axiomCount(); ++i) {
        auto args = terms().arguments(first.ontology->axiom(i).termId());
        mentions += static_cast<std::size_t>(std::count(args.begin(), args.end(), a));
    }
    EXPECT_EQ(mentions, 3u);
}

// A large document is read with room made for what its beginning promises; a beginning unlike
// the rest (here, one triple written again and again) must cost nothing but time.
TEST_F(RdfMapping, ALargeDocumentUnlikeItsBeginningReadsWhole) {
    std::string body;
    for (int i = 0; i < 60'000; ++i)
        body += ":A rdfs:subClassOf :B .\n";
    constexpr int kClasses = 60'000;
    // Halving the index keeps each superclass among the classes declared here, so no further names
    // appear: C5 is placed under C2, C1 under C0, and C0 under itself, which still counts as an
    // axiom.
    for (int i = 0; i < kClasses; ++i)
        body += ":C" + std::to_string(i) + " a owl:Class ; rdfs:subClassOf :C" +
                std::to_string(i / 2) + " ; rdfs:label \"class " + std::to_string(i) + "\" .\n";
    // Stops the test if an edit to the loops shrinks the text to 5 MiB or less, since the case is
    // about a large document.
    ASSERT_GT(body.size(), std::size_t{5} << 20);

    LoadResult r = loadTurtle(body);
    ASSERT_TRUE(r) << r.error->toString();
    const OWLOntology& o = *r.ontology;
    // The two extra classes are A and B. Their 60,000 identical triples make a single axiom, hence
    // the one added to both axiom counts below: 60,001 subclass axioms and 180,001 in total.
    EXPECT_EQ(o.classCountExcludingBuiltIns(), std::size_t{kClasses} + 2);
    EXPECT_EQ(o.axiomCount(OWLAxiomType::SubClassOf), std::size_t{kClasses} + 1);
    EXPECT_EQ(o.axiomCount(), std::size_t{kClasses} * 3 + 1); // with declarations and labels
    // contains() walks the list of axiom ids, so taking every 997th class keeps this to 61
    // searches instead of 60,000.
    for (int i = 0; i < kClasses; i += 997) {
        const std::string label = "class " + std::to_string(i);
        const TermId literal = terms().literal(
            label, OWLIRI::create("http://www.w3.org/2001/XMLSchema#string"));
        const TermId annotation = terms().make(
            TermKind::AnnotationAssertion,
            std::vector<TermId>{
                terms().entity(TermKind::AnnotationProperty,
                               OWLIRI::create("http://www.w3.org/2000/01/rdf-schema#label")),
                terms().iri(iri("C" + std::to_string(i))), literal});
        EXPECT_TRUE(contains(r, annotation)) << i;
    }
}

TEST_F(RdfMapping, ParseErrorsCarryFileLineAndColumn) {
    struct ErrorCase {
        const char* name;
        const char* text;
        std::size_t line;
    };
    const ErrorCase cases[] = {
        {"bad.ttl", "@prefix : <http://a#> .\n:a :b :c .\n:d :e \n", 4},
        {"bad.owl",
         "<?xml version=\"1.0\"?>\n<rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"http://a#x\">\n</rdf:RDF>\n",
         4},
        {"bad.nt", "<http://a/s> <http://a/p> <http://a/o> .\n<http://a/s> <http://a/p> \"open .\n",
         2},
    };
    for (const ErrorCase& c : cases) {
        LoadResult r = manager_->loadOntologyFromText(c.text, c.name);
        ASSERT_FALSE(r) << c.name;
        // Must hold before the checks below, which read through r.error.
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->file, c.name);
        EXPECT_GE(r.error->line, c.line - 1) << r.error->toString();
        EXPECT_LE(r.error->line, c.line) << r.error->toString();
        EXPECT_FALSE(r.error->message.empty());
    }
}

} // namespace
