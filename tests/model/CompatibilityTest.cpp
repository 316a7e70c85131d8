#include "DescriptionBuilder.h"

#include "model/description/SemanticDescription.h"

#include <gtest/gtest.h>

using namespace dozuv;
using namespace dozuv::tests;

TEST(Compatibility, Table) {
    struct Case {
        const char* resource;
        const char* request;
        bool compatible;
    };
    const Case cases[] = {
        {"Thing", "Thing", true},
        {"A", "¬A", false},
        {"¬A", "A", false},
        {"A", "B", true},
        {"A ∧ ¬B", "A ∧ ¬C", true},
        {"≤2P", "≥3P", false},
        {"≥3P", "≤2P", false},
        {"≤3P", "≥3P", true},
        {"≥3P", "≤3P", true},
        {"≤2Q", "≥3P", true},
        {"≥3P ∧ ≤2P", "Thing", true}, // clashes inside one side are not looked at
        // Universal restrictions clash only where a successor must exist.
        {"∀P.¬A", "∀P.A", true},
        {"∀P.¬A ∧ ≥1P", "∀P.A", false},
        {"∀P.¬A", "∀P.A ∧ ≥1P", false},
        {"∀P.¬A ∧ ≥0P", "∀P.A", true},
        {"∀P.¬A", "∀P.A ∧ ≥0P", true},
        {"∀P.¬A ∧ ≥0P ∧ ≥2P", "∀P.A", false}, // (≥ 0 P) is passed over, not taken
        {"∀P.¬A ∧ ≥1Q", "∀P.A", true},
        {"∀P.¬A ∧ ≥1P", "∀Q.A", true},
        {"∀Q.¬A ∧ ≥1P", "∀P.A", true},
        {"∀P.B ∧ ∀P.¬A ∧ ≥1P", "∀P.A", false}, // every restriction of the resource counts
        {"∀P.(∀Q.¬A ∧ ≥1Q) ∧ ≥1P", "∀P.∀Q.A", false},
        {"∀P.∀Q.¬A ∧ ≥1P", "∀P.∀Q.A", true},
        // Nothing.
        {"Nothing", "Nothing", true},
        {"A", "Nothing", false},
        {"Nothing", "A", true}, // only the request is tested for Nothing
        {"Thing", "Nothing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.resource).isCompatible(describe(c.request)), c.compatible)
            << c.resource << " with " << c.request;
}
