/*
 * Checks the list helpers that treat vectors of concepts or restrictions as small ordered
 * collections. Inputs are written as descriptions and parsed, and results are printed back in list
 * order, so both order and duplicates are compared. Thing stands for the empty list on either
 * side.
 */
#include "DescriptionBuilder.h"

#include "model/description/ListOperations.h"

#include <gtest/gtest.h>

using namespace dozuv;
using namespace dozuv::tests;

namespace {

std::vector<AtomicConcept> concepts(const char* text) {
    return describe(text).atomicConcepts;
}

// Wraps the list in a description with its other lists empty, so an empty list prints as Thing.
std::string names(const std::vector<AtomicConcept>& list) {
    return inOrder(SemanticDescription(list, {}, {}, {}, {}));
}

} // namespace

TEST(ListOperations, AppendUnique) {
    struct Case {
        const char* list;
        const char* from;
        const char* result;
    };
    // The source is compared with the list as it grows: the second A in the first case finds the A
    // just added.
    const Case cases[] = {
        {"B", "A ∧ A ∧ B", "(B ∧ A)"},
        {"Thing", "A ∧ B ∧ A", "(A ∧ B)"},
        {"A ∧ A", "A", "(A ∧ A)"}, // duplicates already there stay
        {"A", "Thing", "A"},
    };
    for (const Case& c : cases) {
        std::vector<AtomicConcept> list = concepts(c.list);
        appendUnique(list, concepts(c.from));
        EXPECT_EQ(names(list), c.result) << c.list << " + " << c.from;
    }
    std::vector<AtomicConcept> self = concepts("A ∧ B ∧ A");
    // One vector is both target and source; its elements are all present already, so even the
    // repeated A stays.
    appendUnique(self, self);
    EXPECT_EQ(names(self), "(A ∧ B ∧ A)");

    // Number restrictions are equal only with the same number.
    std::vector<GreaterThanRole> roles = describe("≥2R").greaterThanRoles;
    // ≥2S is added as well, so the role counts in the comparison along with the number.
    appendUnique(roles, describe("≥3R ∧ ≥2R ∧ ≥2S").greaterThanRoles);
    EXPECT_EQ(inOrder(SemanticDescription({}, {}, roles, {}, {})), "(≥2R ∧ ≥3R ∧ ≥2S)");
}

TEST(ListOperations, ContainsAllAndAny) {
    struct Case {
        const char* list;
        const char* from;
        bool all, any;
    };
    const Case cases[] = {
        {"A", "A ∧ A", false, true}, // shorter than the argument: false at once
        {"A ∧ B", "Thing", true, false}, {"Thing", "Thing", true, false},
        {"Thing", "A", false, false},    {"A ∧ B ∧ C", "C ∧ A", true, true},
        {"A ∧ B", "B ∧ D", false, true}, {"A ∧ B", "C", false, false},
        {"A ∧ A", "A ∧ A", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(containsAll(concepts(c.list), concepts(c.from)), c.all)
            << c.list << " / " << c.from;
        EXPECT_EQ(containsAny(concepts(c.list), concepts(c.from)), c.any)
            << c.list << " / " << c.from;
    }
}

TEST(ListOperations, RemoveAll) {
    struct Case {
        const char* list;
        const char* from;
        const char* result;
    };
    // Each element of the second list takes out one occurrence, the earliest: removing A from A,
    // B, A leaves B, A, and only a second A removes the other.
    const Case cases[] = {
        {"A ∧ B ∧ A", "A", "(B ∧ A)"}, {"A ∧ B ∧ A", "A ∧ A", "B"}, {"A ∧ B", "C", "(A ∧ B)"},
        {"A ∧ B ∧ C", "C ∧ A", "B"},   {"Thing", "A", "Thing"},
    };
    for (const Case& c : cases) {
        std::vector<AtomicConcept> list = concepts(c.list);
        removeAll(list, concepts(c.from));
        EXPECT_EQ(names(list), c.result) << c.list << " - " << c.from;
    }
    std::vector<AtomicConcept> self = concepts("A ∧ B ∧ A");
    // Here the source is the very vector being shrunk, and it must still end up empty.
    removeAll(self, self);
    EXPECT_TRUE(self.empty());
}
