/*
 * Checks what the Functional-Syntax reader builds from valid documents: axioms, entities,
 * literals, IRIs, anonymous individuals and warnings. Most tests pass text to load, which leaves
 * imports alone, and compare the ontology's axioms, signature or handles with written-out
 * expectations; render turns terms back into text for the comparison with a fixture. Many
 * expectations rely on order, because axioms and entities are listed as the document first gives
 * them. Two tests generate very large or very deeply nested input.
 */
#include "ontology/FunctionalSyntaxParser.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace dozuv;

namespace {

// The namespace that the texts here mostly bind to ':'. render shortens it to ':' and classNamed
// looks names up in it, so a text using another namespace cannot use classNamed.
constexpr std::string_view kEvery = "http://example.org/every#";

// Opened as binary so that the bytes reach the parser as they are in the file. A file that cannot
// be opened gives an empty string.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(DOZUV_FIXTURES_DIR) + "/fss/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

// Taking the manager as a parameter lets a test read two documents into the same one. A failed
// load is recorded as a test failure and gives a null pointer, so callers assert the result before
// using it.
std::shared_ptr<OWLOntology> load(const std::shared_ptr<OWLOntologyManager>& manager,
                                  std::string_view text) {
    LoadOptions options;
    // The fixture declares imports of example IRIs; with this off, only the declarations are
    // recorded.
    options.followImports = false;
    LoadResult result = manager->loadOntologyFromText(text, "test.ofn", options);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(result) << (result.error ? result.error->toString() : "");
    return result.ontology;
}

std::shared_ptr<OWLOntology> load(std::string_view text) {
    return load(OWLOntologyManager::create(), text);
}

/// Writes a term back in Functional-Style Syntax, abbreviating the IRIs of the fixtures, so
/// that a test can compare structures with the text they were read from. Anonymous
/// individuals lose the document number the reader put before their label.
std::string render(const TermStore& store, TermId t) {
    auto iriText = [](OWLIRI iri) {
        // No namespace in this table is the start of another, so at most one row can match and
        // their order does not matter.
        static const std::pair<std::string_view, std::string_view> kPrefixes[] = {
            {":", kEvery},
            {"ex:", "http://example.org/ex/"},
            {"dc:", "http://purl.org/dc/elements/1.1/"},
            {"owl:", "http://www.w3.org/2002/07/owl#"},
            {"rdf:", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
            {"rdfs:", "http://www.w3.org/2000/01/rdf-schema#"},
            {"xsd:", "http://www.w3.org/2001/XMLSchema#"},
        };
        // substr shortens its length to fit, so an IRI shorter than a namespace compares unequal
        // without being read past its end.
        std::string_view s = iri.string();
        for (const auto& [prefix, ns] : kPrefixes)
            if (s.substr(0, ns.size()) == ns)
                return std::string(prefix) + std::string(s.substr(ns.size()));
        return "<" + std::string(s) + ">";
    };
    const TermKind kind = store.kind(t);
    // Only the name is written, not the kind, so a class and an individual with the same IRI
    // render alike. Tests that care about the kind ask the store for it.
    if (isEntityKind(kind) || kind == TermKind::IRI) return iriText(store.iriOf(t));
    switch (kind) {
    case TermKind::AnonymousIndividual: {
        std::string_view label = store.anonymousLabelOf(t);
        // Cuts at the first '_' only, so underscores in the label itself are kept: "7_a_b" gives
        // "_:a_b". Without any '_', npos + 1 is 0 and the whole label stays.
        return "_:" + std::string(label.substr(label.find('_') + 1));
    }
    case TermKind::Literal: {
        LiteralView literal = store.literalOf(t);
        std::string out = "\"";
        for (char c : literal.lexicalForm) {
            // The quote and the backslash are the only characters the syntax escapes; a line break
            // inside a literal is written as it is.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
        // Must come before the datatype check: a tagged literal has the datatype rdf:langString,
        // which would otherwise be written after it.
        if (!literal.language.empty()) return out + "@" + std::string(literal.language);
        // A plain "x" is stored with xsd:string, so leaving that datatype out gives back the
        // shorter form.
        if (literal.datatype.string() != "http://www.w3.org/2001/XMLSchema#string")
            out += "^^" + iriText(literal.datatype);
        return out;
    }
    case TermKind::FacetRestriction:
        // The facet's IRI is kept as an id in the node's value and its literal is the first
        // operand. The two are written as a bare pair, as they stand inside DatatypeRestriction.
        return iriText(OWLIRI::fromId(static_cast<IriId>(store.node(t).value))) + " " +
               render(store, store.operands(t)[0]);
    case TermKind::Declaration: {
        // Since an entity renders without its kind, the keyword is added here, giving
        // "Declaration(Class(:A))".
        TermId entity = store.arguments(t)[0];
        return "Declaration(" + std::string(termKindName(store.kind(entity))) + "(" +
               render(store, entity) + "))";
    }
    default:
        break;
    }
    // A property set has no keyword in the syntax, only parentheses, as in the lists of HasKey.
    std::string out = kind == TermKind::PropertySet ? "(" : std::string(termKindName(kind)) + "(";
    // The parts are gathered in the order of the syntax: annotations, then the cardinality, then
    // the arguments, as in "ObjectMaxCardinality(3 :p owl:Thing)".
    std::vector<std::string> parts;
    for (TermId a : store.annotations(t))
        parts.push_back(render(store, a));
    if (isCardinalityKind(kind)) parts.push_back(std::to_string(store.cardinalityOf(t)));
    for (TermId a : store.arguments(t))
        parts.push_back(render(store, a));
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? " " : "") + parts[i];
    return out + ")";
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Searches the signature from the start. A missing name is recorded as a failure and gives an
// empty handle, so the test goes on to its next check.
OWLClass classNamed(const OWLOntology& ontology, std::string_view local) {
    for (const OWLClass& c : ontology.classesInSignature())
        if (c.IRI().string() == std::string(kEvery) + std::string(local)) return c;
    ADD_FAILURE() << "no class " << local;
    return {};
}

// Takes any range of handles that have an IRI. One whose IRI gives no remainder shows up as "?",
// so it still counts in the comparison.
std::vector<std::string> localNames(const auto& entities) {
    std::vector<std::string> out;
    for (const auto& e : entities)
        out.emplace_back(e.IRI().remainder().value_or("?"));
    return out;
}

} // namespace

// Every axiom of the fixture reads back as it is written, except for the conventions of the
// term store listed here.
TEST(FunctionalSyntaxParser, EveryConstructReadsBackAsWritten) {
    const std::string text = readFixture("every-construct.ofn");
    auto ontology = load(text);
    ASSERT_TRUE(ontology);
    // Maps a line as written to the line render gives. A cardinality without a filler is stored
    // with owl:Thing or rdfs:Literal filled in; the third entry differs only because render
    // abbreviates the full IRI.
    const std::map<std::string, std::string> conventions = {
        {"SubClassOf(:A ObjectMaxCardinality(3 :p))",
         "SubClassOf(:A ObjectMaxCardinality(3 :p owl:Thing))"},
        {"SubClassOf(:A DataMinCardinality(1 :d))",
         "SubClassOf(:A DataMinCardinality(1 :d rdfs:Literal))"},
        {"AnnotationAssertion(Annotation(Annotation(:note \"deeper\") :note \"why\") :note _:x "
         "<http://example.org/every#B>)",
         "AnnotationAssertion(Annotation(Annotation(:note \"deeper\") :note \"why\") :note _:x "
         ":B)"},
    };
    std::vector<std::string> expected;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // On a blank line the search gives npos and the whole line is erased, so it is skipped
        // below.
        line.erase(0, line.find_first_not_of(' '));
        // The fixture must keep each axiom on one line, since lines are dropped or compared whole.
        // The parenthesis in "Annotation(" matters: without it the AnnotationAssertion axioms
        // would be dropped as well.
        for (std::string_view header :
             {"#", "Prefix", "Ontology", "<", "Import", "Annotation(", ")"})
            if (startsWith(line, header)) line.clear();
        if (line.empty()) continue;
        auto convention = conventions.find(line);
        expected.push_back(convention == conventions.end() ? line : convention->second);
    }
    std::vector<std::string> actual;
    for (TermId axiom : ontology->axiomIds())
        actual.push_back(render(ontology->terms(), axiom));
    // Comparing the vectors also checks number and order, so axioms must come out as the document
    // lists them, with none merged or added.
    EXPECT_EQ(actual, expected);

    EXPECT_EQ(ontology->ontologyIRI()->string(), "http://example.org/every");
    EXPECT_EQ(ontology->versionIRI()->string(), "http://example.org/every/1.0");
    ASSERT_EQ(ontology->importsDeclarations().size(), 2u);
    EXPECT_EQ(ontology->importsDeclarations()[0].string(), "http://example.org/imported");
    EXPECT_EQ(ontology->importsDeclarations()[1].string(), "http://example.org/ex/other");
    std::vector<std::string> annotations;
    for (TermId annotation : ontology->ontologyAnnotations())
        annotations.push_back(render(ontology->terms(), annotation));
    EXPECT_EQ(annotations,
              (std::vector<std::string>{
                  "Annotation(rdfs:comment \"An ontology with \\\"every\\\" construct, \\\\ included\")",
                  "Annotation(Annotation(rdfs:comment \"nested\") dc:creator \"someone\"@en)"}));
}

TEST(FunctionalSyntaxParser, HandlesSeeTheStructureOfEveryClassExpression) {
    auto ontology = load(readFixture("every-construct.ofn"));
    ASSERT_TRUE(ontology);
    const OWLOntology& o = *ontology;

    EXPECT_EQ(localNames(o.classesInSignature()),
              (std::vector<std::string>{"A", "B", "C", "Thing"}));
    // owl:Thing is in the signature above but is built in, so three of the four classes count.
    EXPECT_EQ(o.classCountExcludingBuiltIns(), 3u);
    EXPECT_EQ(localNames(o.objectPropertiesInSignature()), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(localNames(o.dataPropertiesInSignature()), (std::vector<std::string>{"d", "e"}));
    // The anonymous individual _:x is no named individual.
    EXPECT_EQ(localNames(o.namedIndividualsInSignature()), (std::vector<std::string>{"i", "j"}));

    const OWLClass a = classNamed(o, "A");
    const OWLClass b = classNamed(o, "B");
    const OWLClass c = classNamed(o, "C");
    const std::vector<OWLClassExpression> supers = a.superClassesInOntology(o);
    std::vector<int> codes;
    for (const auto& e : supers)
        codes.push_back(e.classExpressionTypeCode());
    // Each code from 1 to 17 occurs once, in the order in which the fixture states the
    // superclasses of :A. The indexes on supers below are positions in this list, so a superclass
    // added in the middle of the fixture shifts them.
    EXPECT_EQ(codes, (std::vector<int>{14, 15, 16, 17, 1, 2, 6, 7, 3, 4, 5, 8, 9, 13, 10, 11, 12}));
    ASSERT_EQ(supers.size(), 17u);

    // Intersections: the conjunct set is flat and without repeats; the operands are as written.
    EXPECT_EQ(supers[0].asConjunctSet(), (std::vector<OWLClassExpression>{b, c}));
    ASSERT_EQ(supers[0].operands().size(), 2u);
    // The second operand is itself an intersection. asConjunctSet above merges its conjuncts into
    // the outer ones, while operands() leaves the nesting alone.
    EXPECT_EQ(supers[0].operands()[1].classExpressionType(),
              ClassExpressionType::ObjectIntersectionOf);
    EXPECT_EQ(supers[2].operand(), std::optional<OWLClassExpression>(b));

    // Quantifiers and cardinalities.
    const OWLClassExpression& some = supers[4];
    EXPECT_EQ(some.property()->asOWLObjectProperty()->IRI().remainder(), "p");
    EXPECT_EQ(some.filler(), std::optional<OWLClassExpression>(b));
    const OWLClassExpression& all = supers[5];
    EXPECT_TRUE(all.property()->isObjectPropertyExpression());
    EXPECT_FALSE(all.property()->asOWLObjectProperty()) << "ObjectInverseOf is no named property";
    EXPECT_EQ(supers[8].cardinality(), 2u);
    EXPECT_EQ(supers[8].filler(), std::optional<OWLClassExpression>(b));
    EXPECT_EQ(supers[9].cardinality(), 3u);
    // This is ObjectMaxCardinality(3 :p), written without a class; the filler seen through the
    // handle is the owl:Thing put in its place.
    EXPECT_TRUE(supers[9].filler()->asOWLClass()->isOWLThing());
    // The largest 64-bit value, 18446744073709551615, must come through unchanged.
    EXPECT_EQ(supers[10].cardinality(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(supers[11].property()->isDataProperty());
    // filler() gives class expressions, so a restriction on a data property has none to give.
    EXPECT_FALSE(supers[11].filler());
    EXPECT_EQ(supers[14].cardinality(), 1u);

    // Axioms about C of the kinds 8, 4 and 16, in document order; DisjointUnion is not one.
    std::vector<std::uint64_t> types;
    // The kinds are single bits that add up to a mask: 28 is 4 + 8 + 16.
    o.enumerateAxiomsReferencingClass(
        c, 28, [&](const OWLAxiom& axiom) { types.push_back(axiom.axiomTypeCode()); });
    EXPECT_EQ(types, (std::vector<std::uint64_t>{8, 8, 8, 4, 16}));
    EXPECT_EQ(b.equivalentClassesInOntology(o).size(), 2u);

    const std::vector<OWLNamedIndividual> individuals = o.namedIndividualsInSignature();
    EXPECT_EQ(individuals[0].typesInOntology(o), (std::vector<OWLClassExpression>{a}));
    EXPECT_TRUE(individuals[1].typesInOntology(o).empty());

    // Positions start at 0, so the last axiom is at axiomCount() - 1. It is the annotated one, and
    // its annotation must not hide its subclass.
    const OWLAxiom last = o.axiom(o.axiomCount() - 1);
    EXPECT_EQ(last.axiomType(), OWLAxiomType::SubClassOf);
    EXPECT_EQ(last.annotationCount(), 1u);
    EXPECT_EQ(last.asSubClassOfAxiom()->subClass(), OWLClassExpression(b));
}

TEST(FunctionalSyntaxParser, PositionInTheGrammarDecidesTheKindOfEntity) {
    // :Person stands as a class and as an individual, and :knows as an object property and as a
    // data property; each use gives its own entity. In DataSomeValuesFrom(:d1 :d2 :T) only what
    // follows tells the kinds apart: the last IRI is the data range and those before it are
    // properties.
    auto ontology = load(R"(Prefix(:=<http://example.org/every#>)
Ontology(
  ClassAssertion(:Person :Person)
  SubClassOf(:Person DataSomeValuesFrom(:d1 :d2 :T))
  ObjectPropertyAssertion(:knows :a :b)
  Declaration(DataProperty(:knows))
))");
    ASSERT_TRUE(ontology);
    const OWLOntology& o = *ontology;
    EXPECT_EQ(localNames(o.classesInSignature()), (std::vector<std::string>{"Person"}));
    EXPECT_EQ(localNames(o.namedIndividualsInSignature()),
              (std::vector<std::string>{"Person", "a", "b"}));
    EXPECT_EQ(localNames(o.dataPropertiesInSignature()),
              (std::vector<std::string>{"d1", "d2", "knows"}));
    EXPECT_EQ(localNames(o.objectPropertiesInSignature()), (std::vector<std::string>{"knows"}));
    // at(0) throws if the list is empty, so a superclass that was not read ends the test instead
    // of being read out of range.
    const OWLClassExpression some = classNamed(o, "Person").superClassesInOntology(o).at(0);
    std::span<const TermId> operands = o.terms().arguments(some.termId());
    ASSERT_EQ(operands.size(), 3u);
    EXPECT_EQ(o.terms().kind(operands[2]), TermKind::Datatype);
}

TEST(FunctionalSyntaxParser, LiteralForms) {
    // Blanks may stand around '^^', a literal may run over a line break, and a '#' inside a
    // literal begins no comment.
    auto ontology = load(R"(Prefix(:=<http://example.org/every#>)
Ontology(
  AnnotationAssertion(:n :plain "x")
  AnnotationAssertion(:n :plain "x"^^xsd:string)
  AnnotationAssertion(:n :tagged "chat"@fr-CA)
  AnnotationAssertion(:n :typed "1"   ^^   <http://www.w3.org/2001/XMLSchema#integer>)
  AnnotationAssertion(:n :escaped "say \"hi\" \\ bye")
  AnnotationAssertion(:n :lines "two
lines, # no comment, ünïcödé")
  AnnotationAssertion(:n :empty "")
))");
    ASSERT_TRUE(ontology);
    const TermStore& store = ontology->terms();
    std::vector<LiteralView> literals;
    // The arguments of an annotation assertion are property, subject and value, so index 2 is the
    // literal.
    for (TermId axiom : ontology->axiomIds())
        literals.push_back(store.literalOf(store.arguments(axiom)[2]));
    // "x" and "x"^^xsd:string are one literal, so the first two axioms are one.
    ASSERT_EQ(literals.size(), 6u);
    EXPECT_EQ(literals[0].lexicalForm, "x");
    EXPECT_EQ(literals[0].datatype.string(), "http://www.w3.org/2001/XMLSchema#string");
    EXPECT_EQ(literals[1].lexicalForm, "chat");
    // The language tag keeps its upper and lower case as written.
    EXPECT_EQ(literals[1].language, "fr-CA");
    EXPECT_EQ(literals[1].datatype.string(),
              "http://www.w3.org/1999/02/22-rdf-syntax-ns#langString");
    EXPECT_EQ(literals[2].datatype.string(), "http://www.w3.org/2001/XMLSchema#integer");
    EXPECT_EQ(literals[3].lexicalForm, "say \"hi\" \\ bye");
    EXPECT_EQ(literals[4].lexicalForm, "two\nlines, # no comment, ünïcödé");
    EXPECT_EQ(literals[5].lexicalForm, "");
}

TEST(FunctionalSyntaxParser, IriForms) {
    // The namespace "family" is no absolute IRI and is simply put before the local name. A
    // backslash in a local name is dropped but %25 is not decoded, and ex:a:b splits at its first
    // colon, leaving "a:b" as the local name.
    auto ontology = load("\xEF\xBB\xBF# byte-order mark, comments, CRLF line ends\r\n"
                         "Prefix(:=<family>)\r\n"
                         "Prefix(ex:=<http://example.org/ex/>)# comment after a prefix\r\n"
                         "Ontology(#comment\r\n"
                         "  Declaration(Class(:Person))\r\n"
                         "  Declaration(Class(<http://example.org/full>))\r\n"
                         "  Declaration(Class(ex:a\\.b\\~c))\r\n"
                         "  Declaration(Class(ex:100%25-sure))\r\n"
                         "  Declaration(Class(ex:))\r\n"
                         "  Declaration(Class(ex:a:b))\r\n"
                         "  Declaration(Class(owl:Nothing))\r\n"
                         "  Declaration(Class(<urn:isbn:0451450523>))\r\n"
                         "  Declaration(Class(ex:caf\xC3\xA9))\r\n"
                         ")\r\n");
    ASSERT_TRUE(ontology);
    std::vector<std::string> iris;
    for (const OWLClass& c : ontology->classesInSignature())
        iris.emplace_back(c.IRI().string());
    EXPECT_EQ(iris, (std::vector<std::string>{
                        "familyPerson",
                        "http://example.org/full",
                        "http://example.org/ex/a.b~c",
                        "http://example.org/ex/100%25-sure",
                        "http://example.org/ex/",
                        "http://example.org/ex/a:b",
                        "http://www.w3.org/2002/07/owl#Nothing",
                        "urn:isbn:0451450523",
                        "http://example.org/ex/caf\xC3\xA9",
                    }));
    // Nine classes are declared, and owl:Nothing is built in.
    EXPECT_EQ(ontology->classCountExcludingBuiltIns(), 8u);
}

TEST(FunctionalSyntaxParser, AnonymousIndividualsBelongToTheirDocument) {
    const std::string text = R"(Prefix(:=<http://example.org/every#>)
Ontology(
  ClassAssertion(:A _:x)
  ClassAssertion(:B _:x)
  ClassAssertion(:B _:y)
))";
    auto manager = OWLOntologyManager::create();
    // The same text is read twice into one manager, so the two documents share a store and their
    // individuals can be compared. Only the document can then tell one _:x from the other.
    auto first = load(manager, text);
    auto second = load(manager, text);
    ASSERT_TRUE(first && second);
    auto individual = [](const OWLOntology& o, std::size_t i) {
        return o.axiom(i).asClassAssertionAxiom()->individual();
    };
    EXPECT_EQ(individual(*first, 0), individual(*first, 1));
    EXPECT_NE(individual(*first, 1), individual(*first, 2));
    EXPECT_NE(individual(*first, 0), individual(*second, 0));
    // The second load must add nothing to the first ontology.
    EXPECT_EQ(first->axiomCount(), 3u);
}

TEST(FunctionalSyntaxParser, AnOntologyIsASetOfAxioms) {
    // Twelve axioms are written and six remain. The six SubClassOf axioms come down to three: one
    // bare, one with the comment, one with comment and label. Neither the order nor the repetition
    // of annotations makes a new axiom, and the same holds for operands, even inside a nested
    // intersection.
    auto ontology = load(R"(Prefix(:=<http://example.org/every#>)
Ontology(
  SubClassOf(:A :B)
  SubClassOf(:A :B)
  SubClassOf(Annotation(rdfs:comment "c") :A :B)
  SubClassOf(Annotation(rdfs:comment "c") Annotation(rdfs:label "l") :A :B)
  SubClassOf(Annotation(rdfs:label "l") Annotation(rdfs:comment "c") :A :B)
  SubClassOf(Annotation(rdfs:comment "c") Annotation(rdfs:comment "c") :A :B)
  EquivalentClasses(:A :B)
  EquivalentClasses(:B :A :B)
  DisjointClasses(:A ObjectIntersectionOf(:B :C))
  DisjointClasses(ObjectIntersectionOf(:C :B) :A)
  Declaration(Class(:A))
  Declaration(Class(:A))
))");
    ASSERT_TRUE(ontology);
    EXPECT_EQ(ontology->axiomCount(OWLAxiomType::SubClassOf), 3u);
    EXPECT_EQ(ontology->axiomCount(OWLAxiomType::EquivalentClasses), 1u);
    EXPECT_EQ(ontology->axiomCount(OWLAxiomType::DisjointClasses), 1u);
    EXPECT_EQ(ontology->axiomCount(OWLAxiomType::Declaration), 1u);
    EXPECT_EQ(ontology->axiomCount(), 6u);
}

TEST(FunctionalSyntaxParser, AxiomsThatNameNoEntityKeepTheIndexByEntityInStep) {
    // The two SubClassOf axioms are at positions 1 and 4, with axioms about anonymous individuals
    // around them. An index that passed over those would be off by one at the first and by three
    // at the second.
    auto ontology = load(R"(Prefix(:=<http://example.org/every#>)
Ontology(
  DifferentIndividuals(_:a _:b)
  SubClassOf(:A :B)
  DifferentIndividuals(_:b _:c)
  DifferentIndividuals(_:c _:d)
  SubClassOf(:B :C)
  DifferentIndividuals(_:d _:e)
))");
    ASSERT_TRUE(ontology);
    const OWLOntology& o = *ontology;
    std::map<std::string, std::vector<std::size_t>> referencing; // by class: axiom positions
    // The index gives axiom ids; std::find turns each into its position in the ontology, so the
    // expected lists can be read off the text.
    for (const OWLClass& c : o.classesInSignature())
        for (TermId axiom : o.axiomsReferencing(c.termId()))
            referencing[std::string(*c.IRI().remainder())].push_back(static_cast<std::size_t>(
                std::find(o.axiomIds().begin(), o.axiomIds().end(), axiom) - o.axiomIds().begin()));
    EXPECT_EQ(referencing, (std::map<std::string, std::vector<std::size_t>>{
                               {"A", {1}}, {"B", {1, 4}}, {"C", {4}}}));
}

// A large document is read with room made for what its beginning promises; a beginning unlike
// the rest (here, one axiom written again and again) must cost nothing but time.
TEST(FunctionalSyntaxParser, ALargeDocumentUnlikeItsBeginningReadsWhole) {
    std::string text = "Prefix(:=<http://example.org/every#>)\nOntology(\n";
    // These 18-byte lines fill the first 720,000 bytes or so but amount to one axiom, while what
    // follows is almost all new.
    for (int i = 0; i < 40'000; ++i)
        text += "SubClassOf(:A :B)\n";
    constexpr int kClasses = 200'000;
    // Class C(i) gets one axiom whose filler is C(i / 2), so the classes form a binary tree in
    // which C0 points to itself.
    for (int i = 0; i < kClasses; ++i)
        text += "SubClassOf(:C" + std::to_string(i) + " ObjectSomeValuesFrom(:p :C" +
                std::to_string(i / 2) + "))\n";
    text += ")\n";
    ASSERT_GT(text.size(), std::size_t{6} << 20);

    auto ontology = load(text);
    ASSERT_TRUE(ontology);
    const OWLOntology& o = *ontology;
    // One axiom for each generated class, plus the single SubClassOf(:A :B) left of the 40,000.
    EXPECT_EQ(o.axiomCount(), std::size_t{kClasses} + 1);
    const std::vector<OWLClass> classes = o.classesInSignature();
    // The two further classes are :A and :B.
    ASSERT_EQ(classes.size(), std::size_t{kClasses} + 2);
    // Every class is met where it is first written.
    for (int i = 0; i < kClasses; i += 997) {
        // A and B come first. After them each axiom writes C(i) before C(i / 2), which has been
        // met already since i / 2 is never greater than i, so C(i) is at index i + 2.
        const OWLClass& c = classes[static_cast<std::size_t>(i) + 2];
        ASSERT_EQ(c.IRI().remainder(), "C" + std::to_string(i));
        // Its own axiom and those of its children C(2i) and C(2i + 1); C0 is its own child.
        const std::size_t expected =
            i == 0 ? 2 : std::size_t{1} + (2 * i < kClasses) + (2 * i + 1 < kClasses);
        EXPECT_EQ(o.axiomsReferencing(c.termId()).size(), expected) << i;
    }
}

TEST(FunctionalSyntaxParser, NestingAMillionDeepNeedsNoDeepStack) {
    constexpr std::size_t kDepth = 1'000'000;
    std::string text = "Prefix(:=<http://example.org/every#>)\nOntology(SubClassOf(:B ";
    // Each level takes 20 bytes, 19 for "ObjectComplementOf(" and 1 for its ')', so 21 a level
    // leaves room to spare and the text is not copied while it grows.
    text.reserve(text.size() + kDepth * 21 + 16);
    for (std::size_t i = 0; i < kDepth; ++i)
        text += "ObjectComplementOf(";
    text += ":A";
    // The length before any closing parenthesis is kept so that the truncated text further down
    // ends right after ":A".
    const std::size_t open = text.size();
    text.append(kDepth, ')');
    // Closes SubClassOf and Ontology.
    text += "))";

    auto ontology = load(text);
    ASSERT_TRUE(ontology);
    OWLClassExpression e = ontology->axiom(0).asSubClassOfAxiom()->superClass();
    std::size_t depth = 0;
    // Goes down one operand at a time in a loop, since a recursive walk, such as render's, would
    // itself need a million stack frames.
    for (; e.classExpressionType() == ClassExpressionType::ObjectComplementOf; ++depth)
        e = *e.operand();
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(e.asOWLClass()->IRI().remainder(), "A");

    auto manager = OWLOntologyManager::create();
    OWLOntology truncated(manager);
    std::optional<LoadError> error =
        parseFunctionalSyntax(std::string_view(text).substr(0, open), "deep.ofn", truncated);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "unexpected end of file inside ObjectComplementOf");
    EXPECT_EQ(error->line, 2u);
    EXPECT_EQ(error->column, open - text.find('\n'));
}

// Editors write SWRL rules into Functional Syntax; they are no part of OWL 2 and say nothing
// the reasoner reads, so a document with rules loads, with a warning per rule.
TEST(FunctionalSyntaxParser, SwrlRulesArePassedOverWithAWarning) {
    LoadOptions options;
    options.followImports = false;
    LoadResult result = OWLOntologyManager::create()->loadOntologyFromText(
        "Prefix(:=<http://example.org/every#>)\nOntology(\n"
        "SubClassOf(:A :B)\n"
        "DLSafeRule(Annotation(rdfs:comment \"a (tricky) rule\") Body(ClassAtom(:A Variable(:x)))\n"
        "           Head(ClassAtom(:B Variable(:x))))\n"
        "SubClassOf(:B :C)\n)\n",
        "rules.ofn", options);
    ASSERT_TRUE(result) << result.error->toString();
    // The second SubClassOf comes after the rule, so a count of 2 shows that reading resumes at
    // the right place, past the parentheses in the rule's literal and its line break.
    EXPECT_EQ(result.ontology->axiomCount(OWLAxiomType::SubClassOf), 2u);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "rules.ofn:4:1: SWRL rule (DLSafeRule) skipped");

    LoadResult truncated = OWLOntologyManager::create()->loadOntologyFromText(
        "Ontology(DLSafeRule(Body(", "cut.ofn", options);
    ASSERT_FALSE(truncated);
    // A rule that is passed over must still be closed. The error names DLSafeRule, although Body
    // is the innermost construct left open.
    EXPECT_EQ(truncated.error->message, "unexpected end of file inside DLSafeRule");
}
