/*
 * Checks what a knowledge base holds right after loading an ontology, before a reasoner has
 * classified anything. Axioms given as text go through the parser into a knowledge base, and the
 * tests then look at told descriptions, the order for classification, cached subsumptions, cycles,
 * equivalences and feature flags. A recurring concern is what happens to expressions the logic
 * cannot represent: they are dropped, and must not turn into false facts. The last test runs the
 * full reasoner on a corpus ontology.
 */
#include "KBFixture.h"

#include "model/reasoner/DozuvIdavovid.h"
#include "model/ids/WellKnownIds.h"

#include <filesystem>

#include <sstream>

using namespace dozuv;
using namespace dozuv::testing;

namespace {

// Throws for a class without an entry, which fails the test with the class's name instead of
// dereferencing null. It returns a reference, not a copy, because some tests compare entries by
// address.
const Entry& entryOf(const KBWrapper& kb, std::string_view local) {
    const Entry* e = kb.entry(id(local));
    if (e == nullptr) throw std::runtime_error("no entry for " + std::string(local));
    return *e;
}

std::string told(const KBWrapper& kb, std::string_view local) {
    return entryOf(kb, local).description.description();
}

// Asks whether a is recorded as subsumed by b; the order of the two matters. An empty result means
// nothing is recorded, which is different from a recorded false.
std::optional<bool> cached(const KBWrapper& kb, std::string_view a, std::string_view b) {
    return kb.cachedSubsumption({id(a), id(b)});
}

} // namespace

TEST(KBLoading, OntologyWithoutClasses) {
    KBWrapper kb(*ontologyWith(""));
    EXPECT_TRUE(kb.ontology().empty());
    EXPECT_TRUE(kb.features().isEmpty());
    // Having no classes must give an order that is present but empty, not a missing one.
    ASSERT_TRUE(kb.classificationOrder().has_value());
    EXPECT_TRUE(kb.classificationOrder()->empty());
}

// Each row: axioms, then the told description of each listed class.
TEST(KBLoading, ToldDescriptions) {
    struct Case {
        const char* axioms;
        const char* cls;
        const char* description;
    };
    // "Thing" is the text of an empty description, so it marks rows where nothing could be kept,
    // such as a union or a negated intersection. Fillers of existential and cardinality
    // restrictions are dropped: some R to C becomes ≥1R, and at most one R to C becomes ≤1R. An
    // exact cardinality of 2 splits into ≥2R and ≤2R. Universal restrictions do keep their filler.
    const Case cases[] = {
        {"SubClassOf(:A :A)", "A", "Thing"},
        {"EquivalentClasses(:A :A) Declaration(Class(:A))", "A", "Thing"},
        {"SubClassOf(:A :B)", "A", "B"},
        {"SubClassOf(:A :B)", "B", "Thing"},
        {"DisjointClasses(:A :B)", "A", "\u00ACB"},
        {"DisjointClasses(:A :B)", "B", "\u00ACA"},
        {"EquivalentClasses(:A ObjectSomeValuesFrom(:R :C))", "A", "\u22651R"},
        {"SubClassOf(:A ObjectExactCardinality(2 :R))", "A", "(\u22652R \u2227 \u22642R)"},
        {"SubClassOf(:A ObjectComplementOf(ObjectIntersectionOf(:B :C)))", "A", "Thing"},
        {"SubClassOf(:A ObjectUnionOf(:B :C))", "A", "Thing"},
        {"SubClassOf(:A DataSomeValuesFrom(:d xsd:integer))", "A", "Thing"},
        {"SubClassOf(:A ObjectIntersectionOf(:B ObjectAllValuesFrom(:R :C)))", "A",
         "(B \u2227 \u2200R.C)"},
        {"SubClassOf(:A ObjectIntersectionOf(:B ObjectIntersectionOf(:C ObjectMinCardinality(3 "
         ":R))))",
         "A", "(B \u2227 C \u2227 \u22653R)"},
        {"SubClassOf(:A ObjectComplementOf(:B))", "A", "\u00ACB"},
        {"SubClassOf(:A ObjectMaxCardinality(1 :R :C))", "A", "\u22641R"},
        {"SubClassOf(:A ObjectSomeValuesFrom(ObjectInverseOf(:R) :C))", "A", "Thing"},
        {"SubClassOf(:A ObjectAllValuesFrom(:R ObjectAllValuesFrom(:S ObjectComplementOf(:B))))",
         "A", "\u2200R.\u2200S.\u00ACB"},
    };
    for (const Case& c : cases) {
        KBWrapper kb(*ontologyWith(c.axioms));
        EXPECT_EQ(told(kb, c.cls), c.description) << c.axioms;
    }
}

TEST(KBLoading, SubClassOrdersSuperclassFirst) {
    // In the second text B is declared before the axiom mentions it. Both texts must give the same
    // order, whichever way B is first reached.
    for (const char* axioms : {"SubClassOf(:A :B)", "Declaration(Class(:B)) SubClassOf(:A :B)"}) {
        KBWrapper kb(*ontologyWith(axioms));
        EXPECT_EQ(names(*kb.classificationOrder()), (std::vector<std::string>{"B", "A"})) << axioms;
        EXPECT_EQ(cached(kb, "A", "B"), true);
        EXPECT_EQ(sortedNames(kb.superClasses()), (std::vector<std::string>{"B"}));
        EXPECT_TRUE(kb.conceptsInCycle().empty());
    }
}

