#include "DescriptionBuilder.h"

#include "model/description/SemanticDescription.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dozuv;
using namespace dozuv::tests;

TEST(Subsumption, Table) {
    struct Case {
        const char* c; // receiver, the more specific candidate
        const char* d; // argument, the more general candidate
        bool subsumed;
    };
    const Case cases[] = {
        {"Nothing", "A ∧ ≥2R ∧ ∀S.B", true},
        {"Nothing", "Nothing", true},
        {"Nothing ∧ ≥1R", "A", true}, // Nothing by its atomic concepts alone
        {"A ∧ ≥2R ∧ ∀S.B", "Thing", true},
        {"Thing", "Thing", true},
        {"Thing", "A", false},
        {"A", "Nothing", false},
        {"Nothing ∧ A", "Nothing", true}, // its atomic concepts include Nothing
        {"A ∧ B", "A", true},
        {"A", "A ∧ B", false},
        {"¬A", "¬A", true},
        {"A", "¬A", false},
        {"¬A ∧ ¬B", "¬B", true},
        {"¬B", "¬A ∧ ¬B", false},
        {"A", "A ∧ A", false},            // the receiver is shorter than the argument
        {"A ∧ B", "A ∧ A", true},         // long enough, and A is there
        {"C ∧ A ∧ B", "A ∧ B ∧ C", true}, // in any order
        {"B ∧ D ∧ A", "A ∧ B", true},
        {"A ∧ B ∧ C", "C ∧ B ∧ D", false},
        {"D ∧ A ∧ B", "B ∧ C", false},
        {"¬C ∧ ¬A ∧ ¬B", "¬B ∧ ¬C", true},
        {"≥3P", "≥2P", true},
        {"≥2P", "≥3P", false},
        {"≥2P", "≥2P", true},
        {"≥1P ∧ ≥5P", "≥3P", true}, // any one qualifies
        {"≥5Q", "≥3P", false},
        {"≤1P", "≤2P", true},
        {"≤2P", "≤1P", false},
        {"≤0P", "≤0P", true},
        {"≤9P ∧ ≤1P", "≤2P", true},
        {"≥5P", "≤5P", false}, // kinds never meet
        {"∀P.(A ∧ B)", "∀P.A", true},
        {"∀P.A", "∀P.(A ∧ B)", false},
        {"A", "∀P.Thing", false},
        {"∀P.A", "∀P.Thing", true},
        {"∀Q.A", "∀P.Thing", false},
        {"≤0P", "∀P.A", false},
        {"∀P.B ∧ ∀P.(A ∧ B)", "∀P.A", true}, // the first restriction that passes is enough
        {"∀P.∀Q.(A ∧ ≥2R)", "∀P.∀Q.≥1R", true},
        {"∀P.∀Q.≥1R", "∀P.∀Q.≥2R", false},
        {"A ∧ ¬B ∧ ≥3P ∧ ≤1Q ∧ ∀S.(C ∧ D)", "¬B ∧ A ∧ ≥2P ∧ ≤4Q ∧ ∀S.D", true},
        {"A ∧ ¬B ∧ ≥3P ∧ ≤1Q ∧ ∀S.(C ∧ D)", "¬B ∧ A ∧ ≥2P ∧ ≤4Q ∧ ∀S.E", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.c).isSubsumedBy(describe(c.d)), c.subsumed) << c.c << " ⊑ " << c.d;
}

TEST(Subsumption, FillersSharedByBothSides) {
    // Restrictions copied from one definition share their filler: a filler subsumes itself,
    // whatever other restrictions on the role stand before it.
    auto f = std::make_shared<const SemanticDescription>(describe("A ∧ ∀S.(B ∧ ≥2R)"));
    auto g = std::make_shared<const SemanticDescription>(describe("C"));
    SemanticDescription c = describe("D ∧ E");
    c.universalRoles.emplace_back(iri("P"), g);
    c.universalRoles.emplace_back(iri("P"), f);
    SemanticDescription d = describe("E");
    d.universalRoles.emplace_back(iri("P"), f);
    EXPECT_TRUE(c.isSubsumedBy(d));
    SemanticDescription other = describe("E");
    other.universalRoles.emplace_back(iri("Q"), f);
    EXPECT_FALSE(c.isSubsumedBy(other));
    SemanticDescription both = describe("E");
    both.universalRoles.emplace_back(iri("P"), f);
    both.universalRoles.emplace_back(iri("P"), g);
    EXPECT_TRUE(c.isSubsumedBy(both));
    both.universalRoles.emplace_back(
        iri("P"), std::make_shared<const SemanticDescription>(describe("A ∧ ∀S.(B ∧ ≥3R)")));
    EXPECT_FALSE(c.isSubsumedBy(both));
}
