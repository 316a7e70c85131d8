/*
 * Checks how the class taxonomy is built and queried, using small ontologies written as axiom
 * strings. The first tests drive KBWrapper directly, and the later ones ask the same kind of
 * question through the reasoner's query methods. Results are mostly compared as sorted local
 * names, so storage order does not matter. The order of calls inside a test does matter:
 * classify() and some queries change the recorded state that later expectations read.
 */
#include "KBFixture.h"

#include "model/reasoner/DozuvIdavovid.h"
#include "model/ids/WellKnownIds.h"

#include <sstream>

using namespace dozuv;
using namespace dozuv::testing;

namespace {

// An absent set and an empty one both give an empty list. Each neighbour contributes the name of
// its node alone, so classes merged into that node do not show up here.
std::vector<std::string> neighbourNames(const std::optional<Node::NodeSet>& set) {
    std::vector<std::string> out;
    if (set)
        set->forEach(
            [&](IriId, Node* n) { out.emplace_back(localName(OWLIRI::fromId(n->name()))); });
    std::sort(out.begin(), out.end());
    return out;
}

DozuvIdavovid reasonerFor(std::string_view axioms) {
    return DozuvIdavovid(ontologyWith(axioms));
}

} // namespace

TEST(Classification, EmptyKnowledgeBase) {
    KBWrapper kb(*ontologyWith(""));
    // Running the computation itself sets both flags, even with no classes to place. The bottom
    // node then hangs directly under the top.
    EXPECT_TRUE(kb.computeTaxonomy(true));
    EXPECT_TRUE(kb.state().isClassified);
    EXPECT_EQ(kb.state().isConsistent, true);
    EXPECT_EQ(neighbourNames(kb.taxonomy().top().successors()),
              (std::vector<std::string>{"Nothing"}));
}

TEST(Classification, TrivialAnswersDoNotClassify) {
    // U is told to be below owl:Nothing, which is enough to answer false. The optional staying
    // empty shows that this answer is not recorded as a result.
    KBWrapper inconsistent(*ontologyWith("SubClassOf(:U owl:Nothing) DisjointClasses(:A :B)"));
    EXPECT_FALSE(inconsistent.isConsistent());
    EXPECT_FALSE(inconsistent.state().isConsistent.has_value());
    EXPECT_FALSE(inconsistent.state().isClassified);

    // The positive case behaves alike: neither the consistency question nor the list of
    // unsatisfiable classes triggers classification here, so the flag changes only at the explicit
    // classify().
    KBWrapper consistent(*ontologyWith("SubClassOf(:A :B)"));
    EXPECT_TRUE(consistent.isConsistent());
    EXPECT_TRUE(consistent.unsatisfiableConcepts().empty());
    EXPECT_FALSE(consistent.state().isClassified);
    consistent.classify();
    EXPECT_TRUE(consistent.state().isClassified);
}

