/*
 * Checks that a TermStore gives equal structures one id and different structures different ids,
 * for entities, literals, class expressions and axioms. Most tests build operands first, pass
 * their ids to make, and then compare the resulting ids or read the parts back. Later tests take
 * the second route, where makePending records structures and resolvePending turns them into
 * ordinary terms, and require it to end at the ids that make gives. Each test owns its store, so
 * ids are compared only within one store.
 */
#include "ontology/TermStore.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dozuv;

namespace {
OWLIRI iri(const char* local) { return OWLIRI::create(std::string("http://example.org/t#") + local); }
} // namespace

// The ids of owl:Thing and owl:Nothing are constants, so a new store must already hold both
// classes under exactly those ids before anything is added.
TEST(TermStore, BuiltInClassesExist) {
    TermStore store;
    EXPECT_EQ(store.entity(TermKind::Class, OWLRDFVocabulary::OWLThing.IRI()), TermStore::kThingClass);
    EXPECT_EQ(store.entity(TermKind::Class, OWLRDFVocabulary::OWLNothing.IRI()), TermStore::kNothingClass);
}

TEST(TermStore, SameStructureSameId) {
    TermStore store;
    TermId a = store.entity(TermKind::Class, iri("A"));
    TermId p = store.entity(TermKind::ObjectProperty, iri("p"));
    // The operand order is property first, then filler. The second call passes a separate but
    // equal vector, so the match must come from the contents.
    TermId some1 = store.make(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, a});
    TermId some2 = store.make(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, a});
    EXPECT_EQ(some1, some2);
    // Punning: the same IRI as a class and as an individual are two entities.
    EXPECT_NE(store.entity(TermKind::NamedIndividual, iri("A")), a);
    // Cardinality is part of the structure.
    TermId min1 = store.make(TermKind::ObjectMinCardinality, std::vector<TermId>{p, a}, 1);
    TermId min2 = store.make(TermKind::ObjectMinCardinality, std::vector<TermId>{p, a}, 2);
    EXPECT_NE(min1, min2);
    // Cardinalities beyond 32 bits are kept whole and still compare by value.
    for (std::uint64_t big : {std::uint64_t{1} << 32, std::uint64_t{5000000000}, UINT64_MAX}) {
        // Keeping only the low 32 bits would turn 1 << 32 into 0 and 5000000000 into 705032704, so
        // reading the value back shows that nothing was cut off. Making the term again shows that
        // lookup uses the full value as well.
        TermId first = store.make(TermKind::ObjectMinCardinality, std::vector<TermId>{p, a}, big);
        EXPECT_EQ(store.cardinalityOf(first), big);
        EXPECT_EQ(store.make(TermKind::ObjectMinCardinality, std::vector<TermId>{p, a}, big), first);
        EXPECT_NE(first, min1);
    }
    // A small cardinality still reads back correctly after the large ones were stored.
    EXPECT_EQ(store.cardinalityOf(min2), 2u);
}

TEST(TermStore, LiteralsKeepDatatypeAndLanguage) {
    TermStore store;
    const OWLIRI plain = OWLIRI::create("http://www.w3.org/1999/02/22-rdf-syntax-ns#PlainLiteral");
    TermId en = store.literal("chat", plain, "en");
    TermId fr = store.literal("chat", plain, "fr");
    // Leaving out the language gives a literal with an empty language, which is a different term
    // from the same text tagged "en" or "fr".
    TermId none = store.literal("chat", plain);
    EXPECT_NE(en, fr);
    EXPECT_NE(en, none);
    EXPECT_EQ(store.literal("chat", plain, "fr"), fr);
    EXPECT_EQ(store.literalOf(fr).language, "fr");
    EXPECT_EQ(store.literalOf(none).language, "");
    EXPECT_EQ(store.literalOf(en).lexicalForm, "chat");
    EXPECT_EQ(store.literalOf(en).datatype, plain);
    EXPECT_FALSE(store.overflowed());
}

