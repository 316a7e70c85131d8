#include "interop/DocumentLoading.h"
#include "interop/InferredHierarchy.h"
#include "interop/ReasonerSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace dozuv;

namespace {

/// The hierarchy of `session`'s ontology written both ways, whole and an item at a time.
struct BothWays {
    std::string wholeOfn, streamedOfn, wholeJson, streamedJson;
};

BothWays bothWays(ReasonerSession& session, const nlohmann::ordered_json& leading) {
    KBWrapper& kb = session.reasoner().kb();
    kb.classify();
    BothWays out;
    const InferredHierarchy hierarchy = inferredHierarchyOf(kb);
    out.wholeOfn = functionalSyntaxOf(hierarchy);
    nlohmann::ordered_json json = leading;
    json.update(jsonOf(hierarchy));
    out.wholeJson = json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::ostringstream ofn;
    writeFunctionalSyntax(kb, ofn);
    out.streamedOfn = std::move(ofn).str();
    std::ostringstream streamedJson;
    writeJson(kb, leading, streamedJson);
    out.streamedJson = std::move(streamedJson).str();
    return out;
}

} // namespace

// Byte order of the written lines is not the order of (class, superclass) pairs when an IRI
// is a prefix of another and goes on with a character below '>' ("A1", "A-b"), nor the order
// of groups of equivalents: Functional Syntax follows the lines, JSON the pairs and groups.
TEST(InferredHierarchyWriter, SortsAsTheWholeDocumentDoes) {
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
    // Leading members of any shape, text that is not UTF-8 included, come first as they are.
    const nlohmann::ordered_json leading = {{"file", "bad\xff name.ofn"},
                                            {"source", {{"lines", {1, 2}}, {"empty", {}}}}};
    const BothWays both = bothWays(session, leading);
    EXPECT_EQ(both.streamedOfn, both.wholeOfn);
    EXPECT_EQ(both.streamedJson, both.wholeJson);
    const std::string whole = both.wholeOfn;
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
        const BothWays both = bothWays(session, {{"file", path.string()}});
        EXPECT_TRUE(both.streamedOfn == both.wholeOfn) << file;
        EXPECT_TRUE(both.streamedJson == both.wholeJson) << file;
    }
}

// No classes, no leading members: every list is empty and the object opens on the hierarchy.
TEST(InferredHierarchyWriter, AnEmptyHierarchyIsWrittenAsTheWholeDocument) {
    std::shared_ptr<OWLOntologyManager> manager = OWLOntologyManager::create();
    ReasonerSession session(loadOntologyText(*manager, "Ontology()\n", "empty.ofn", false));
    const BothWays both = bothWays(session, nlohmann::ordered_json::object());
    EXPECT_EQ(both.streamedOfn, "Ontology(\n)\n");
    EXPECT_EQ(both.streamedOfn, both.wholeOfn);
    EXPECT_EQ(both.streamedJson, both.wholeJson);
}