TEST(Classification, SingleClassSitsBetweenTopAndBottom) {
    KBWrapper kb(*ontologyWith("Declaration(Class(:A))"));
    kb.classify();
    EXPECT_EQ(neighbourNames(kb.taxonomy().top().successors()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(neighbourNames(kb.taxonomy().bottom().predecessors()),
              (std::vector<std::string>{"A"}));
}

TEST(Classification, EquivalentClassesShareANode) {
    // A stated equivalence and a two-way subclass cycle must both end in one merged node.
    for (const char* axioms : {"EquivalentClasses(:A :B)", "SubClassOf(:A :B) SubClassOf(:B :A)"}) {
        KBWrapper kb(*ontologyWith(axioms));
        kb.classify();
        Node* a = kb.taxonomy().node(id("A"));
        // Fatal, because the node is dereferenced below.
        ASSERT_NE(a, nullptr) << axioms;
        EXPECT_EQ(a, kb.taxonomy().node(id("B"))) << axioms;
        // Named after the class that comes first in the classification order.
        EXPECT_EQ(a->name(), kb.classificationOrder()->front()) << axioms;
        EXPECT_EQ(neighbourNames(a->predecessors()), (std::vector<std::string>{"Thing"})) << axioms;
        EXPECT_EQ(neighbourNames(a->successors()), (std::vector<std::string>{"Nothing"})) << axioms;
    }
}

TEST(Classification, ComplexDefinitionsArePlacedBySearch) {
    // Nothing states that A and D are equivalent. A is below B and equals "some R C", so it is
    // below D, the intersection of the two; D is in turn below "some R C", which is A. They must
    // therefore share a node, with B as the single parent.
    KBWrapper kb(*ontologyWith(
        "SubClassOf(:A :B) EquivalentClasses(:A ObjectSomeValuesFrom(:R :C))\n"
        "EquivalentClasses(:D ObjectIntersectionOf(:B ObjectSomeValuesFrom(:R :C)))"));
    kb.classify();
    Node* a = kb.taxonomy().node(id("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, kb.taxonomy().node(id("D")));
    EXPECT_EQ(neighbourNames(a->predecessors()), (std::vector<std::string>{"B"}));
}

TEST(Classification, StoppingAtTheFirstUnsatisfiableClass) {
    // Not trivially consistent (negation), so consistency classifies.
    const char* axioms =
        "Declaration(Class(:Z)) SubClassOf(:U :A) SubClassOf(:U ObjectComplementOf(:A))";
    KBWrapper kb(*ontologyWith(axioms));
    // Here the negative answer is recorded, yet the taxonomy stays unfinished, and asking again
    // must give the same answer.
    EXPECT_FALSE(kb.isConsistent());
    EXPECT_EQ(kb.state().isConsistent, false);
    EXPECT_FALSE(kb.state().isClassified);
    EXPECT_FALSE(kb.isConsistent());
    // A full classification carries on past U and replaces the recorded false with true: one
    // unsatisfiable class does not make the whole knowledge base inconsistent. Moving this call up
    // would change the expectations above it.
    kb.classify();
    EXPECT_EQ(kb.state().isConsistent, true);
    EXPECT_TRUE(kb.isConsistent());
    EXPECT_EQ(names(kb.unsatisfiableConcepts()), (std::vector<std::string>{"U"}));
    EXPECT_FALSE(kb.isSatisfiable(iri("U")));
    EXPECT_TRUE(kb.isSatisfiable(iri("A")));
    // A class the ontology does not mention counts as satisfiable.
    EXPECT_TRUE(kb.isSatisfiable(iri("NoSuchClass")));
}

// Two told superclasses are trusted without looking for a clash between them, once the
// taxonomy is big enough for the told-subsumer shortcut; the direct test still finds it.
TEST(Classification, ToldSuperclassesAreTrusted) {
    // X1 to X3 take no part in the clash and only raise the class count, from three to six.
    // Removing them would turn this into the small case below.
    const char* withShortcut =
        "Declaration(Class(:X1)) Declaration(Class(:X2)) Declaration(Class(:X3))\n"
        "DisjointClasses(:B :C) SubClassOf(:A :B) SubClassOf(:A :C)";
    KBWrapper kb(*ontologyWith(withShortcut));
    EXPECT_TRUE(kb.isConsistent());
    EXPECT_TRUE(kb.unsatisfiableConcepts().empty());
    // The direct test disagrees with the empty list above on purpose, and A stays under both B and
    // C instead of joining the bottom node.
    EXPECT_FALSE(kb.isSatisfiable(iri("A")));
    EXPECT_EQ(neighbourNames(kb.taxonomy().node(id("A"))->predecessors()),
              (std::vector<std::string>{"B", "C"}));

    // The same clash without the padding classes is found during the consistency check.
    KBWrapper small(*ontologyWith("DisjointClasses(:B :C) SubClassOf(:A :B) SubClassOf(:A :C)"));
    EXPECT_FALSE(small.isConsistent());
}

TEST(Classification, RedundantToldSuperclassesAreDropped) {
    // A is told to be under both B and C, but C is itself under B, so the direct link from A to B
    // adds nothing and C remains the only parent.
    KBWrapper kb(
        *ontologyWith("Declaration(Class(:X1)) Declaration(Class(:X2)) Declaration(Class(:X3))\n"
                      "SubClassOf(:C :B) SubClassOf(:A :B) SubClassOf(:A :C)"));
    kb.classify();
    EXPECT_EQ(neighbourNames(kb.taxonomy().node(id("A"))->predecessors()),
              (std::vector<std::string>{"C"}));
    // The pair reads subclass first, superclass second, and the two directions are cached
    // separately.
    EXPECT_EQ(kb.cachedSubsumption({id("C"), id("B")}), true);
    EXPECT_EQ(kb.cachedSubsumption({id("B"), id("C")}), false);
}

TEST(ClassHierarchy, Queries) {
    DozuvIdavovid r = reasonerFor("SubClassOf(:A :B) SubClassOf(:B :C) EquivalentClasses(:E :F)");
    // With true the query returns direct neighbours only; with false it follows the hierarchy to
    // the end, including owl:Thing or owl:Nothing.
    EXPECT_EQ(sortedNames(r.superClasses(iri("A"), true)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(sortedNames(r.superClasses(iri("A"), false)),
              (std::vector<std::string>{"B", "C", "Thing"}));
    EXPECT_EQ(sortedNames(r.subClasses(iri("C"), true)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(sortedNames(r.subClasses(iri("C"), false)),
              (std::vector<std::string>{"A", "B", "Nothing"}));
    EXPECT_EQ(sortedNames(r.subClasses(iri("A"), true)), (std::vector<std::string>{"Nothing"}));
    // The class asked about is part of its own answer, whichever member of the node is used to
    // ask.
    EXPECT_EQ(sortedNames(r.equivalentClasses(iri("E"))), (std::vector<std::string>{"E", "F"}));
    EXPECT_EQ(sortedNames(r.equivalentClasses(iri("F"))), (std::vector<std::string>{"E", "F"}));
    EXPECT_TRUE(r.superClasses(OWLRDFVocabulary::OWLThing.IRI(), false).empty());
    EXPECT_EQ(sortedNames(r.subClasses(OWLRDFVocabulary::OWLThing.IRI(), false)),
              (std::vector<std::string>{"A", "B", "C", "E", "F", "Nothing"}));
    EXPECT_TRUE(r.subClasses(OWLRDFVocabulary::OWLNothing.IRI(), false).empty());
    EXPECT_EQ(sortedNames(r.equivalentClasses(OWLRDFVocabulary::OWLNothing.IRI())),
              (std::vector<std::string>{"Nothing"}));
    // An unknown class yields empty sets, not even containing itself, and is reported satisfiable.
    EXPECT_TRUE(r.subClasses(iri("Unknown"), false).empty());
    EXPECT_TRUE(r.equivalentClasses(iri("Unknown")).empty());
    EXPECT_TRUE(r.isSatisfiable(iri("Unknown")));
}

TEST(ClassHierarchy, ConsistencyBeforeAndAfterClassifying) {
    DozuvIdavovid r = reasonerFor("SubClassOf(:U owl:Nothing) Declaration(Class(:A))");
    // This must come before the first taxonomy query. The query below classifies, after which the
    // same question is answered with true.
    EXPECT_FALSE(r.isConsistent());
    EXPECT_EQ(sortedNames(r.equivalentClasses(OWLRDFVocabulary::OWLNothing.IRI())),
              (std::vector<std::string>{"Nothing", "U"}));
    EXPECT_TRUE(r.isConsistent()); // the query's run records the knowledge base as consistent
    EXPECT_EQ(names(r.unsatisfiableClasses()), (std::vector<std::string>{"U"}));
    // U was merged into the bottom node, so a direct subclass query that reaches this node lists
    // both of its members.
    EXPECT_EQ(sortedNames(r.subClasses(iri("A"), true)),
              (std::vector<std::string>{"Nothing", "U"}));

    // The unsatisfiable classes are answered without classifying, and the superclass query that
    // follows must still get its taxonomy.
    DozuvIdavovid trivial = reasonerFor("SubClassOf(:A :B)");
    EXPECT_TRUE(trivial.unsatisfiableClasses().empty());
    EXPECT_FALSE(trivial.kb().state().isClassified);
    EXPECT_EQ(sortedNames(trivial.superClasses(iri("A"), true)), (std::vector<std::string>{"B"}));
}

TEST(ClassHierarchy, DeepHierarchies) {
    // The chain runs from C0 up to C100000, so a walk that recursed once per level would go about
    // 100000 calls deep. C0 has the 100000 classes C1 to C100000 above it plus owl:Thing, which
    // gives kDepth + 1.
    constexpr int kDepth = 100000;
    std::ostringstream axioms;
    for (int i = 0; i < kDepth; ++i)
        axioms << "SubClassOf(:C" << i << " :C" << i + 1 << ")\n";
    DozuvIdavovid r = reasonerFor(axioms.str());
    EXPECT_EQ(r.superClasses(iri("C0"), false).size(), kDepth + 1u);    // with owl:Thing
    EXPECT_EQ(r.subClasses(iri("C100000"), false).size(), kDepth + 1u); // with owl:Nothing
    EXPECT_EQ(names(r.superClasses(iri("C0"), true)), (std::vector<std::string>{"C1"}));
    // The bottom node is linked to C100000 only through the whole chain, so this check has to
    // cover its full length too.
    EXPECT_TRUE(isSuccessor(r.kb().taxonomy().bottom(), id("C100000")));
}

// Classes merged into the bottom node one after another all answer as that node.
TEST(ClassHierarchy, ClassesEquivalentToNothingAnswerAlike) {
    // The two spellings put owl:Nothing last and in the middle, so the result must not depend on
    // operand order.
    for (const char* axioms : {"EquivalentClasses(:A :B owl:Nothing)", "EquivalentClasses(:B owl:Nothing :A)"}) {
        DozuvIdavovid r = reasonerFor(axioms);
        for (const char* c : {"A", "B"}) {
            EXPECT_EQ(sortedNames(r.equivalentClasses(iri(c))), (std::vector<std::string>{"A", "B", "Nothing"}))
                << axioms << " " << c;
            EXPECT_TRUE(r.subClasses(iri(c), false).empty()) << axioms << " " << c;
        }
        // Unlike equivalentClasses, this list leaves out owl:Nothing itself.
        EXPECT_EQ(sortedNames(r.unsatisfiableClasses()), (std::vector<std::string>{"A", "B"})) << axioms;
    }
}
