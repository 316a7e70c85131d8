/*
 * Pins down how SemanticDescription prints, compares, copies and merges. Inputs are written in a
 * compact notation that describe turns into objects. Two renderings serve the checks:
 * description() sorts the elements, while inOrder keeps list order and so shows what addAll
 * appended and where. Tests of merging and copying therefore use inOrder.
 */
#include "DescriptionBuilder.h"

#include "model/description/SemanticDescription.h"

#include <gtest/gtest.h>

using namespace dozuv;
using namespace dozuv::tests;

TEST(SemanticDescription, TextForm) {
    struct Case {
        const char* description;
        const char* text;
    };
    // Elements are grouped by kind (atomic, negated, at least, at most, universal) and sorted
    // within each group. Parentheses appear only around two or more elements, so a filler with a
    // single element has none.
    const Case cases[] = {
        {"Thing", "Thing"},
        {"A", "A"},
        {"B ∧ A", "(A ∧ B)"},
        {"∀S.C ∧ ≤3R ∧ ≥1R ∧ ¬B ∧ A", "(A ∧ ¬B ∧ ≥1R ∧ ≤3R ∧ ∀S.C)"},
        {"¬B ∧ ¬A", "(¬A ∧ ¬B)"},
        // Element texts sort as text, so 10 comes before 2.
        {"≥2R ∧ ≥10R", "(≥10R ∧ ≥2R)"},
        {"≤0hasPet", "≤0hasPet"},
        {"∀R.Thing", "∀R.Thing"},
        {"∀R.(B ∧ ¬A)", "∀R.(B ∧ ¬A)"},
        {"∀R.(∀S.(B ∧ A))", "∀R.∀S.(A ∧ B)"},
        {"∀S.B ∧ ∀R.B", "(∀R.B ∧ ∀S.B)"},
        {"Nothing", "Nothing"},
        {"≥18446744073709551615R", "≥18446744073709551615R"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.description).description(), c.text) << c.description;
}

TEST(SemanticDescription, TextFormDoesNotDependOnListOrder) {
    // A composed é and an e with a combining accent are equal in the text order.
    SemanticDescription a = describe("e\xCC\x81 ∧ \xC3\xA9 ∧ f");
    // The two spellings swap places compared with a, so a tie settled by list order would give two
    // different texts.
    SemanticDescription b = describe("\xC3\xA9 ∧ f ∧ e\xCC\x81");
    EXPECT_EQ(a.description(), b.description());
    // f comes first although a plain e has the smaller byte, so this is not a bytewise order.
    EXPECT_EQ(a.description(), "(f ∧ e\xCC\x81 ∧ \xC3\xA9)");
}

TEST(SemanticDescription, NamesWithoutLocalNamePrintEmpty) {
    // The IRI ends at the "#", leaving no local name. Such an element still prints its sign and
    // number, with nothing where the name would be.
    OWLIRI bare = OWLIRI::create("http://example.org/t#");
    ASSERT_FALSE(bare.remainder().has_value());
    SemanticDescription d({}, {AtomicConcept(bare)}, {GreaterThanRole(bare, 3)}, {}, {});
    EXPECT_EQ(d.description(), "(¬ ∧ ≥3)");
    EXPECT_EQ(AtomicConcept(bare).description(), "");
    EXPECT_EQ(UniversalRole(bare, SemanticDescription()).description(), "∀.Thing");
}

TEST(SemanticDescription, ThingAndNothingConstants) {
    EXPECT_EQ(AtomicConcept::thing().description(), "Thing");
    EXPECT_EQ(AtomicConcept::nothing().description(), "Nothing");
    EXPECT_EQ(AtomicConcept::thing().name(), OWLRDFVocabulary::OWLThing.IRI());
    EXPECT_EQ(AtomicConcept::nothing().name(), OWLRDFVocabulary::OWLNothing.IRI());

    const SemanticDescription& thing = SemanticDescription::thing();
    EXPECT_EQ(thing.count(), 0);
    EXPECT_TRUE(thing.isThing());
    EXPECT_FALSE(thing.isNothing());
    EXPECT_TRUE(thing.isConsistent());

    const SemanticDescription& nothing = SemanticDescription::nothing();
    // Nothing is an ordinary description holding one atomic concept, hence a count of 1 where
    // Thing has 0.
    EXPECT_EQ(nothing.count(), 1);
    EXPECT_FALSE(nothing.isThing());
    EXPECT_TRUE(nothing.isNothing());
    EXPECT_FALSE(nothing.isConsistent());
    EXPECT_EQ(nothing.description(), "Nothing");

    // Reading a constant gives a copy that can be changed on its own.
    SemanticDescription copy = SemanticDescription::thing();
    copy.atomicConcepts.emplace_back(iri("A"));
    EXPECT_TRUE(SemanticDescription::thing().isThing());
}

