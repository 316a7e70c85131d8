#include "model/classification/Taxonomy.h"

#include "model/ids/WellKnownIds.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dozuv;

namespace {

IriId cls(const char* local) {
    return OWLIRI::create(std::string("http://example.org/tax#") + local).id();
}

std::vector<IriId> sortedIds(const std::optional<Node::NodeSet>& set) {
    std::vector<IriId> out;
    if (set) out = set->keys();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(Taxonomy, FreshTaxonomyLinksTopToBottom) {
    Taxonomy t;
    EXPECT_EQ(t.nodes().size(), 2u);
    EXPECT_EQ(t.node(thing), &t.top());
    EXPECT_EQ(t.node(nothing), &t.bottom());
    EXPECT_EQ(sortedIds(t.top().successors()), std::vector<IriId>{nothing});
    EXPECT_EQ(sortedIds(t.bottom().predecessors()), std::vector<IriId>{thing});
    EXPECT_TRUE(t.top().hasNothingSuccessor());
    EXPECT_FALSE(t.top().predecessors());
    EXPECT_FALSE(t.bottom().successors());
    EXPECT_FALSE(t.top().equivalents());
    EXPECT_FALSE(t.bottom().equivalents());
    EXPECT_TRUE(isSuccessor(t.bottom(), thing));
    EXPECT_FALSE(isSuccessor(t.top(), nothing));
}

TEST(Taxonomy, TopAndBottomTurnNeighboursIntoEquivalents) {
    Taxonomy t;
    Node& a = t.createNode(cls("A"));
    t.top().addPredecessor(a);
    EXPECT_FALSE(t.top().predecessors());
    EXPECT_TRUE(t.top().equivalents()->contains(cls("A")));
    t.bottom().addSuccessor(a);
    EXPECT_FALSE(t.bottom().successors());
    EXPECT_TRUE(t.bottom().equivalents()->contains(cls("A")));
    a.addEquivalent(cls("A"));
    EXPECT_FALSE(a.equivalents());
}

TEST(Taxonomy, MarkEquivalent) {
    Taxonomy t;
    Node& n = t.createNode(cls("N"));
    EXPECT_EQ(&t.markEquivalent(n, cls("N")), &n);
    EXPECT_FALSE(n.equivalents());

    // A class without a node joins the node; no edge changes.
    EXPECT_EQ(&t.markEquivalent(n, cls("B")), &n);
    EXPECT_TRUE(n.equivalents()->contains(cls("B")));
    EXPECT_EQ(t.node(cls("B")), &n);
    EXPECT_FALSE(n.predecessors());

    // Merging into bottom: predecessors move over, successors become equivalents.
    Node& m = t.createNode(cls("M"));
    Node& below = t.createNode(cls("Below"));
    m.addLink({&t.top()}, {&below});
    Node& survivor = t.markEquivalent(m, nothing);
    EXPECT_EQ(&survivor, &t.bottom());
    EXPECT_EQ(t.node(cls("M")), &t.bottom());
    EXPECT_TRUE(t.bottom().equivalents()->contains(cls("M")));
    EXPECT_TRUE(t.bottom().equivalents()->contains(cls("Below")));
    EXPECT_TRUE(t.bottom().predecessors()->contains(thing));
    EXPECT_FALSE(t.top().successors()->contains(cls("M")));
}

TEST(Taxonomy, InsertingBetweenDropsTheDirectEdge) {
    Taxonomy t;
    Node& a = t.createNode(cls("A"));
    a.addLink({&t.top()}, {&t.bottom()});
    EXPECT_FALSE(t.top().hasNothingSuccessor());
    EXPECT_TRUE(a.hasNothingSuccessor());
    Node& x = t.createNode(cls("X"));
    x.addLink({&a}, {&t.bottom()});
    EXPECT_FALSE(a.hasNothingSuccessor());
    EXPECT_TRUE(x.hasNothingSuccessor());
    EXPECT_EQ(sortedIds(a.successors()), std::vector<IriId>{cls("X")});
    EXPECT_EQ(sortedIds(x.successors()), std::vector<IriId>{nothing});
    EXPECT_FALSE(t.bottom().predecessors()->contains(cls("A")));
    EXPECT_FALSE(t.top().successors()->contains(nothing));
    EXPECT_TRUE(isSuccessor(x, thing));
    EXPECT_TRUE(isSuccessor(t.bottom(), cls("A")));
}

TEST(Taxonomy, NodeText) {
    Taxonomy t;
    Node& a = t.createNode(cls("A"));
    a.addEquivalent(cls("B"));
    a.addEquivalent(thing);
    EXPECT_EQ(a.description(), "http://www.w3.org/2002/07/owl#Thing = http://example.org/tax#A = "
                               "http://example.org/tax#B");
    Node& z = t.createNode(cls("Z"));
    z.addEquivalent(cls("Y"));
    EXPECT_EQ(z.description(), "http://example.org/tax#Y = http://example.org/tax#Z");
    EXPECT_EQ(t.bottom().description(), "http://www.w3.org/2002/07/owl#Nothing");
}

TEST(Taxonomy, ValuesForKeys) {
    Taxonomy t;
    EXPECT_FALSE(valuesFor(t.nodes(), {}).has_value());
    EXPECT_FALSE(valuesFor(t.nodes(), {cls("Missing")}).has_value());
    auto both = valuesFor(t.nodes(), {nothing, thing, nothing});
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(*both, (std::vector<Node*>{&t.bottom(), &t.top(), &t.bottom()}));
}

// Multiple inheritance makes the number of paths exponential; the walks must stay linear.
TEST(Taxonomy, WalksVisitEachNodeOnce) {
    Taxonomy t;
    std::vector<Node*> layer{&t.top()};
    for (int level = 0; level < 60; ++level) {
        std::vector<Node*> next;
        for (int k = 0; k < 2; ++k) {
            Node& n =
                t.createNode(cls(("L" + std::to_string(level) + "_" + std::to_string(k)).c_str()));
            n.addLink(layer);
            next.push_back(&n);
        }
        layer = next;
    }
    EXPECT_FALSE(isSuccessor(*layer[0], cls("Unrelated")));
    IdOrderedSet above;
    insertAllPredecessors(*layer[0], above);
    EXPECT_EQ(above.size(), 119u); // two per level above the last, and owl:Thing
}

// Merging a node met through one of its equivalents brings all of its classes along, and every
// one of them then leads to the surviving node.
TEST(Taxonomy, MergingKeepsEveryClassOfTheMergedNode) {
    Taxonomy t;
    Node& p = t.createNode(cls("P"));
    Node& q = t.createNode(cls("Q"));
    t.markEquivalent(q, cls("C")); // Q now stands for C too
    Node& survivor = t.markEquivalent(p, cls("C"));
    EXPECT_EQ(&survivor, &p);
    for (const char* name : {"P", "Q", "C"})
        EXPECT_EQ(t.node(cls(name)), &p) << name;
    EXPECT_TRUE(p.equivalents()->contains(cls("Q")));
    EXPECT_TRUE(p.equivalents()->contains(cls("C")));
}

// The searches rely on edges being recorded on both nodes, and on catching up with the
// successors a wide node gained since they last looked.
TEST(Taxonomy, EdgeSymmetryAndTheLogOfAddedSuccessors) {
    Taxonomy t;
    EXPECT_TRUE(t.edgesAreSymmetric());
    Node& a = t.createNode(cls("A"));
    a.addLink({&t.top()}, {&t.bottom()});
    EXPECT_TRUE(t.edgesAreSymmetric());
    EXPECT_EQ(a.index(), 2u);

    std::vector<Node*> children;
    for (std::size_t i = 0; i + 1 < Node::kLoggedFrom; ++i) {
        children.push_back(&t.createNode(cls(("K" + std::to_string(i)).c_str())));
        children.back()->addLink({&a});
    }
    EXPECT_TRUE(a.successorsAdded().empty()); // bottom and the K's: not wide yet
    Node& last = t.createNode(cls("Last"));
    last.addLink({&a});
    ASSERT_EQ(a.successorsAdded().size(), Node::kLoggedFrom + 1); // bottom, the K's, Last
    EXPECT_EQ(a.successorsAdded().front(), &t.bottom());
    EXPECT_EQ(a.successorsAdded().back(), &last);
    a.removeSuccessor(last.name());
    a.addSuccessor(last); // removed and added again: logged again
    EXPECT_EQ(a.successorsAdded().size(), Node::kLoggedFrom + 2);

    // A node linked below bottom becomes an equivalent of bottom while listing it as a
    // predecessor: an edge recorded on one side only.
    Node& u = t.createNode(cls("U"));
    u.addLink({&t.bottom()});
    EXPECT_FALSE(t.edgesAreSymmetric());
}