TEST(TermStore, SetsCompareAsSetsAndKeepFirstOrder) {
    TermStore store;
    TermId a = store.entity(TermKind::Class, iri("A"));
    TermId b = store.entity(TermKind::Class, iri("B"));
    TermId c = store.entity(TermKind::Class, iri("C"));
    // The repeated b is dropped and the first occurrences keep their order, so the operands are
    // stored as b, a. Asking for {a, b} afterwards finds this same term and does not reorder it.
    TermId ba = store.make(TermKind::ObjectIntersectionOf, std::vector<TermId>{b, a, b});
    TermId ab = store.make(TermKind::ObjectIntersectionOf, std::vector<TermId>{a, b});
    EXPECT_EQ(ba, ab);
    ASSERT_EQ(store.operands(ba).size(), 2u);
    EXPECT_EQ(store.operands(ba)[0], b);
    EXPECT_EQ(store.operands(ba)[1], a);
    // Ordered operands are not sets.
    TermId sub1 = store.make(TermKind::SubClassOf, std::vector<TermId>{a, b});
    TermId sub2 = store.make(TermKind::SubClassOf, std::vector<TermId>{b, a});
    EXPECT_NE(sub1, sub2);
    // DisjointUnion: the class is ordered, the members form a set.
    TermId du1 = store.make(TermKind::DisjointUnion, std::vector<TermId>{a, b, c});
    TermId du2 = store.make(TermKind::DisjointUnion, std::vector<TermId>{a, c, b});
    TermId du3 = store.make(TermKind::DisjointUnion, std::vector<TermId>{b, a, c});
    // du1 and du2 both mean class a with the members b and c, so they are one term. du3 has b in
    // the class position, and although the same three ids occur in it, it is another axiom.
    EXPECT_EQ(du1, du2);
    EXPECT_NE(du1, du3);
}

TEST(TermStore, LargeSetsDeduplicate) {
    TermStore store;
    std::vector<TermId> members;
    for (int i = 0; i < 100; ++i) members.push_back(store.entity(TermKind::Class, iri(("K" + std::to_string(i)).c_str())));
    std::vector<TermId> doubled = members;
    // Appending the members in reverse gives 200 entries in which each class occurs twice. K99 is
    // repeated right next to itself and K0 at the far end, so repeats must be found at any
    // distance.
    doubled.insert(doubled.end(), members.rbegin(), members.rend());
    TermId x = store.make(TermKind::DisjointClasses, doubled);
    EXPECT_EQ(store.arguments(x).size(), 100u);
    EXPECT_EQ(store.arguments(x)[0], members[0]);
    // Looking the set up backwards must find the existing term, which shows that the comparison
    // ignores order for a set of this size too.
    std::vector<TermId> reversed(members.rbegin(), members.rend());
    EXPECT_EQ(store.make(TermKind::DisjointClasses, reversed), x);
}

TEST(TermStore, AnnotationsDistinguishAxioms) {
    TermStore store;
    TermId a = store.entity(TermKind::Class, iri("A"));
    TermId b = store.entity(TermKind::Class, iri("B"));
    TermId label = store.entity(TermKind::AnnotationProperty, iri("label"));
    TermId text = store.literal("x", iri("string"), "");
    TermId annotation = store.make(TermKind::Annotation, std::vector<TermId>{label, text});
    TermId plain = store.make(TermKind::SubClassOf, std::vector<TermId>{a, b});
    // The last argument says how many ids at the end of the list are annotations, here 1, and the
    // 0 before it is the cardinality. The three ids are therefore split into two arguments and one
    // annotation.
    TermId annotated = store.make(TermKind::SubClassOf, std::vector<TermId>{a, b, annotation}, 0, 1);
    EXPECT_NE(plain, annotated);
    EXPECT_EQ(store.arguments(annotated).size(), 2u);
    ASSERT_EQ(store.annotations(annotated).size(), 1u);
    EXPECT_EQ(store.annotations(annotated)[0], annotation);
}

// The compared literals share their text and differ in one other part at a time, the datatype or
// the language, so a match that ignored either part would be noticed.
TEST(TermStore, LiteralsCompareByAllParts) {
    TermStore store;
    TermId plain = store.literal("1", iri("integer"));
    EXPECT_EQ(store.literal("1", iri("integer")), plain);
    EXPECT_NE(store.literal("1", iri("string")), plain);
    EXPECT_NE(store.literal("1", iri("langString"), "en"), store.literal("1", iri("langString"), "fr"));
    LiteralView v = store.literalOf(store.literal("chat", iri("langString"), "fr"));
    EXPECT_EQ(v.lexicalForm, "chat");
    EXPECT_EQ(v.language, "fr");
    EXPECT_EQ(v.datatype, iri("langString"));
}

