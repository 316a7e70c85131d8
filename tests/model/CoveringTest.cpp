#include "DescriptionBuilder.h"

#include "model/matchmaking/Composition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace dozuv;
using namespace dozuv::tests;

TEST(Covering, Table) {
    struct Case {
        const char* request;
        std::vector<std::pair<const char*, const char*>> candidates; // name, description
        std::vector<const char*> chosen;
        const char* uncovered; // in list order
    };
    const Case cases[] = {
        {"A ∧ B", {}, {}, "(A ∧ B)"},
        {"Thing", {{"r1", "A"}}, {}, "Thing"},
        {"A ∧ B ∧ C", {{"r1", "A"}, {"r2", "A ∧ B"}, {"r3", "C"}}, {"r2", "r3"}, "Thing"},
        // Equal weights left: the earlier candidate wins.
        {"A ∧ B", {{"r1", "B"}, {"r2", "A"}}, {"r1", "r2"}, "Thing"},
        // Candidates passed over are visited again in later passes.
        {"A ∧ B ∧ C ∧ D", {{"r1", "A"}, {"r2", "B ∧ C"}, {"r3", "D ∧ A"}}, {"r2", "r3"}, "Thing"},
        // A candidate incompatible with an earlier choice is never chosen.
        {"A ∧ B ∧ C", {{"r1", "A ∧ B"}, {"r2", "C ∧ ¬A"}}, {"r1"}, "C"},
        {"A ∧ B ∧ C", {{"r2", "C ∧ ¬A"}, {"r1", "A ∧ B"}}, {"r1"}, "C"},
        // The chosen resource is the receiver of the compatibility test: A is not compatible
        // with the request Nothing, while Nothing is compatible with the request A.
        {"Nothing ∧ A", {{"r1", "A"}, {"r2", "Nothing"}}, {"r1"}, "Nothing"},
        {"Nothing ∧ A", {{"r2", "Nothing"}, {"r1", "A"}}, {"r2", "r1"}, "Thing"},
        // An empty resource covers nothing.
        {"A", {{"r1", "Thing"}}, {}, "A"},
        // Each way of providing a part of the request.
        {"¬A ∧ B", {{"r1", "¬A"}}, {"r1"}, "B"},
        {"≥3P ∧ B", {{"r1", "≥5P"}}, {"r1"}, "B"},
        {"≥3P ∧ B", {{"r1", "≥1P"}}, {}, "(B ∧ ≥3P)"},
        {"≤3Q ∧ B", {{"r1", "≤1Q"}}, {"r1"}, "B"},
        {"≤3Q ∧ B", {{"r1", "≤4Q"}}, {}, "(B ∧ ≤3Q)"},
        {"∀S.(B ∧ C)", {{"r1", "∀S.B"}}, {"r1"}, "∀S.C"},
        {"∀S.∀T.(B ∧ C)", {{"r1", "∀S.∀T.C"}}, {"r1"}, "∀S.∀T.B"},
        {"∀S.Thing ∧ A", {{"r1", "∀S.B"}}, {}, "(A ∧ ∀S.Thing)"},
        // A partly met at-least restriction stays open as a whole.
        {"A ∧ ≥3P", {{"r1", "≥2P ∧ A"}}, {"r1"}, "≥3P"},
        // Weight, not penalty, decides: r1 and r2 both leave weight 2 open, r2 at the lower
        // penalty 1 + 1/9, and r1 comes first.
        {"A ∧ B ∧ ≥9P", {{"r1", "B"}, {"r2", "A ∧ ≥8P"}}, {"r1", "r2"}, "≥9P"},
    };
    for (const Case& c : cases) {
        std::vector<ItemPtr> candidates;
        for (const auto& [name, text] : c.candidates)
            candidates.push_back(item(name, text));
        std::vector<ItemPtr> passed = candidates;
        SemanticDescription request = describe(c.request);
        Composition result = request.cover(candidates);

        std::vector<std::string> chosen, expected;
        for (const ItemPtr& r : result.coverResources)
            chosen.push_back(std::string(r->iri().remainder().value_or("")));
        for (const char* name : c.chosen)
            expected.push_back(name);
        EXPECT_EQ(chosen, expected) << c.request;
        EXPECT_EQ(inOrder(result.uncoveredRequest), c.uncovered) << c.request;
        EXPECT_EQ(candidates, passed) << "candidate list changed: " << c.request;
        for (const ItemPtr& r : result.coverResources) // the caller's items, shared
            EXPECT_NE(std::find(candidates.begin(), candidates.end(), r), candidates.end());
    }
}

TEST(Covering, Subtract) {
    struct Case {
        const char* x;
        const char* y;
        const char* rest; // in list order
    };
    const Case cases[] = {
        {"≥2P", "≥5P", "(≥2P ∧ ≤4P)"},
        {"≥5P", "≥2P", "Thing"},
        {"≥5P", "≥5P", "Thing"},
        {"≤5P", "≤2P", "(≥3P ∧ ≤5P)"},
        {"≤2P", "≤5P", "Thing"},
        {"A ∧ ≥3P", "≥1S", "(A ∧ ≥3P)"},
        {"A ∧ B ∧ ¬C ∧ ¬D", "B ∧ ¬D ∧ C", "(A ∧ ¬C)"},
        {"A ∧ B", "¬A", "(A ∧ B)"},
        // One contribution per counterpart, in the counterparts' order.
        {"≥2P", "≥5P ∧ ≥1P ∧ ≥3P", "(≥2P ∧ ≥2P ∧ ≤4P ∧ ≤2P)"},
        // The at-most list starts with the at-least step's entries.
        {"≥2P ∧ ≤5Q", "≥4P ∧ ≤1Q", "(≥2P ∧ ≥2Q ∧ ≤3P ∧ ≤5Q)"},
        {"≥0P", "≥1P", "(≥0P ∧ ≤0P)"},
        {"≤18446744073709551615P", "≤18446744073709551614P",
         "(≥18446744073709551615P ∧ ≤18446744073709551615P)"},
        {"∀P.(A ∧ B)", "∀P.A", "∀P.B"},
        {"∀P.A", "∀P.A", "Thing"},
        {"∀P.A", "∀Q.A", "∀P.A"},
        {"∀P.(A ∧ B)", "∀P.A ∧ ∀P.B", "(∀P.B ∧ ∀P.A)"},
        {"∀P.(A ∧ ∀Q.(B ∧ C))", "∀P.∀Q.B", "∀P.(A ∧ ∀Q.C)"},
        {"Thing", "A ∧ ≥1P", "Thing"},
    };
    for (const Case& c : cases) {
        SemanticDescription rest = describe(c.x).subtract(describe(c.y));
        EXPECT_EQ(inOrder(rest), c.rest) << c.x << " - " << c.y;
    }
}
