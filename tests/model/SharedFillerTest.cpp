// Descriptions whose fillers are shared between restrictions, as unfolding against a knowledge
// base makes them: a filler met along exponentially many paths is worked on once.

#include "DescriptionBuilder.h"

#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/matchmaking/Weight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace dozuv;
using namespace dozuv::tests;

namespace {

constexpr int kLevels = 40;

// Level k holds the concepts named in `concepts` with suffix k, and ∀R and ∀S restrictions
// that share one filler, level k + 1: 2^kLevels paths lead to the last level.
SemanticDescription diamonds(std::initializer_list<const char*> concepts) {
    std::shared_ptr<const SemanticDescription> below;
    for (int k = kLevels; k >= 0; --k) {
        SemanticDescription level;
        for (const char* name : concepts)
            level.atomicConcepts.emplace_back(iri(std::string(name) + std::to_string(k)));
        if (below) {
            level.universalRoles.emplace_back(iri("R"), below);
            level.universalRoles.emplace_back(iri("S"), below);
        }
        below = std::make_shared<const SemanticDescription>(std::move(level));
    }
    return *below;
}

const double kPaths = std::ldexp(1.0, kLevels + 1) - 1; // the levels reached along all paths

} // namespace

TEST(SharedFillers, EveryInferenceWorksOnEachFillerOnce) {
    SemanticDescription resource = diamonds({"A"});
    SemanticDescription request = diamonds({"A", "B"});
    EXPECT_EQ(weight(resource), kPaths);
    EXPECT_EQ(weight(request), 2 * kPaths);

    SemanticDescription normal = request.normalized();
    EXPECT_EQ(weight(normal), 2 * kPaths);
    EXPECT_TRUE(normal.isSubsumedBy(request));
    EXPECT_TRUE(request.isSubsumedBy(resource));
    EXPECT_FALSE(resource.isSubsumedBy(request));
    EXPECT_TRUE(resource.isCompatible(request));

    Abduction abduction = resource.abduce(request);
    EXPECT_EQ(abduction.penalty, kPaths); // one B per level reached
    EXPECT_EQ(weight(abduction.hypotesis), kPaths);
    EXPECT_EQ(hypothesisWeight(resource, request), kPaths);

    Composition composition = request.cover({Item::create(iri("r"), resource)});
    ASSERT_EQ(composition.coverResources.size(), 1u);
    EXPECT_EQ(weight(composition.uncoveredRequest), kPaths);

    EXPECT_EQ(weight(request.subtract(resource)), kPaths);
    EXPECT_TRUE(resource.subtract(request).isThing());
}

TEST(SharedFillers, OneRoleWithTwoSharedFillers) {
    // L_k = A_k ∧ ∀R.L_k+1 ∧ ∀R.M_k+1 and M_k = B_k ∧ ∀R.L_k+1 ∧ ∀R.M_k+1: every level below
    // the top merges into A_k ∧ B_k.
    std::shared_ptr<const SemanticDescription> l, m;
    for (int k = 3; k >= 0; --k) {
        SemanticDescription nextL = describe("A" + std::to_string(k));
        SemanticDescription nextM = describe("B" + std::to_string(k));
        if (l) {
            for (SemanticDescription* d : {&nextL, &nextM}) {
                d->universalRoles.emplace_back(iri("R"), l);
                d->universalRoles.emplace_back(iri("R"), m);
            }
        }
        l = std::make_shared<const SemanticDescription>(std::move(nextL));
        m = std::make_shared<const SemanticDescription>(std::move(nextM));
    }
    EXPECT_EQ(inOrder(l->normalized()), "(A0 ∧ ∀R.(A1 ∧ B1 ∧ ∀R.(A2 ∧ B2 ∧ ∀R.(A3 ∧ B3))))");
}
