/*
 * Exercises the matchmaking services on a small shop ontology. The individuals of the ontology
 * given to the constructor become resources, and requests are loaded afterwards from separate
 * ontologies or single items. Both are expanded with the class axioms of the first ontology, then
 * compared by IRI, resource first and request second. Answers are optional, and an unknown IRI
 * gives an absent one.
 */
#include "KBFixture.h"

#include "model/reasoner/DozuvIdavovid.h"

using namespace dozuv;
using namespace dozuv::testing;

namespace {

// The disjointness axiom is what makes laptops and desktops clash: offer1 expands to Computer,
// Laptop and not Desktop.
const char* kShop =
    "SubClassOf(:Laptop :Computer)\n"
    "SubClassOf(:Desktop :Computer)\n"
    "DisjointClasses(:Laptop :Desktop)\n"
    "ClassAssertion(:Laptop :offer1)\n"
    "ClassAssertion(:Desktop :offer2)\n"
    "ClassAssertion(ObjectIntersectionOf(:Laptop ObjectMinCardinality(2 :port)) :offer3)\n";

std::shared_ptr<OWLOntology> requests(const char* axioms) {
    return ontologyWith(axioms);
}

} // namespace

TEST(Reasoner, ResourcesComeFromTheOntology) {
    DozuvIdavovid r(ontologyWith(kShop));
    EXPECT_EQ(names(r.resourceIndividuals().keys()),
              (std::vector<std::string>{"offer1", "offer2", "offer3"}));
    EXPECT_TRUE(r.requestIndividuals().empty());
    EXPECT_EQ((*r.resourceIndividuals().find(id("offer1")))->semanticDescription().description(),
              "(Computer \u2227 Laptop \u2227 \u00ACDesktop)");
}

TEST(Reasoner, UnknownIrisGiveAbsentAnswers) {
    DozuvIdavovid r(ontologyWith(kShop));
    r.loadRequest(*requests("ClassAssertion(:Computer :want)"));
    EXPECT_FALSE(r.compatibility(iri("offer1"), iri("offer2")).has_value()); // offer2 is no request
    EXPECT_FALSE(r.subsumption(iri("want"), iri("want")).has_value());       // want is no resource
    EXPECT_FALSE(r.abduction(iri("nobody"), iri("want")).has_value());
    EXPECT_FALSE(r.contraction(iri("offer1"), iri("nobody")).has_value());
    // Composition takes a request only, and offer1 is known just as a resource.
    EXPECT_FALSE(r.composition(iri("offer1")).has_value());
}

TEST(Reasoner, Services) {
    DozuvIdavovid r(ontologyWith(kShop));
    r.loadRequest(*requests(
        "ClassAssertion(ObjectIntersectionOf(:Computer ObjectMinCardinality(2 :port)) :want)\n"
        "ClassAssertion(:Laptop :same)"));
    // The results are optionals, so an absent answer would fail against true and against false
    // alike.
    EXPECT_EQ(r.compatibility(iri("offer1"), iri("want")), true);
    // Compatible but not subsumed: offer1 contradicts nothing in the request, yet does not state
    // the two ports.
    EXPECT_EQ(r.subsumption(iri("offer1"), iri("want")), false);
    EXPECT_EQ(r.subsumption(iri("offer3"), iri("want")), true);
    EXPECT_EQ(r.compatibility(iri("offer2"), iri("same")), false);
    EXPECT_EQ(r.subsumption(iri("offer1"), iri("same")), true);
    EXPECT_EQ(r.compatibility(iri("offer1"), iri("same")), true);

    std::optional<Abduction> satisfied = r.abduction(iri("offer3"), iri("want"));
    ASSERT_TRUE(satisfied.has_value());
    EXPECT_TRUE(satisfied->hypotesis.isThing());
    EXPECT_EQ(satisfied->penalty, 0.0);
    std::optional<Abduction> missing = r.abduction(iri("offer1"), iri("want"));
    // The hypothesis is just what offer1 lacks; Computer already follows from Laptop.
    EXPECT_EQ(missing->hypotesis.description(), "\u22652port");

    std::optional<Contraction> clash = r.contraction(iri("offer2"), iri("same"));
    ASSERT_TRUE(clash.has_value());
    // The request expands to Computer, Laptop and not Desktop, and offer2 to Computer, Desktop and
    // not Laptop. Only Computer can be kept; the other two conjuncts are given up, with a penalty
    // of 2.0.
    EXPECT_EQ(clash->keep.description(), "Computer");
    EXPECT_EQ(clash->giveUp.description(), "(Laptop \u2227 \u00ACDesktop)");
    EXPECT_EQ(clash->penalty, 2.0);

    std::optional<Composition> covering = r.composition(iri("want"));
    ASSERT_TRUE(covering.has_value());
    // offer3 covers the whole request alone, so the other compatible offer is not added.
    ASSERT_EQ(covering->coverResources.size(), 1u);
    EXPECT_EQ(covering->coverResources[0]->iri(), iri("offer3"));
    EXPECT_TRUE(covering->uncoveredRequest.isThing());
}