TEST(SemanticDescription, PrimitiveTests) {
    struct Case {
        const char* description;
        std::ptrdiff_t count;
        bool isThing, isNothing, isConsistent;
    };
    // The count covers the top-level lists only, so a filler with three concepts still counts as
    // 1. isNothing needs Nothing to be the sole atomic concept, whereas one Nothing among several
    // already makes isConsistent false. A clash such as A with ¬A is not detected, and a negated
    // Nothing has no effect.
    const Case cases[] = {
        {"Thing", 0, true, false, true},
        {"Nothing", 1, false, true, false},
        {"Nothing ∧ A", 2, false, false, false},
        {"A ∧ Nothing", 2, false, false, false},
        // Only the atomic concepts decide whether a description is Nothing.
        {"Nothing ∧ ≥1R ∧ ∀S.A", 3, false, true, false},
        {"A ∧ ¬A", 2, false, false, true},
        {"¬Nothing", 1, false, false, true},
        {"∀R.(A ∧ B ∧ C)", 1, false, false, true},
    };
    for (const Case& c : cases) {
        SemanticDescription d = describe(c.description);
        EXPECT_EQ(d.count(), c.count) << c.description;
        EXPECT_EQ(d.isThing(), c.isThing) << c.description;
        EXPECT_EQ(d.isNothing(), c.isNothing) << c.description;
        EXPECT_EQ(d.isConsistent(), c.isConsistent) << c.description;
    }
}

TEST(SemanticDescription, AddAll) {
    struct Case {
        const char* receiver;
        const char* from;
        const char* result; // in list order
    };
    // Elements already present are skipped and new ones go to the end, so the first case yields A,
    // B and then ≥2R, ≥3R. Restrictions with different numbers are different elements. The second
    // case shows that repeats within the added description collapse as well.
    const Case cases[] = {
        {"A ∧ ≥2R ∧ ∀S.B", "B ∧ A ∧ ≥3R ∧ ≥2R ∧ ∀S.C", "(A ∧ B ∧ ≥2R ∧ ≥3R ∧ ∀S.B ∧ ∀S.C)"},
        {"Thing", "¬A ∧ ¬A ∧ ≤1R ∧ ≤1R", "(¬A ∧ ≤1R)"},
        {"¬A ∧ ≤1R", "A ∧ ¬A ∧ ≤2R", "(A ∧ ¬A ∧ ≤1R ∧ ≤2R)"},
    };
    for (const Case& c : cases) {
        SemanticDescription d = describe(c.receiver);
        d.addAll(describe(c.from));
        EXPECT_EQ(inOrder(d), c.result) << c.receiver << " + " << c.from;
    }

    // Into itself: the four first lists stay, the universal restrictions double.
    SemanticDescription self = describe("A ∧ ¬B ∧ ≥1R ∧ ≤2R ∧ ∀S.C");
    // Source and target are the same lists here. A loop that read the live universal list while
    // appending to it could use invalid iterators or never end; the expected result is exactly one
    // extra copy.
    self.addAll(self);
    EXPECT_EQ(inOrder(self), "(A ∧ ¬B ∧ ≥1R ∧ ≤2R ∧ ∀S.C ∧ ∀S.C)");
}

TEST(SemanticDescription, ElementEquality) {
    // Two IRIs created separately from the same text must compare equal; for number restrictions
    // the role and the number both count.
    EXPECT_EQ(AtomicConcept(iri("A")), AtomicConcept(OWLIRI::create("http://example.org/t#A")));
    EXPECT_FALSE(AtomicConcept(iri("A")) == AtomicConcept(iri("B")));
    EXPECT_EQ(GreaterThanRole(iri("R"), 2), GreaterThanRole(iri("R"), 2));
    EXPECT_FALSE(GreaterThanRole(iri("R"), 2) == GreaterThanRole(iri("R"), 3));
    EXPECT_FALSE(GreaterThanRole(iri("R"), 2) == GreaterThanRole(iri("S"), 2));
    EXPECT_EQ(LessThanRole(iri("R"), 0), LessThanRole(iri("R"), 0));
    EXPECT_FALSE(LessThanRole(iri("R"), 0) == LessThanRole(iri("R"), 1));
}

TEST(SemanticDescription, CopiesAreIndependent) {
    SemanticDescription original = describe("A ∧ ∀R.(B ∧ ∀S.C)");
    SemanticDescription copy = original;
    // Emptying the copy's lists must leave the original whole, including the filler nested two
    // levels deep.
    copy.atomicConcepts.clear();
    copy.universalRoles.clear();
    EXPECT_EQ(inOrder(original), "(A ∧ ∀R.(B ∧ ∀S.C))");
}