TEST(KBLoading, MutualSubclassesFormACycle) {
    KBWrapper kb(*ontologyWith("SubClassOf(:A :B) SubClassOf(:B :A)"));
    // Loading goes from A to its superclass B, whose own superclass A is already under way. B
    // therefore finishes first, and the loop ends there instead of running on.
    EXPECT_EQ(names(*kb.classificationOrder()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(sortedNames(kb.conceptsInCycle()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(sortedNames(kb.superClasses()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(cached(kb, "A", "B"), true);
    EXPECT_EQ(cached(kb, "B", "A"), true);
}

TEST(KBLoading, NamedEquivalentsShareOneEntry) {
    KBWrapper kb(*ontologyWith("EquivalentClasses(:A :B)"));
    EXPECT_EQ(sortedNames(kb.conceptsInCycle()), (std::vector<std::string>{"A", "B"}));
    const Entry& a = entryOf(kb, "A");
    // Compares addresses: both names must lead to the same entry, not to two entries with equal
    // content.
    EXPECT_EQ(&a, &entryOf(kb, "B"));
    EXPECT_EQ(a.description.description(), "(A \u2227 B)");
    ASSERT_TRUE(a.equivalents.has_value());
    EXPECT_EQ(sortedNames(names(*a.equivalents)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a.equivalenceType.rawValue(), Entry::EquivalenceType::namedEquivalence);
    EXPECT_TRUE(a.onlyContainsNamedEquivalences());
    EXPECT_EQ(cached(kb, "A", "B"), true);
    EXPECT_EQ(cached(kb, "B", "A"), true);
}

TEST(KBLoading, Features) {
    struct Case {
        const char* axioms;
        std::uint64_t features;
    };
    // The masks are compared whole, so an unexpected extra flag fails a row too. A ≤0S nested in a
    // universal restriction still counts, while the negation inside the last row's union does not,
    // because the union is dropped with all it contains.
    const Case cases[] = {
        {"SubClassOf(:A :B)", 0},
        {"DisjointClasses(:A :B)", KBFeatures::hasNegation},
        {"EquivalentClasses(:A ObjectSomeValuesFrom(:R :C))", KBFeatures::hasGreaterThanRoles},
        {"SubClassOf(:A ObjectExactCardinality(2 :R))",
         KBFeatures::hasGreaterThanRoles | KBFeatures::hasLessThanRoles},
        {"SubClassOf(:A ObjectAllValuesFrom(:R ObjectMaxCardinality(0 :S)))",
         KBFeatures::hasLessThanRoles},
        {"EquivalentClasses(:A owl:Nothing)", KBFeatures::hasUnsatisfiableClass},
        {"SubClassOf(:A owl:Nothing)", KBFeatures::hasUnsatisfiableClass},
        {"SubClassOf(:A ObjectUnionOf(:B ObjectComplementOf(:C)))", 0},
    };
    for (const Case& c : cases) {
        KBWrapper kb(*ontologyWith(c.axioms));
        EXPECT_EQ(kb.features().rawValue(), c.features) << c.axioms;
    }
}

TEST(KBLoading, DisjointnessIsCachedBothWays) {
    KBWrapper kb(*ontologyWith("DisjointClasses(:A :B)"));
    // Comparing with false also fails on an empty result, so this requires a recorded negative
    // answer and not merely the lack of a positive one.
    EXPECT_EQ(cached(kb, "A", "B"), false);
    EXPECT_EQ(cached(kb, "B", "A"), false);
}

TEST(KBLoading, ComplexEquivalenceMarksTheEntry) {
    KBWrapper kb(
        *ontologyWith("EquivalentClasses(:A ObjectSomeValuesFrom(:R :C)) Declaration(Class(:C))"));
    EXPECT_EQ(entryOf(kb, "A").equivalenceType.rawValue(),
              Entry::EquivalenceType::complexEquivalence);
    // The restriction names C only as a filler, and that does not make C a superclass of A.
    EXPECT_TRUE(kb.superClasses().empty());
    EXPECT_NE(kb.entry(id("C")), nullptr); // loaded through its own place in the signature
}

TEST(KBLoading, IntersectionSuperclassRecordsItsNamedConjunctsOnly) {
    KBWrapper kb(
        *ontologyWith("SubClassOf(:A ObjectIntersectionOf(:B ObjectAllValuesFrom(:R :C)))"));
    EXPECT_EQ(sortedNames(kb.superClasses()), (std::vector<std::string>{"B"}));
    EXPECT_EQ(cached(kb, "A", "B"), true);
    // C occurs only inside the universal restriction, so its relation to A stays open: neither
    // true nor false may be cached.
    EXPECT_EQ(cached(kb, "A", "C"), std::nullopt);
}

// An equivalence to an expression the supported logic cannot read (a union, a nominal, a value
// restriction, ...) must not define the class as the empty description, which would make it
// equivalent to owl:Thing.
TEST(KBLoading, UnreadableEquivalenceDoesNotDefineTheClass) {
    KBWrapper kb(*ontologyWith(
        "EquivalentClasses(:Female ObjectHasValue(:hasGender :female))\n"
        "EquivalentClasses(:Parent ObjectUnionOf(:Mother :Father))\n"
        "EquivalentClasses(:Adult ObjectIntersectionOf(:Person ObjectHasValue(:age :old)))\n"
        "SubClassOf(:Koala :Animal)"));
    // Zero means that no kind of equivalence was recorded, so the class is treated as undefined
    // rather than as defined by an empty description.
    EXPECT_EQ(entryOf(kb, "Female").equivalenceType.rawValue(), 0u);
    EXPECT_EQ(told(kb, "Female"), "Thing");
    EXPECT_EQ(entryOf(kb, "Parent").equivalenceType.rawValue(), 0u);
    // A member that keeps a part still defines the class; its unreadable parts stay dropped.
    EXPECT_EQ(entryOf(kb, "Adult").equivalenceType.rawValue(),
              Entry::EquivalenceType::complexEquivalence);
    EXPECT_EQ(told(kb, "Adult"), "Person");
    // Unfolding Koala must not pick up Female.
    EXPECT_EQ(kb.normalized(AtomicConcept(iri("Koala"))).description(), "(Animal \u2227 Koala)");
}

// Loading follows superclasses and equivalents depth first; chains far longer than any call
// stack could follow must load. (Every pair of a chain of equivalents becomes a told fact, so
// that chain is kept shorter: its cost is quadratic by nature, not its depth.)
TEST(KBLoading, LongChainsDoNotExhaustTheStack) {
    constexpr int kLength = 100000;
    constexpr int kEquivalences = 3000;
    std::ostringstream axioms;
    for (int i = 0; i < kLength; ++i)
        axioms << "SubClassOf(:C" << i << " :C" << i + 1 << ")\n";
    for (int i = 0; i < kEquivalences; ++i)
        axioms << "EquivalentClasses(:E" << i << " :E" << i + 1 << ")\n";
    KBWrapper kb(*ontologyWith(axioms.str()));
    const std::vector<IriId>& order = *kb.classificationOrder();
    // 100000 axioms link the 100001 classes C0 to C100000, and 3000 link the 3001 classes E0 to
    // E3000, hence the 2 on top of the sum.
    ASSERT_EQ(order.size(), kLength + kEquivalences + 2u);
    // A class that is not in the order gets the position order.size(), behind all the others; the
    // size check above is what makes a missing class unlikely to pass unnoticed.
    auto position = [&](std::string_view local) {
        return std::find(order.begin(), order.end(), id(local)) - order.begin();
    };
    // C100000 is the top of the chain, so it has to come before the classes below it.
    EXPECT_LT(position("C100000"), position("C99999"));
    EXPECT_LT(position("C1"), position("C0"));
    // The two ends are linked only through the 2999 classes between them, and still have to share
    // one entry.
    EXPECT_EQ(&entryOf(kb, "E0"), &entryOf(kb, "E3000"));
    // Unfolding follows a whole chain (each class memoises all its ancestors, so the chain is
    // shorter here).
    EXPECT_EQ(kb.normalizedDescription(id("C97000"))->atomicConcepts.size(), 3001u);
}

// The corpus koala ontology defines Female ≡ ∃hasGender.{female}: read as nothing, it must not
// make Female a superclass of every class and a type of every individual.
TEST(KBLoading, KoalaFemaleIsNotThing) {
    std::filesystem::path path = std::filesystem::path(DOZUV_CORPUS_DIR) / "koala.owl";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
    LoadResult loaded = OWLOntologyManager::create()->loadOntologyFromDocument(path);
    // The error is dereferenced only when the assertion fails, so a successful load never touches
    // it.
    ASSERT_TRUE(loaded) << loaded.error->toString();
    DozuvIdavovid reasoner(loaded.ontology);
    const std::string ns = "http://protege.stanford.edu/plugins/owl/owl-library/koala.owl#";
    OWLIRI female = OWLIRI::create(ns + "Female");
    // Passing false asks for indirect subclasses as well. Nothing lies below every class, so
    // finding it alone means no named class was placed under Female.
    std::vector<OWLIRI> below = reasoner.subClasses(female, false);
    EXPECT_EQ(sortedNames(below), (std::vector<std::string>{"Nothing"}));
    EXPECT_EQ(sortedNames(reasoner.superClasses(OWLIRI::create(ns + "Koala"), false)),
              (std::vector<std::string>{"Animal", "Marsupials", "Thing"}));
    // If Female had been read as equivalent to Thing, it could turn up among the types of each
    // individual, so the named concepts of all the items are searched for it.
    reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& item) {
        for (const AtomicConcept& c : item->semanticDescription().atomicConcepts)
            EXPECT_NE(c.name(), female) << item->description();
    });
}