TEST(Reasoner, CompositionWithoutCompatibleResources) {
    DozuvIdavovid r(ontologyWith(kShop));
    r.loadRequest(*requests("ClassAssertion(ObjectIntersectionOf(:Desktop :Laptop) :impossible)\n"
                            "ClassAssertion(ObjectComplementOf(:Computer) :none)"));
    // Every offer expands to Computer and so clashes with this request. The answer is present but
    // has no cover, and the full request remains uncovered.
    std::optional<Composition> c = r.composition(iri("none"));
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(c->coverResources.empty());
    EXPECT_EQ(c->uncoveredRequest.description(), "\u00ACComputer");
}

TEST(Reasoner, LoadingReplacesAndAccumulates) {
    DozuvIdavovid r(ontologyWith(kShop));
    auto first = r.loadRequest(*requests("ClassAssertion(:Laptop :a) ClassAssertion(:Laptop :b)"));
    auto second =
        r.loadRequest(*requests("ClassAssertion(:Desktop :b) ClassAssertion(:Desktop :c)"));
    // Each call returns only what it loaded, and the second call leaves the first map as it was.
    EXPECT_EQ(names(first.keys()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(second.keys()), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(names(r.requestIndividuals().keys()), (std::vector<std::string>{"a", "b", "c"}));
    // The later b has replaced the earlier laptop request, and is expanded with axioms that its
    // own ontology does not contain.
    EXPECT_EQ((*r.requestIndividuals().find(id("b")))->semanticDescription().description(),
              "(Computer \u2227 Desktop \u2227 \u00ACLaptop)");

    Item handMade(iri("b"), SemanticDescription({AtomicConcept(iri("Laptop"))}, {}, {}, {}, {}));
    ItemPtr stored = r.loadRequest(handMade);
    // The returned pointer is the stored, expanded item; the item passed in keeps its short
    // description.
    EXPECT_EQ(stored, *r.requestIndividuals().find(id("b")));
    EXPECT_EQ(stored->semanticDescription().description(),
              "(Computer \u2227 Laptop \u2227 \u00ACDesktop)");
    EXPECT_EQ(handMade.semanticDescription().description(), "Laptop");
    EXPECT_EQ(r.requestIndividuals().size(), 3u);

    ItemPtr resource = r.loadResource(handMade);
    // Resources and requests are kept apart, so b can be both: the three offers plus b make four,
    // and the requests stay at three.
    EXPECT_EQ(r.resourceIndividuals().size(), 4u);
    EXPECT_EQ(resource, *r.resourceIndividuals().find(id("b")));
    EXPECT_EQ(r.compatibility(iri("b"), iri("b")), true);
    // An ontology that only declares a class has no individuals, so nothing is loaded.
    EXPECT_TRUE(r.loadResources(*requests("Declaration(Class(:Laptop))")).empty());
}
