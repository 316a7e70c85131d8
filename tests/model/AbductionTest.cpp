#include "DescriptionBuilder.h"

#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Weight.h"

#include <gtest/gtest.h>

using namespace dozuv;
using namespace dozuv::tests;

TEST(Abduction, Table) {
    struct Case {
        const char* resource;
        const char* request;
        const char* hypothesis; // in list order
        double penalty;
    };
    const Case cases[] = {
        {"≥1P", "≥3P", "≥3P", 2.0 / 3.0},
        {"≥5P", "≥3P", "Thing", 0},
        {"≥3P", "≥3P", "Thing", 0},
        {"≤3P", "≤1P", "≤1P", 2.0 / 3.0},
        {"≤3P", "≤5P", "Thing", 0},
        {"≤1P", "≤0P", "≤0P", 1.0},
        {"≥0P", "≥4P", "≥4P", 1.0},
        {"A", "A ∧ ¬B ∧ ≥2P", "(¬B ∧ ≥2P)", 2},
        {"∀P.A", "∀P.(A ∧ B)", "∀P.B", 1},
        {"Thing", "∀P.(A ∧ ∀S.B)", "∀P.(A ∧ ∀S.B)", 2},
        {"∀Q.A", "∀P.(A ∧ ∀S.B)", "∀P.(A ∧ ∀S.B)", 2},
        // Resource equal to the request, and the empty request.
        {"A ∧ ¬B ∧ ≥2P ∧ ≤3Q ∧ ∀S.C", "A ∧ ¬B ∧ ≥2P ∧ ≤3Q ∧ ∀S.C", "Thing", 0},
        {"A ∧ ¬B ∧ ≥2P", "Thing", "Thing", 0},
        // The empty resource: everything is missing, at the request's weight.
        {"Thing", "B ∧ A ∧ ¬C ∧ ≥2P ∧ ≤3Q ∧ ∀S.(C ∧ ∀T.(D ∧ E)) ∧ ∀U.Thing",
         "(B ∧ A ∧ ¬C ∧ ≥2P ∧ ≤3Q ∧ ∀S.(C ∧ ∀T.(D ∧ E)) ∧ ∀U.Thing)", 8},
        // Conflicts are not abduction's business; an atomic A does not provide ¬A.
        {"A", "¬A", "¬A", 1},
        {"¬A", "A", "A", 1},
        {"∀P.(A ∧ B)", "∀P.(B ∧ A)", "Thing", 0},
        {"Thing", "∀P.Thing", "∀P.Thing", 0},
        {"∀P.A", "∀P.Thing", "Thing", 0},
        // The first restriction on the role is taken, even when a later one would do.
        {"≥1P ∧ ≥5P", "≥4P", "≥4P", 3.0 / 4.0},
        {"≤9P ∧ ≤1P", "≤3P", "≤3P", 6.0 / 9.0},
        {"∀P.B ∧ ∀P.A", "∀P.A", "∀P.A", 1},
        // Order follows the request, list by list.
        {"C", "D ∧ C ∧ B ∧ ¬Y ∧ ¬X ∧ ≥2R ∧ ≥1Q ∧ ≤1S ∧ ≤2R ∧ ∀V.E ∧ ∀U.F",
         "(D ∧ B ∧ ¬Y ∧ ¬X ∧ ≥2R ∧ ≥1Q ∧ ≤1S ∧ ≤2R ∧ ∀V.E ∧ ∀U.F)", 10},
        {"∀P.(A ∧ ≥1R) ∧ ≥2Q", "≥8Q ∧ ∀P.(A ∧ B ∧ ≥4R ∧ ∀S.C)", "(≥8Q ∧ ∀P.(B ∧ ≥4R ∧ ∀S.C))",
         6.0 / 8.0 + (1.0 + 3.0 / 4.0 + 1.0)},
        {"≥18446744073709551614P", "≥18446744073709551615P", "≥18446744073709551615P",
         1.0 / 18446744073709551615.0},
    };
    for (const Case& c : cases) {
        SemanticDescription resource = describe(c.resource);
        SemanticDescription request = describe(c.request);
        Abduction result = resource.abduce(request);
        EXPECT_EQ(inOrder(result.hypotesis), c.hypothesis) << c.resource << " / " << c.request;
        EXPECT_DOUBLE_EQ(result.penalty, c.penalty) << c.resource << " / " << c.request;
        EXPECT_EQ(hypothesisWeight(resource, request), weight(result.hypotesis))
            << c.resource << " / " << c.request;
    }
}

TEST(Abduction, PenaltyIsSummedInStepOrder) {
    // Floating-point sums depend on their order: the penalty adds the missing concepts first,
    // then the at-least, at-most and universal contributions, each in the request's order.
    SemanticDescription resource = describe("≥2P ∧ ≤3Q ∧ ∀S.≥2T");
    SemanticDescription request = describe("A ∧ ≥3P ∧ ≤2Q ∧ ∀S.≥3T");
    double expected = 0.0 + 1.0;
    expected += 1.0 / 3.0;
    expected += 1.0 / 3.0;
    expected += 0.0 + 1.0 / 3.0;
    EXPECT_EQ(resource.abduce(request).penalty, expected);
}

TEST(Abduction, HypothesisCopiesTheRequestsElements) {
    SemanticDescription request = describe("≥3P ∧ ∀Q.(A ∧ B)");
    Abduction result = describe("≥1P ∧ ∀Q.A").abduce(request);
    ASSERT_EQ(result.hypotesis.greaterThanRoles.size(), 1u);
    EXPECT_EQ(result.hypotesis.greaterThanRoles[0], GreaterThanRole(iri("P"), 3));
    ASSERT_EQ(result.hypotesis.universalRoles.size(), 1u);
    EXPECT_EQ(result.hypotesis.universalRoles[0].name(), iri("Q"));
}

TEST(Abduction, WeightIsThePenaltyAgainstThing) {
    const char* descriptions[] = {
        "Thing", "A", "A ∧ ¬B ∧ ≥2P ∧ ≤0Q", "∀P.Thing", "∀P.(A ∧ ∀Q.(B ∧ ¬C)) ∧ ∀R.≥3S", "Nothing",
    };
    const double weights[] = {0, 1, 4, 0, 4, 1};
    for (std::size_t i = 0; i < std::size(descriptions); ++i) {
        SemanticDescription d = describe(descriptions[i]);
        EXPECT_EQ(weight(d), weights[i]) << descriptions[i];
        EXPECT_EQ(SemanticDescription::thing().abduce(d).penalty, weights[i]) << descriptions[i];
    }
}
