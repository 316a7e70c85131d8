/*
 * Checks what the Functional-Syntax parser reports for bad input: the message, line and column of
 * an error, its printed form, and that a failed load gives no ontology. Three of the four tests
 * call the parser directly through parse, which returns the error or nothing; the other goes
 * through the manager. The table-driven test puts a prefix line before each malformed text, so the
 * lines it expects start at 2. The last test cuts and damages a fixture and makes random text from
 * a fixed seed, so each run sees the same input.
 */
#include "ontology/FunctionalSyntaxParser.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

using namespace dozuv;

namespace {

// The ontology is dropped on return and only the error comes back; an empty optional means that
// the whole text was accepted.
std::optional<LoadError> parse(std::string_view text) {
    auto manager = OWLOntologyManager::create();
    OWLOntology ontology(manager);
    return parseFunctionalSyntax(text, "bad.ofn", ontology);
}

// Gives an empty string when the file cannot be opened, which the caller has to check, since an
// empty document would make the loops over it meaningless.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(DOZUV_FIXTURES_DIR) + "/fss/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

struct Malformed {
    // Shown through SCOPED_TRACE when a check fails, to tell the cases apart.
    const char* what;
    std::string text; // after the line "Prefix(:=<http://e#>)"
    std::size_t line;
    // Counted from 1 in characters, not bytes. In the case with two accented letters, ':x' is at
    // column 41, though it is the 43rd byte of its line.
    std::size_t column;
    const char* message;
};

} // namespace

