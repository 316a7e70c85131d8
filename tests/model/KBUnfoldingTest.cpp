/*
 * Checks how a KBWrapper, built from a few axioms in functional syntax, expands descriptions and
 * what it remembers while doing so. The tests ask for an unfolded or normalized description, then
 * read the cached state kept in the entries of the classes involved. That cache belongs to the
 * knowledge base and changes later answers, so the order of queries on one instance matters. The
 * export tests at the end turn classes and individuals into items, as told or normalized.
 */
#include "KBFixture.h"

#include "model/ids/WellKnownIds.h"

using namespace dozuv;
using namespace dozuv::testing;

namespace {

SemanticDescription conceptsDescription(std::initializer_list<const char*> locals) {
    SemanticDescription d;
    for (const char* l : locals)
        d.atomicConcepts.emplace_back(iri(l));
    return d;
}

// Keeps list order and duplicates, so expectations built on it also pin the order in which
// unfolding joins concepts.
std::vector<std::string> atomicNames(const SemanticDescription& d) {
    std::vector<std::string> out;
    for (const AtomicConcept& c : d.atomicConcepts)
        out.emplace_back(localName(c.name()));
    return out;
}

// Dereferences the entry without a check, so the name must be one the knowledge base has an entry
// for; entry() gives null for a name it does not know.
const Entry::Cached& memoOf(const KBWrapper& kb, const char* local) {
    return kb.entry(id(local))->cached;
}

} // namespace

