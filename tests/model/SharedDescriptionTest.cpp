// Individuals with the same asserted types share one normal form, built once, and distinct
// individuals share the normal forms of the fillers they have in common; ranking scores
// come from penalties computed without building hypotheses. Both are checked against the
// literal algorithms: each individual unfolded and normalised on its own, in loading order, and
// the penalty of the full abduction.

#include "KBFixture.h"
#include "MarketplaceFixture.h"
#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Contraction.h"
#include "model/reasoner/DozuvIdavovid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dozuv::testing {
namespace {

using bench::MarketplaceShape;

/// Every list in its own order, fillers included (the text form sorts; this does not).
std::string inOrder(const SemanticDescription& d) {
    std::string out = "[";
    for (const AtomicConcept& c : d.atomicConcepts)
        out += c.description() + " ";
    out += "|";
    for (const AtomicConcept& c : d.negatedConcepts)
        out += c.description() + " ";
    out += "|";
    for (const GreaterThanRole& r : d.greaterThanRoles)
        out += r.description() + " ";
    out += "|";
    for (const LessThanRole& r : d.lessThanRoles)
        out += r.description() + " ";
    out += "|";
    for (const UniversalRole& r : d.universalRoles)
        out += localName(r.name()).data() + std::string(".") + inOrder(r.filler()) + " ";
    return out + "]";
}

/// The literal loading: each individual's types translated, unfolded and normalised on their
/// own, one individual after the other.
std::vector<std::pair<IriId, std::string>> literalResources(const OWLOntology& ontology) {
    KBWrapper kb(ontology);
    std::vector<std::pair<IriId, std::string>> out;
    for (const OWLNamedIndividual& individual : ontology.namedIndividualsInSignature()) {
        SemanticDescription told;
        for (const OWLClassExpression& type : individual.typesInOntology(ontology))
            kb.load(type, told, false);
        out.emplace_back(individual.IRI().id(), inOrder(kb.unfolded(told).normalized()));
    }
    return out;
}

void expectLiteralResources(const std::shared_ptr<OWLOntology>& ontology) {
    const std::vector<std::pair<IriId, std::string>> expected = literalResources(*ontology);
    DozuvIdavovid reasoner(ontology);
    ASSERT_EQ(reasoner.resourceIndividuals().size(), expected.size());
    std::size_t i = 0;
    reasoner.resourceIndividuals().forEach([&](IriId iri, const ItemPtr& item) {
        EXPECT_EQ(iri, expected[i].first);
        EXPECT_EQ(inOrder(item->semanticDescription()), expected[i].second) << item->iri().string();
        ++i;
    });
}

TEST(SharedDescriptions, AreTheNormalFormsOfTheLiteralLoading) {
    for (MarketplaceShape shape : {MarketplaceShape::catalogue, MarketplaceShape::distinct})
        for (std::uint64_t seed : {1, 2, 3}) {
            SCOPED_TRACE(seed);
            auto manager = OWLOntologyManager::create();
            expectLiteralResources(
                parsed(*manager, generatedMarketplace(shape, 1000, seed).offers, "market.ofn"));
        }
    // Enough distinct offers for their types to be no longer remembered.
    auto manager = OWLOntologyManager::create();
    expectLiteralResources(parsed(
        *manager, generatedMarketplace(MarketplaceShape::distinct, 5000, 4).offers, "market.ofn"));
}

TEST(SharedDescriptions, FollowTheMemoOfCyclicDefinitions) {
    // C and D lie on a cycle: what unfolding Y gives depends on what was unfolded before it,
    // so the individuals of type Y may not all take the first one's normal form.
    expectLiteralResources(ontologyWith(R"(
        SubClassOf(:X :C) SubClassOf(:Y :C) SubClassOf(:C :D) SubClassOf(:D :C)
        SubClassOf(:D ObjectAllValuesFrom(:r :Y))
        ClassAssertion(:Y :a) ClassAssertion(ObjectIntersectionOf(:X :Y) :b)
        ClassAssertion(:Y :c) ClassAssertion(ObjectIntersectionOf(:X :Y) :d)
        ClassAssertion(:D :e) ClassAssertion(:Y :e) ClassAssertion(:D :f) ClassAssertion(:Y :f)
        ClassAssertion(:Y :g))"));
    // The same, with the cyclic classes inside fillers: a filler unfolded while a class of the
    // cycle was being expanded differs from one unfolded on its own.
    expectLiteralResources(ontologyWith(R"(
        SubClassOf(:X :C) SubClassOf(:Y :C) SubClassOf(:C :D) SubClassOf(:D :C)
        SubClassOf(:D ObjectAllValuesFrom(:r :Y))
        ClassAssertion(ObjectAllValuesFrom(:r :Y) :a)
        ClassAssertion(ObjectIntersectionOf(:X ObjectAllValuesFrom(:r :Y)) :b)
        ClassAssertion(ObjectIntersectionOf(ObjectAllValuesFrom(:s :Y) ObjectAllValuesFrom(:r :Y)) :c)
        ClassAssertion(ObjectIntersectionOf(:D ObjectAllValuesFrom(:r ObjectAllValuesFrom(:r :Y))) :d)
        ClassAssertion(ObjectAllValuesFrom(:r :Y) :e)
        ClassAssertion(ObjectIntersectionOf(ObjectAllValuesFrom(:r :Y) ObjectAllValuesFrom(:r :X)) :f)
        ClassAssertion(ObjectAllValuesFrom(:r ObjectAllValuesFrom(:r :Y)) :g))"));
}

TEST(SharedDescriptions, ShareFillersFromTheirSecondUse) {
    // A filler is noted the first time and shared from the second; fillers nested in one met
    // once are shared on their own, and a class's restriction on the same role merges with
    // either kind.
    const std::shared_ptr<OWLOntology> ontology = ontologyWith(R"(
        SubClassOf(:X ObjectAllValuesFrom(:r :A))
        ClassAssertion(ObjectIntersectionOf(ObjectMinCardinality(1 :q) ObjectAllValuesFrom(:r ObjectIntersectionOf(:A ObjectAllValuesFrom(:s :B)))) :a)
        ClassAssertion(ObjectIntersectionOf(:X ObjectAllValuesFrom(:r ObjectIntersectionOf(:C ObjectAllValuesFrom(:s :B)))) :b)
        ClassAssertion(ObjectIntersectionOf(ObjectMinCardinality(2 :q) ObjectAllValuesFrom(:r ObjectIntersectionOf(:A ObjectAllValuesFrom(:s :B)))) :c)
        ClassAssertion(ObjectIntersectionOf(:X ObjectAllValuesFrom(:r ObjectIntersectionOf(:A ObjectAllValuesFrom(:s :B)))) :d)
        ClassAssertion(ObjectIntersectionOf(ObjectMinCardinality(3 :q) ObjectAllValuesFrom(:r ObjectIntersectionOf(:A ObjectAllValuesFrom(:s :B)))) :e))");
    expectLiteralResources(ontology);
    DozuvIdavovid reasoner(ontology);
    std::vector<const SemanticDescription*> fillers;
    reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& item) {
        ASSERT_EQ(item->semanticDescription().universalRoles.size(), 1u);
        fillers.push_back(item->semanticDescription().universalRoles[0].sharedFiller().get());
    });
    ASSERT_EQ(fillers.size(), 5u);
    EXPECT_EQ(fillers[2], fillers[4]); // the filler of :a, met again by :c and :e
    EXPECT_NE(fillers[0], fillers[2]);
}

TEST(SharedDescriptions, ShareTheFillersOfDistinctOffers) {
    auto manager = OWLOntologyManager::create();
    DozuvIdavovid reasoner(parsed(
        *manager, generatedMarketplace(MarketplaceShape::distinct, 2000, 7).offers, "market.ofn"));
    std::set<const SemanticDescription*> descriptions;
    std::set<const SemanticDescription*> fillers;
    std::size_t restrictions = 0;
    reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& item) {
        descriptions.insert(item->sharedDescription().get());
        for (const UniversalRole& r : item->semanticDescription().universalRoles) {
            fillers.insert(r.sharedFiller().get());
            ++restrictions;
        }
    });
    EXPECT_GT(descriptions.size(), 1900u);
    // Offers draw their fillers from a few kinds with numbers from small ranges.
    EXPECT_GT(restrictions, 500u);
    EXPECT_LT(fillers.size() * 2, restrictions);
}