TEST(FunctionalSyntaxErrors, NameThePlaceWhatWasExpectedAndWhatWasFound) {
    const Malformed cases[] = {
        {"stray operand", "Ontology(\n  SubClassOf(:A :B Foo))", 3, 20,
         "expected ')' to close SubClassOf, found 'Foo'"},
        {"unknown prefix", "Ontology(SubClassOf(ex:A :B))", 2, 21, "unknown prefix 'ex:'"},
        {"unterminated literal", "Ontology(AnnotationAssertion(rdfs:label :A \"abc))\n", 2, 44,
         "unterminated literal"},
        {"truncated construct", "Ontology(SubClassOf(:A ObjectIntersectionOf(:B :C", 2, 50,
         "unexpected end of file inside ObjectIntersectionOf"},
        {"'<' without '>'", "Ontology(<http://a", 2, 10,
         "unterminated IRI: no '>' before the end of the file"},
        {"line break in IRI", "Ontology(<http://a\n)", 2, 10,
         "unterminated IRI: no '>' before the end of the line"},
        {"space in IRI", "Ontology(<http://a b>)", 2, 19, "unexpected space in IRI"},
        {"control character in IRI", "Ontology(<http://a\x01>)", 2, 19,
         "unexpected control character U+0001 in IRI"},
        {"invalid UTF-8 in IRI", "Ontology(<http://\xC3(>)", 2, 18, "invalid UTF-8 in IRI"},
        {"one ')' too many", "Ontology())", 2, 11,
         "expected the end of the file after the ontology, found ')'"},
        {"ontology not closed", "Ontology(\n", 3, 1, "unexpected end of file inside Ontology"},
        {"second ontology", "Ontology()\nOntology()", 3, 1,
         "expected the end of the file after the ontology, found 'Ontology'"},
        {"no ontology", "", 2, 1, "expected 'Prefix' or 'Ontology', found the end of the file"},
        {"cardinality beyond 64 bits",
         "Ontology(SubClassOf(:A ObjectMinCardinality(18446744073709551616 :p)))", 2, 45,
         "cardinality '18446744073709551616' does not fit in 64 bits"},
        {"too few operands", "Ontology(EquivalentClasses(:A))", 2, 30,
         "expected a class expression in EquivalentClasses, found ')'"},
        {"construct of the wrong kind", "Ontology(SubClassOf(:A ObjectInverseOf(:p)))", 2, 24,
         "expected a class expression in SubClassOf, found 'ObjectInverseOf'"},
        {"unknown keyword", "Ontology(SubClassOf(:A Foo(:B)))", 2, 24,
         "expected a class expression in SubClassOf, found 'Foo'"},
        {"unknown axiom", "Ontology(SubClassof(:A :B))", 2, 10,
         "expected an ontology IRI, Import, Annotation, an axiom or ')' to close Ontology, found "
         "'SubClassof'"},
        {"no '(' after a keyword", "Ontology(SubClassOf :A :B))", 2, 21,
         "expected '(' after SubClassOf, found ':A'"},
        {"literal for a class", "Ontology(SubClassOf(\"A\" :B))", 2, 21,
         "expected a class expression in SubClassOf, found '\"A\"'"},
        {"anonymous individual for a class", "Ontology(SubClassOf(_:x :B))", 2, 21,
         "expected a class expression in SubClassOf, found '_:x'"},
        {"escape other than \\\" and \\\\",
         "Ontology(AnnotationAssertion(rdfs:label :A \"a\\nb\"))", 2, 46,
         "invalid escape '\\n' in literal (only \\\" and \\\\ are allowed)"},
        {"invalid UTF-8 in a literal", "Ontology(AnnotationAssertion(rdfs:label :A \"a\xFF\"))", 2,
         46, "invalid UTF-8 in literal"},
        {"invalid language tag", "Ontology(AnnotationAssertion(rdfs:label :A \"a\"@1x))", 2, 47,
         "invalid language tag '@1x'"},
        {"no datatype after ^^", "Ontology(AnnotationAssertion(rdfs:label :A \"a\"^^))", 2, 49,
         "expected a datatype IRI after '^^', found ')'"},
        {"predeclared prefix rebound", "Prefix(owl:=<http://other#>)", 2, 8,
         "prefix 'owl:' is already bound to <http://www.w3.org/2002/07/owl#>; it cannot be bound "
         "to <http://other#>"},
        {"prefix rebound", "Prefix(:=<http://f#>)", 2, 8,
         "prefix ':' is already bound to <http://e#>; it cannot be bound to <http://f#>"},
        {"prefix name with a local part", "Prefix(ex:a=<http://f#>)", 2, 8,
         "expected a prefix name such as 'ex:' in Prefix, found 'ex:a'"},
        {"annotation after an axiom", "Ontology(SubClassOf(:A :B) Annotation(rdfs:comment \"c\"))",
         2, 28, "ontology annotations must come before the axioms"},
        {"import after an annotation", "Ontology(Annotation(rdfs:comment \"c\") Import(<x>))", 2,
         39, "Import must come before the ontology's annotations and axioms"},
        {"annotation after an operand",
         "Ontology(SubClassOf(:A Annotation(rdfs:comment \"c\") :B))", 2, 24,
         "expected a class expression in SubClassOf, found 'Annotation'"},
        {"range before the properties",
         "Ontology(SubClassOf(:A DataSomeValuesFrom(DataOneOf(\"a\") :d)))", 2, 43,
         "expected a data property in DataSomeValuesFrom, found 'DataOneOf'"},
        {"property after the range",
         "Ontology(SubClassOf(:A DataSomeValuesFrom(:d DataOneOf(\"a\") :e)))", 2, 61,
         "expected ')' to close DataSomeValuesFrom, found ':e'"},
        {"nested inverse",
         "Ontology(SubClassOf(:A ObjectHasSelf(ObjectInverseOf(ObjectInverseOf(:p)))))", 2, 54,
         "expected an object property IRI in ObjectInverseOf, found 'ObjectInverseOf'"},
        {"HasKey without its lists", "Ontology(HasKey(:A :p))", 2, 20,
         "expected '(' opening the object properties in HasKey, found ':p'"},
        {"facet without value",
         "Ontology(DatatypeDefinition(:t DatatypeRestriction(xsd:integer xsd:minInclusive)))", 2,
         80, "expected a literal in DatatypeRestriction, found ')'"},
        {"local name ending in '.'", "Ontology(Declaration(Class(:a.)))", 2, 28,
         "invalid local name in abbreviated IRI ':a.'"},
        {"prefix name ending in '.'", "Ontology(Declaration(Class(a.:b)))", 2, 28,
         "invalid prefix name in 'a.:b'"},
        {"anonymous individual label", "Ontology(ClassAssertion(:A _:-x))", 2, 28,
         "invalid anonymous individual '_:-x'"},
        {"comma", "Ontology(SubClassOf(:A, :B))", 2, 23, "unexpected ','"},
        {"columns count characters", "Ontology(AnnotationAssertion(:n :a \"\xC3\xA9\xC3\xA9\" :x))",
         2, 41, "expected ')' to close AnnotationAssertion, found ':x'"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<LoadError> error = parse("Prefix(:=<http://e#>)\n" + c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->file, "bad.ofn");
        EXPECT_EQ(error->message, c.message);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->column, c.column);
    }
}