TEST(KBUnfolding, ToldSuperclassIsJoinedAndMemoised) {
    KBWrapper kb(*ontologyWith("SubClassOf(:A :B)"));
    EXPECT_EQ(atomicNames(kb.unfolded(conceptsDescription({"A"}))),
              (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(memoOf(kb, "A").state, Entry::Cached::State::unfolded);
    // The order differs from the answer above: the memo of A holds its told superclass first and A
    // itself after it, while the answer starts with the queried concept.
    EXPECT_EQ(atomicNames(*memoOf(kb, "A").description), (std::vector<std::string>{"B", "A"}));
    ASSERT_EQ(memoOf(kb, "B").state, Entry::Cached::State::unfolded);
    EXPECT_EQ(atomicNames(*memoOf(kb, "B").description), (std::vector<std::string>{"B"}));
}

TEST(KBUnfolding, ComplexDefinitionReplacesTheClass) {
    KBWrapper defined(
        *ontologyWith("EquivalentClasses(:A ObjectIntersectionOf(:B ObjectAllValuesFrom(:R :C)))"));
    // A disappears from the result because a single complex definition stands in for it.
    EXPECT_EQ(defined.normalized(conceptsDescription({"A"})).description(), "(B \u2227 \u2200R.C)");
    KBWrapper alsoNamed(
        *ontologyWith("EquivalentClasses(:A ObjectIntersectionOf(:B ObjectAllValuesFrom(:R :C)))\n"
                      "EquivalentClasses(:A :D)"));
    // With a named equivalent beside the complex one, A stays and is joined with D and the parts
    // of the definition.
    EXPECT_EQ(alsoNamed.normalized(conceptsDescription({"A"})).description(),
              "(A \u2227 B \u2227 D \u2227 \u2200R.C)");
}

TEST(KBUnfolding, NamedEquivalentsAreMemoisedDespiteTheCycle) {
    KBWrapper kb(*ontologyWith("EquivalentClasses(:A :B)"));
    EXPECT_EQ(kb.unfolded(conceptsDescription({"A"})).description(), "(A \u2227 B)");
    EXPECT_EQ(memoOf(kb, "A").state, Entry::Cached::State::unfolded);
}

TEST(KBUnfolding, CyclesAreNotMemoisedButNormalFormsAre) {
    KBWrapper kb(*ontologyWith("SubClassOf(:A :B) SubClassOf(:B :A)"));
    EXPECT_EQ(kb.unfolded(conceptsDescription({"A"})).description(), "(A \u2227 B)");
    // Each class leads back to the other, so plain unfolding stores nothing for either, although
    // its answer is complete.
    EXPECT_EQ(memoOf(kb, "A").state, Entry::Cached::State::none);
    EXPECT_EQ(memoOf(kb, "B").state, Entry::Cached::State::none);
    EXPECT_EQ(kb.normalizedDescription(id("A"))->description(), "(A \u2227 B)");
    // Asking for the normal form of A does store a result, in a state of its own, even though A
    // lies on the cycle.
    EXPECT_EQ(memoOf(kb, "A").state, Entry::Cached::State::normalized);
}

TEST(KBUnfolding, UnknownConceptsPassThrough) {
    KBWrapper kb(*ontologyWith("SubClassOf(:A :B)"));
    EXPECT_EQ(kb.unfolded(conceptsDescription({"Z"})).description(), "Z");
    EXPECT_EQ(kb.normalizedDescription(id("Z"))->description(), "Z");
    // Neither query above has created an entry for the unknown name.
    EXPECT_EQ(kb.entry(id("Z")), nullptr);
}

TEST(KBUnfolding, ThingDefinitionJoinsEveryDescription) {
    KBWrapper kb(*ontologyWith("SubClassOf(owl:Thing :A)"));
    EXPECT_TRUE(kb.features().contains(KBFeatures::hasThingDefinition));
    // An empty description stands for Thing, so the definition of Thing is all that the result
    // holds.
    EXPECT_EQ(kb.unfolded(SemanticDescription()).description(), "A");
    // A is reported as cyclic together with Thing, although it has no axiom of its own leading
    // back.
    EXPECT_EQ(sortedNames(kb.conceptsInCycle()), (std::vector<std::string>{"A", "Thing"}));
}

TEST(KBUnfolding, NumberRestrictionsAreNotUnfolded) {
    KBWrapper kb(*ontologyWith("SubClassOf(:A :B)"));
    // A restriction with number 0 says nothing, yet it must come back as it was, neither dropped
    // nor expanded.
    GreaterThanRole zero(iri("R"), 0);
    SemanticDescription d = kb.normalized(zero);
    ASSERT_EQ(d.greaterThanRoles.size(), 1u);
    EXPECT_EQ(d.greaterThanRoles[0], zero);
    EXPECT_EQ(d.count(), 1);
}

// The iriStack is shared by the whole unfolding, so a class met a second time in one unfolding
// is not expanded again; what was memoised first is what later unfoldings merge.
TEST(KBUnfolding, SharedIriStackDecidesTheMemo) {
    const char* axioms = "SubClassOf(:X :C) SubClassOf(:Y :C) SubClassOf(:C :D) SubClassOf(:D :C)";
    {
        KBWrapper kb(*ontologyWith(axioms));
        // X and Y lead into the cycle but are not part of it.
        EXPECT_EQ(sortedNames(names(kb.conceptsInCycle().items())),
                  (std::vector<std::string>{"C", "D"}));
        // X is expanded first and pulls in C, then D, whose step back to C stops. When Y follows,
        // C has already been met and is not expanded again, so the memo of Y gets C without D.
        EXPECT_EQ(atomicNames(kb.unfolded(conceptsDescription({"X", "Y"}))),
                  (std::vector<std::string>{"X", "Y", "C", "D"}));
        EXPECT_EQ(atomicNames(*memoOf(kb, "X").description),
                  (std::vector<std::string>{"C", "X", "D"}));
        EXPECT_EQ(atomicNames(*memoOf(kb, "Y").description), (std::vector<std::string>{"C", "Y"}));
        // This answer is merged from the short memo of Y, so D is missing here, unlike in the
        // fresh knowledge base below.
        EXPECT_EQ(atomicNames(kb.unfolded(conceptsDescription({"Y"}))),
                  (std::vector<std::string>{"Y", "C"}));
    }
    {
        // A new instance starts without memos: Y is now the first to reach C, so D is included.
        KBWrapper kb(*ontologyWith(axioms));
        EXPECT_EQ(atomicNames(kb.unfolded(conceptsDescription({"Y"}))),
                  (std::vector<std::string>{"Y", "C", "D"}));
    }
}

TEST(KBExport, ItemsForClassesAndIndividuals) {
    auto ontology = ontologyWith("SubClassOf(:A :B)\n"
                                 "Declaration(NamedIndividual(:bare))\n"
                                 "ClassAssertion(:A :i)\n"
                                 "ClassAssertion(ObjectSomeValuesFrom(:R :C) :i)\n"
                                 "ClassAssertion(:A :j)\n"
                                 "ClassAssertion(ObjectIntersectionOf(:A :B) :j)");
    KBWrapper kb(*ontology);
    IdOrderedMap<ItemPtr> told = kb.tBox(false);
    // The told form leaves out A itself; the normalized form below includes it.
    EXPECT_EQ((*told.find(id("A")))->semanticDescription().description(), "B");
    IdOrderedMap<ItemPtr> normal = kb.tBox(true);
    EXPECT_EQ((*normal.find(id("A")))->semanticDescription().description(), "(A \u2227 B)");

    IdOrderedMap<ItemPtr> plain = kb.aBox(*ontology, false);
    EXPECT_EQ(names(plain.keys()), (std::vector<std::string>{"bare", "i", "j"}));
    EXPECT_EQ((*plain.find(id("bare")))->semanticDescription().description(), "Thing");
    // The existential over R becomes an at-least-one restriction, and its filler C does not
    // appear.
    EXPECT_EQ((*plain.find(id("i")))->semanticDescription().description(), "(A \u2227 \u22651R)");
    // A is asserted twice for j, once alone and once inside the intersection, but is listed once.
    EXPECT_EQ(atomicNames((*plain.find(id("j")))->semanticDescription()),
              (std::vector<std::string>{"A", "B"}));
    IdOrderedMap<ItemPtr> normalised = kb.aBox(*ontology, true);
    EXPECT_EQ((*normalised.find(id("i")))->semanticDescription().description(),
              "(A \u2227 B \u2227 \u22651R)");
    EXPECT_TRUE(kb.aBox(*ontologyWith("SubClassOf(:A :B)"), true).empty());
}

TEST(KBExport, IndividualsOutliveTheKnowledgeBaseThatDescribedThem) {
    // Enough distinct individuals to fill several of the blocks their descriptions share.
    std::string body;
    constexpr int kIndividuals = 300;
    // Individual number n gets the restriction n + 1, so a description mixed up with a neighbour's
    // would show in the text: i15 must read 16.
    for (int n = 0; n < kIndividuals; ++n)
        body += "ClassAssertion(ObjectMinCardinality(" + std::to_string(n + 1) + " :R) :i" +
                std::to_string(n) + ")\n";
    std::vector<ItemPtr> kept;
    {
        // The ontology, the knowledge base and the item map all end with this block, so the
        // descriptions read afterwards depend only on the kept item pointers.
        auto ontology = ontologyWith(body);
        KBWrapper kb(*ontology);
        IdOrderedMap<ItemPtr> items = kb.aBox(*ontology, true);
        ASSERT_EQ(items.size(), std::size_t{kIndividuals});
        for (const char* name : {"i0", "i15", "i16", "i150", "i299"})
            kept.push_back(*items.find(id(name)));
    }
    std::vector<std::string> texts;
    for (const ItemPtr& item : kept)
        texts.push_back(std::string(localName(item->iri())) + " " +
                        item->semanticDescription().description());
    EXPECT_EQ(texts, (std::vector<std::string>{"i0 \u22651R", "i15 \u226516R", "i16 \u226517R",
                                               "i150 \u2265151R", "i299 \u2265300R"}));
}