// Structures recorded as pending and built in one batch are the structures `make` builds: found
// when they exist, repeats inside a set merged once their operands are known, parents built
// after their children however deep the nesting.
TEST(TermStore, PendingStructuresResolveAsMadeOnes) {
    TermStore store;
    TermId a = store.entity(TermKind::Class, iri("A"));
    TermId b = store.entity(TermKind::Class, iri("B"));
    TermId p = store.entity(TermKind::ObjectProperty, iri("p"));
    // Made before anything is pending, so that resolving the equal pending structure has to find
    // this term and not build a second one.
    const TermId existing = store.make(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, a});

    TermId some = store.makePending(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, a});
    TermId all1 = store.makePending(TermKind::ObjectAllValuesFrom, std::vector<TermId>{p, b});
    TermId all2 = store.makePending(TermKind::ObjectAllValuesFrom, std::vector<TermId>{p, b});
    // A pending id is handed out even for a structure that the store already holds. The match with
    // the existing term is made during resolution.
    ASSERT_TRUE(TermStore::isPending(some) && TermStore::isPending(all2));
    EXPECT_EQ(store.pendingKind(all1), TermKind::ObjectAllValuesFrom);
    // Four operands that come down to three: all1 and all2 turn out to be the same term only after
    // they are resolved, so the repeat has to be removed at that point.
    TermId both = store.makePending(TermKind::ObjectIntersectionOf,
                                    std::vector<TermId>{all1, some, all2, a});
    TermId nested = both;
    for (int i = 0; i < 200; ++i)
        nested = store.makePending(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, nested});
    TermId axiom = store.makePending(TermKind::SubClassOf, std::vector<TermId>{b, nested});
    // Mixes pending ids from several depths with the finished id a. resolvePending rewrites the
    // vector in place: pending entries become final ids and a stays as it is.
    std::vector<TermId> ids{some, all1, all2, both, nested, axiom, a};
    store.resolvePending(ids);
    EXPECT_EQ(store.pendingCount(), 0u);

    EXPECT_EQ(ids[0], existing);
    EXPECT_EQ(ids[1], ids[2]);
    EXPECT_EQ(ids[1], store.make(TermKind::ObjectAllValuesFrom, std::vector<TermId>{p, b}));
    EXPECT_EQ(ids[3], store.make(TermKind::ObjectIntersectionOf,
                                 std::vector<TermId>{ids[1], existing, a}));
    EXPECT_EQ(store.operands(ids[3]).size(), 3u);
    TermId made = ids[3];
    // Rebuilds the 200 levels from the inside out with make. Reaching the same outermost id means
    // that every level below it was resolved to the matching term.
    for (int i = 0; i < 200; ++i)
        made = store.make(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, made});
    EXPECT_EQ(ids[4], made);
    EXPECT_EQ(ids[5], store.make(TermKind::SubClassOf, std::vector<TermId>{b, made}));
    EXPECT_EQ(ids[6], a);

    // Discarded structures leave nothing behind.
    const std::size_t size = store.size();
    store.makePending(TermKind::ObjectComplementOf, std::vector<TermId>{b});
    store.discardPending();
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(store.size(), size);
}

// The two built-in classes take the numbers 0 and 1, so the first entity added gets 2. Numbers are
// separate from term ids, which structures, literals and bare IRIs use up as well.
TEST(TermStore, EntitiesAreNumberedDenselyInTheOrderMade) {
    TermStore store;
    const TermId p = store.entity(TermKind::ObjectProperty, iri("p"));
    const TermId a = store.entity(TermKind::Class, iri("A"));
    // Structures, literals and bare IRIs between entities take no number.
    const TermId some = store.make(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, a});
    store.literal("x", iri("dt"));
    store.iri(iri("B"));
    // Puns the class A as an individual, this time through the pending route. It gets the next
    // number, 4, just as a direct call to entity would give.
    const TermId pending = store.makePending(TermKind::NamedIndividual, iri("A"));
    std::vector<TermId> ids{pending};
    store.resolvePending(ids);
    const TermId punned = ids[0];

    EXPECT_EQ(store.entityNumber(TermStore::kThingClass), 0u);
    EXPECT_EQ(store.entityNumber(TermStore::kNothingClass), 1u);
    EXPECT_EQ(store.entityNumber(p), 2u);
    EXPECT_EQ(store.entityNumber(a), 3u);
    EXPECT_EQ(store.entityNumber(punned), 4u);
    // Five entities: the two built-in ones, p, a and the individual A.
    EXPECT_EQ(store.entityCount(), 5u);
    // An entity made again is found with its number, whichever way it is asked for.
    EXPECT_EQ(store.entity(TermKind::Class, iri("A")), a);
    EXPECT_EQ(store.entity(TermKind::NamedIndividual, iri("A")), punned);
    // Asks for an entity that already exists through the pending route. It must resolve to p and
    // leave the count at 5.
    ids.assign(1, store.makePending(TermKind::ObjectProperty, iri("p")));
    store.resolvePending(ids);
    EXPECT_EQ(ids[0], p);
    EXPECT_EQ(store.make(TermKind::ObjectSomeValuesFrom, std::vector<TermId>{p, a}), some);
    EXPECT_EQ(store.entityCount(), 5u);
}