TEST(SharedDescriptions, AreSharedByOffersOfOneKind) {
    auto manager = OWLOntologyManager::create();
    DozuvIdavovid reasoner(parsed(
        *manager, generatedMarketplace(MarketplaceShape::catalogue, 2000, 7).offers, "market.ofn"));
    std::set<const SemanticDescription*> distinct;
    reasoner.resourceIndividuals().forEach(
        [&](IriId, const ItemPtr& item) { distinct.insert(item->sharedDescription().get()); });
    EXPECT_EQ(reasoner.resourceIndividuals().size(), 2000u);
    // 64 kinds of offer; a kind met while the classes' memos were still filling is built again
    // by the next offer of that kind.
    EXPECT_LT(distinct.size(), 128u);
}

TEST(AbductionPenalty, IsThePenaltyOfTheFullAbduction) {
    for (MarketplaceShape shape : {MarketplaceShape::catalogue, MarketplaceShape::distinct}) {
        auto manager = OWLOntologyManager::create();
        const MarketplaceText text = generatedMarketplace(shape, 300, 3);
        DozuvIdavovid reasoner(parsed(*manager, text.offers, "market.ofn"));
        reasoner.loadRequest(*parsed(*manager, text.requests, "requests.ofn"));
        reasoner.requestIndividuals().forEach([&](IriId, const ItemPtr& request) {
            const SemanticDescription& wanted = request->semanticDescription();
            reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& resource) {
                const SemanticDescription& offered = resource->semanticDescription();
                // Exactly equal: the same terms added in the same order.
                EXPECT_EQ(abductionPenalty(offered, wanted), offered.abduce(wanted).penalty);
                const Contraction contraction = offered.contract(wanted, reasoner.kb());
                EXPECT_EQ(abductionPenalty(offered, contraction.keep),
                          offered.abduce(contraction.keep).penalty);
            });
        });
    }
}

} // namespace
} // namespace dozuv::testing
