#include "interop/DocumentLoading.h"
#include "interop/InferredHierarchy.h"
#include "interop/ReasonerSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace dozuv;

namespace {

/// The hierarchy of `session`'s ontology written both ways: whole, and an axiom at a time.
std::pair<std::string, std::string> bothWays(ReasonerSession& session) {
    KBWrapper& kb = session.reasoner().kb();
    kb.classify();
    std::ostringstream streamed;
    writeFunctionalSyntax(kb, streamed);
    return {functionalSyntaxOf(inferredHierarchyOf(kb)), std::move(streamed).str()};
}

} // namespace

// Byte order of the written lines is not the order of (class, superclass) pairs when an IRI
// is a prefix of another and goes on with a character below '>' ("A1", "A#x", "A-b"), nor
// the order of groups of equivalents: the streamed document must follow the lines.
TEST(InferredHierarchyWriter, SortsByTheWrittenLineNotByTheClasses) {
    const std::string text = "Prefix(:=<http://example.org/t#>)\n"
                             "Ontology(<http://example.org/t>\n"
                             "SubClassOf(:A :B) SubClassOf(:A1 :B) SubClassOf(:A-b :B)\n"
                             "SubClassOf(:A :C) SubClassOf(:A1 :C1) SubClassOf(:A :C-c)\n"
                             "EquivalentClasses(:E :E1 :F) EquivalentClasses(:E-e :G)\n"
                             "EquivalentClasses(:D :D1) EquivalentClasses(:D-d :D1x)\n"
                             "SubClassOf(:U owl:Nothing) SubClassOf(:U1 owl:Nothing)\n"
                             ")\n";
    std::shared_ptr<OWLOntologyManager> manager = OWLOntologyManager::create();
    ReasonerSession session(loadOntologyText(*manager, text, "prefixes.ofn", false));
    const auto [whole, streamed] = bothWays(session);
    EXPECT_EQ(streamed, whole);
    const std::string t = "<http://example.org/t#";
    EXPECT_NE(whole.find("SubClassOf(" + t + "A-b> " + t + "B>)\nSubClassOf(" + t + "A1> " + t +
                         "B>)\nSubClassOf(" + t + "A1> " + t + "C1>)\nSubClassOf(" + t + "A> " + t +
                         "B>)\n"),
              std::string::npos)
        << whole;
}

TEST(InferredHierarchyWriter, CorpusOntologiesAreWrittenAsTheWholeDocument) {
    for (const char* file : {"opengalen-no-propchains.owl.xml", "pizza.owl", "dmkb.owl.xml",
                             "CommonCoreOntologiesMerged.ttl", "people+pets.owl", "wine.owl"}) {
        const std::filesystem::path path = std::filesystem::path(DOZUV_CORPUS_DIR) / file;
        if (!std::filesystem::exists(path)) continue;
        std::shared_ptr<OWLOntologyManager> manager = OWLOntologyManager::create();
        ReasonerSession session(loadOntologyFile(*manager, path.string(), true));
        const auto [whole, streamed] = bothWays(session);
        EXPECT_TRUE(streamed == whole) << file;
    }
}
