#include "DescriptionBuilder.h"

#include "model/description/SemanticDescription.h"

#include <gtest/gtest.h>

using namespace dozuv;
using namespace dozuv::tests;

// Restrictions merged per role come out in the order of each role's first occurrence.
TEST(Normalization, Table) {
    struct Case {
        const char* description;
        const char* normalized; // in list order
    };
    const Case cases[] = {
        {"Thing", "Thing"},
        {"⊤ ∧ A ∧ ⊤", "A"},
        {"⊤", "Thing"},
        {"B ∧ A ∧ B", "(B ∧ A ∧ B)"}, // duplicates survive
        // Clashes become Nothing.
        {"A ∧ ¬A", "Nothing"},
        {"¬A ∧ B ∧ A", "Nothing"},
        {"A ∧ Nothing ∧ B", "Nothing"},
        {"Nothing ∧ ≥1R", "Nothing"},
        {"⊤ ∧ ¬⊤", "Nothing"},
        {"¬A", "¬A"},
        {"¬A ∧ ¬A", "(¬A ∧ ¬A)"},
        {"¬Nothing ∧ ¬⊤", "(¬Nothing ∧ ¬⊤)"}, // not detected
        // Number restrictions.
        {"≥3R ∧ ≤2R", "Nothing"},
        {"≤2R ∧ ≥3R", "Nothing"},
        {"≥2R ∧ ≤2R", "(≥2R ∧ ≤2R)"},
        {"≥2R ∧ ≥5R ∧ ≥3R", "≥5R"},
        {"≤4R ∧ ≤1R ∧ ≤1R", "≤1R"},
        {"≥1S ∧ ≥2R ∧ ≥3S ∧ ≤9R ∧ ≤4S ∧ ≤7R", "(≥3S ∧ ≥2R ∧ ≤7R ∧ ≤4S)"},
        {"≥1R ∧ ≥5R ∧ ≤9R ∧ ≤4R", "Nothing"}, // merged numbers clash
        {"≥0R ∧ ≤0R", "(≥0R ∧ ≤0R)"},
        // Universal restrictions merge per role.
        {"∀R.A ∧ ∀R.B", "∀R.(A ∧ B)"},
        {"∀R.A ∧ ∀S.B", "(∀R.A ∧ ∀S.B)"},
        {"∀S.B ∧ ∀R.A ∧ ∀S.(C ∧ B ∧ ≥2T)", "(∀S.(B ∧ C ∧ ≥2T) ∧ ∀R.A)"},
        {"∀R.(≥2T ∧ ∀U.A) ∧ ∀R.(≥5T ∧ ∀U.B)", "∀R.(≥5T ∧ ∀U.(A ∧ B))"},
        {"∀R.(⊤ ∧ A) ∧ ∀R.⊤", "∀R.A"},
        {"∀R.Thing", "∀R.Thing"},
        {"∀R.⊤", "∀R.Thing"},
        // An unsatisfiable filler allows no successor.
        {"∀R.(A ∧ ¬A)", "≤0R"},
        {"∀R.A ∧ ∀R.¬A", "≤0R"},
        {"∀R.(A ∧ ¬A) ∧ ≥1R", "Nothing"},
        {"≥1R ∧ ∀R.Nothing", "Nothing"},
        {"∀R.(A ∧ ¬A) ∧ ≥0R", "(≥0R ∧ ≤0R)"},
        {"∀R.(A ∧ ¬A) ∧ ≤3R", "≤0R"},
        {"≤3S ∧ ≤3R ∧ ∀R.Nothing", "(≤3S ∧ ≤0R)"},
        {"∀R.(≥2S ∧ ≤1S)", "≤0R"},
        {"∀R.(∀S.(B ∧ ¬B))", "∀R.≤0S"},
        {"∀R.(∀S.(B ∧ ¬B) ∧ ≥1S)", "≤0R"},
        {"∀R.(∀S.(B ∧ ¬B)) ∧ ≥4R", "(≥4R ∧ ∀R.≤0S)"},
        {"∀R.Nothing ∧ ∀S.A ∧ ≥1T", "(≥1T ∧ ≤0R ∧ ∀S.A)"},
    };
    for (const Case& c : cases) {
        SemanticDescription input = describe(c.description);
        std::string before = inOrder(input);
        SemanticDescription normal = input.normalized();
        EXPECT_EQ(inOrder(normal), c.normalized) << c.description;
        EXPECT_EQ(inOrder(input), before) << "receiver changed: " << c.description;
        // Normalising again changes nothing.
        EXPECT_EQ(inOrder(normal.normalized()), c.normalized) << c.description;
    }
}

TEST(Normalization, NothingIsTheConstant) {
    SemanticDescription normal = describe("A ∧ ≥2R ∧ ¬A ∧ ∀S.B").normalized();
    EXPECT_TRUE(normal.isNothing());
    EXPECT_EQ(normal.count(), 1);
    EXPECT_EQ(normal.atomicConcepts.front(), AtomicConcept::nothing());
}

TEST(Normalization, UnsatisfiableFillerReplacesTheAtMostRestrictionInPlace) {
    SemanticDescription normal = describe("≤2R ∧ ≤5S ∧ ∀R.(A ∧ ¬A)").normalized();
    ASSERT_EQ(normal.lessThanRoles.size(), 2u);
    EXPECT_EQ(normal.lessThanRoles[0], LessThanRole(iri("R"), 0));
    EXPECT_EQ(normal.lessThanRoles[0].name(), iri("R"));
    EXPECT_EQ(normal.lessThanRoles[1], LessThanRole(iri("S"), 5));
}

TEST(Normalization, DeepNestingFollowsFillers) {
    // Forty levels of ∀R. around a clash: the clash becomes (≤ 0 R) at the innermost level.
    std::string text = "A ∧ ¬A";
    for (int i = 0; i < 40; ++i)
        text = "∀R.(" + text + ")";
    SemanticDescription normal = describe(text).normalized();
    std::string expected = "≤0R";
    for (int i = 0; i < 39; ++i)
        expected = "∀R." + expected;
    EXPECT_EQ(inOrder(normal), expected);
}

// Many roles, each gathering many fillers reached twice (shared, as unfolding leaves them):
// each role keeps the place of its first restriction and each filler is conjoined once, in
// the order first met.
TEST(Normalization, ManySharedFillersOnManyRoles) {
    constexpr int kRoles = 12;
    constexpr int kFillers = 20;
    std::vector<std::vector<std::shared_ptr<const SemanticDescription>>> fillers(kRoles);
    for (auto& perRole : fillers)
        for (int i = 0; i < kFillers; ++i)
            perRole.push_back(
                std::make_shared<const SemanticDescription>(describe("C" + std::to_string(i))));
    SemanticDescription input;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kFillers; ++i)
            for (int r = 0; r < kRoles; ++r)
                input.universalRoles.emplace_back(iri("R" + std::to_string(r)), fillers[r][i]);

    std::string conjunction;
    for (int i = 0; i < kFillers; ++i)
        conjunction += (i == 0 ? "(C" : " ∧ C") + std::to_string(i);
    conjunction += ")";
    std::string expected;
    for (int r = 0; r < kRoles; ++r)
        expected += (r == 0 ? "(∀R" : " ∧ ∀R") + std::to_string(r) + "." + conjunction;
    expected += ")";
    EXPECT_EQ(inOrder(input.normalized()), expected);
}