TEST(FunctionalSyntaxErrors, PrintedAsFileLineColumnMessage) {
    // No prefix line is added here, so ':' is unbound and lines count from the text itself. Two
    // blanks and "SubClassOf(" take 13 columns, which puts ':A' at 2:14.
    std::optional<LoadError> error = parse("Ontology(\n  SubClassOf(:A :B))");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->toString(), "bad.ofn:2:14: unknown prefix ':'");
}

TEST(FunctionalSyntaxErrors, AFailedLoadYieldsNoOntology) {
    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    options.followImports = false;
    // The SubClassOf axiom is valid and comes before the error, yet nothing of it may be handed
    // out. The message offers only an axiom or ')' because an ontology IRI, imports and
    // annotations can no longer follow an axiom.
    LoadResult result = manager->loadOntologyFromText(
        "Ontology(SubClassOf(owl:Thing owl:Nothing) Foo)", "x.ofn", options);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.ontology);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->toString(),
              "x.ofn:1:44: expected an axiom or ')' to close Ontology, found 'Foo'");
}

// Cut anywhere before its last ')', a document is an error; changed bytes or random bytes give
// an error or an ontology. (These matter most under the sanitizers.)
TEST(FunctionalSyntaxErrors, TruncatedAndDamagedDocumentsNeverCrash) {
    const std::string text = readFixture("every-construct.ofn");
    ASSERT_FALSE(text.empty());
    // Past the last ')' a cut could leave a complete document, so the loop stays before it. It
    // starts with n = 0, the empty document.
    const std::size_t end = text.rfind(')');
    for (std::size_t n = 0; n < end; ++n) {
        std::optional<LoadError> error = parse(std::string_view(text).substr(0, n));
        ASSERT_TRUE(error) << "cut at " << n;
        ASSERT_FALSE(error->message.empty());
        ASSERT_GE(error->line, 1u);
    }
    // A fixed seed makes std::mt19937 give the same sequence on each run, so a failing trial can
    // be repeated.
    std::mt19937 random(20240611);
    // Mostly characters that begin, end or escape something in this syntax, with a NUL byte and
    // two bytes, 0x80 and 0xFF, that are not valid UTF-8 on their own.
    const char interesting[] = {'(', ')', '"', '<',  '>',  '\\',   ':',    '#', '@',
                                '^', '_', ' ', '\n', '\0', '\x80', '\xFF', '9', 'A'};
    for (int trial = 0; trial < 3000; ++trial) {
        std::string damaged = text;
        // Trials change one, two or three bytes in turn: trial 0 one, trial 1 two, trial 2 three,
        // trial 3 one again. The same position may be drawn twice.
        for (int k = 0; k < 1 + trial % 3; ++k) {
            const std::size_t at = random() % damaged.size();
            // The array holds chars, so sizeof is also its number of elements.
            damaged[at] = interesting[random() % sizeof interesting];
        }
        std::optional<LoadError> error = parse(damaged);
        // No error is also a valid outcome, as when the changed byte lies in a comment or inside a
        // literal.
        if (error) {
            ASSERT_GE(error->line, 1u) << error->toString();
        }
    }
    for (int trial = 0; trial < 200; ++trial) {
        // Odd trials open an ontology first, so the random bytes reach the parser where it expects
        // axioms; even trials meet them at the very start.
        std::string garbage = trial % 2 ? "Prefix(:=<http://e#>) Ontology(" : "";
        for (int i = 0; i < 2000; ++i)
            garbage += static_cast<char>(random());
        std::optional<LoadError> error = parse(garbage);
        // Unlike damaged text, 2000 random bytes must be refused. With the fixed seed this cannot
        // change from run to run.
        ASSERT_TRUE(error);
    }
}
