/*
 * Each test builds a small knowledge base from functional-syntax axioms, logs it to the in-memory
 * logger and compares the printed class tree as text. A class sits one tab deeper than its
 * superclass, with owl:Thing at no indent. No test asks for classification, because printing
 * brings it about.
 */
#include "KBFixture.h"

#include "model/logging/InMemoryLogger.h"

using namespace dozuv;
using namespace dozuv::testing;

namespace {

std::string report(KBWrapper& kb) {
    InMemoryLogger& logger = Logger::inMemory();
    // The logger is reached by reference and outlives this call, so it is emptied before and
    // after: the text returned belongs to this knowledge base alone.
    logger.clear();
    logger.log(kb);
    std::string out = logger.output().value_or("");
    logger.clear();
    return out;
}

const std::string kThing = "http://www.w3.org/2002/07/owl#Thing";
std::string t(const char* local) { return std::string(kFixtureNamespace) + local; }

} // namespace

TEST(TaxonomyReport, EmptyKnowledgeBasePrintsTopOnly) {
    KBWrapper kb(*ontologyWith(""));
    EXPECT_EQ(report(kb), kThing + "\n");
}

TEST(TaxonomyReport, ClassesUnderEachSuperclassSortedWithEquivalents) {
    KBWrapper kb(*ontologyWith("SubClassOf(:D :B) SubClassOf(:D :C) SubClassOf(:E :D)\n"
                               "EquivalentClasses(:C :A)"));
    // D has two superclasses, so its subtree appears under both. C has no line of its own: it
    // shares the one of A, which sorts before B.
    EXPECT_EQ(report(kb), kThing + "\n" +
                              "\t" + t("A") + " = " + t("C") + "\n" +
                              "\t\t" + t("D") + "\n" +
                              "\t\t\t" + t("E") + "\n" +
                              "\t" + t("B") + "\n" +
                              "\t\t" + t("D") + "\n" +
                              "\t\t\t" + t("E") + "\n");
    EXPECT_TRUE(kb.state().isClassified);
}

TEST(TaxonomyReport, PrintingClassifiesEvenAnInconsistentKnowledgeBase) {
    KBWrapper kb(*ontologyWith("SubClassOf(:U owl:Nothing) Declaration(Class(:A))"));
    // U is subsumed by owl:Nothing and gets no line in the tree.
    EXPECT_EQ(report(kb), kThing + "\n\t" + t("A") + "\n");
    EXPECT_EQ(kb.state().isConsistent, true);
}

TEST(TaxonomyReport, DeepHierarchies) {
    std::string axioms;
    constexpr int kDepth = 5000; // the output grows with the square of the depth
    for (int i = 0; i < kDepth; ++i)
        axioms += "SubClassOf(:C" + std::to_string(i + 1) + " :C" + std::to_string(i) + ")\n";
    KBWrapper kb(*ontologyWith(axioms));
    std::string out = report(kb);
    // One line for owl:Thing and one for each of C0 to C5000: 5002 in all. Ck is indented by k + 1
    // tabs, so C5000 has 5001.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), kDepth + 2);
    EXPECT_NE(out.find(std::string(kDepth + 1, '\t') + t("C5000") + "\n"), std::string::npos);
}
