#include "KBFixture.h"

#include "model/matchmaking/Contraction.h"

#include <cmath>

using namespace dozuv;
using namespace dozuv::testing;

namespace {

// Requests and resources are written as class expressions typing individuals; their
// descriptions are read as loaded (normalised or not) and contracted against the knowledge
// base of the same ontology.
struct ContractionCase {
    const char* request;
    const char* resource;
    const char* keep;
    const char* giveUp;
    double penalty;
};

void expectContractions(const char* tbox, const std::vector<ContractionCase>& cases,
                        bool normalize) {
    std::string axioms = tbox;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        axioms += "\nClassAssertion(" + std::string(cases[i].request) + " :request" +
                  std::to_string(i) + ")";
        axioms += "\nClassAssertion(" + std::string(cases[i].resource) + " :resource" +
                  std::to_string(i) + ")";
    }
    auto ontology = ontologyWith(axioms);
    KBWrapper kb(*ontology);
    IdOrderedMap<ItemPtr> items = kb.aBox(*ontology, normalize);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ContractionCase& c = cases[i];
        const Item& request = **items.find(id("request" + std::to_string(i)));
        const Item& resource = **items.find(id("resource" + std::to_string(i)));
        Contraction result =
            resource.semanticDescription().contract(request.semanticDescription(), kb);
        EXPECT_EQ(result.keep.description(), c.keep) << c.request << " against " << c.resource;
        EXPECT_EQ(result.giveUp.description(), c.giveUp) << c.request << " against " << c.resource;
        EXPECT_NEAR(result.penalty, c.penalty, 1e-12) << c.request << " against " << c.resource;
    }
}

} // namespace

TEST(Contraction, WorkedResults) {
    expectContractions(
        "Declaration(Class(:A)) Declaration(Class(:B)) Declaration(ObjectProperty(:P))",
        {
            {"ObjectIntersectionOf(:A :B)", "ObjectComplementOf(:A)", "B", "A", 1.0},
            {"ObjectIntersectionOf(ObjectComplementOf(:A) :B)", ":A", "B", "\u00ACA", 1.0},
            {"ObjectMinCardinality(3 :P)", "ObjectMaxCardinality(1 :P)", "Thing", "\u22653P",
             2.0 / 3},
            {"ObjectMaxCardinality(1 :P)", "ObjectMinCardinality(4 :P)", "Thing", "\u22641P",
             3.0 / 4},
            {"ObjectMinCardinality(2 :P)", "ObjectMaxCardinality(2 :P)", "\u22652P", "Thing", 0.0},
            {"ObjectIntersectionOf(ObjectAllValuesFrom(:P :A) ObjectSomeValuesFrom(:P :B))",
             "ObjectAllValuesFrom(:P ObjectComplementOf(:A))", "(\u22651P \u2227 \u2200P.Thing)",
             "\u2200P.A", 1.0},
            {"ObjectAllValuesFrom(:P :A)", "ObjectAllValuesFrom(:P ObjectComplementOf(:A))",
             "\u2200P.A", "Thing", 0.0},
            // Compatible pairs keep the whole request.
            {"ObjectIntersectionOf(:A ObjectMinCardinality(2 :P))", ":B", "(A \u2227 \u22652P)",
             "Thing", 0.0},
            // Penalties add across phases.
            {"ObjectIntersectionOf(:A ObjectMinCardinality(3 :P))",
             "ObjectIntersectionOf(ObjectComplementOf(:A) ObjectMaxCardinality(1 :P))", "Thing",
             "(A \u2227 \u22653P)", 1.0 + 2.0 / 3},
            // A universal restriction the resource does not restrict is never given up.
            {"ObjectIntersectionOf(ObjectAllValuesFrom(:P :A) ObjectMinCardinality(1 :P))", ":B",
             "(\u22651P \u2227 \u2200P.A)", "Thing", 0.0},
        },
        true);
}

TEST(Contraction, GivingUpAConceptGivesUpWhatImpliesIt) {
    // B is a subclass of A: giving up A gives up B too, at no extra cost.
    expectContractions(
        "SubClassOf(:B :A)",
        {{"ObjectIntersectionOf(:A :B)", "ObjectComplementOf(:A)", "Thing", "(A \u2227 B)", 1.0}},
        false);
    // Both negated by the resource: B goes by A's sweep and once more on its own turn.
    auto ontology = ontologyWith(std::string("SubClassOf(:B :A)") +
                                 "\nClassAssertion(ObjectIntersectionOf(:A :B) :request)"
                                 "\nClassAssertion(ObjectIntersectionOf(ObjectComplementOf(:A) "
                                 "ObjectComplementOf(:B)) :resource)");
    KBWrapper kb(*ontology);
    IdOrderedMap<ItemPtr> items = kb.aBox(*ontology, false);
    Contraction c = (*items.find(id("resource")))
                        ->semanticDescription()
                        .contract((*items.find(id("request")))->semanticDescription(), kb);
    std::vector<std::string> given;
    for (const AtomicConcept& a : c.giveUp.atomicConcepts)
        given.push_back(a.description());
    EXPECT_EQ(given, (std::vector<std::string>{"A", "B", "B"}));
    EXPECT_TRUE(c.keep.isThing());
    EXPECT_DOUBLE_EQ(c.penalty, 2.0);
}

TEST(Contraction, ReduceKeepsRestrictionsThatAreNotImplied) {
    // Not normalised: only (≥ 5 P) conflicts; (≥ 3 P) is not subsumed by it and stays.
    expectContractions(
        "Declaration(ObjectProperty(:P))",
        {{"ObjectIntersectionOf(ObjectMinCardinality(5 :P) ObjectMinCardinality(3 :P))",
          "ObjectMaxCardinality(4 :P)", "\u22653P", "\u22655P", 1.0 / 5}},
        false);
}

TEST(Contraction, UniversalKeepsTheRequestFillerWhenNothingIsGivenUp) {
    expectContractions(
        "Declaration(Class(:A)) Declaration(Class(:B))",
        {{"ObjectIntersectionOf(ObjectAllValuesFrom(:P :A) ObjectMinCardinality(1 :P))",
          "ObjectAllValuesFrom(:P :B)", "(\u22651P \u2227 \u2200P.A)", "Thing", 0.0}},
        true);
}
