// Every ontology of the shared corpus: the reasoner is built, answers the matchmaking services
// for pairs of the ontology's own individuals, and classifies to the same taxonomy twice, with
// the taxonomy's invariants holding.

#include "model/reasoner/DozuvIdavovid.h"
#include "model/ids/WellKnownIds.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace dozuv;

namespace {

// File names are relative to DOZUV_CORPUS_DIR, and a file that is absent there is skipped. Each
// name also becomes a test name with its punctuation replaced, so entries must stay distinct after
// that: "a-b.owl" and "a_b.owl" would collide.
const char* const kCorpus[] = {
    "CommonCoreOntologiesMerged.ttl", "camera.owl", "dmkb.owl.xml",
    "family-benchmark_rich_background.owl", "fbdv.ofn", "food.owl", "go.owl.xml.xz", "koala.owl",
    "opengalen-no-propchains.owl.xml", "ordo.owl", "owl2primer-family.ofn", "owl2primer-family.owl",
    "owl2primer-family.owx", "owl2primer-family.ttl", "people+pets.owl", "pizza.owl",
    "roberts-family-full-D.owl.xml", "univ-bench.owl", "university0-0.owl", "wine.owl",
};

// One line per class: its node's members and the members of its direct neighbours, sorted.
std::string canonicalTaxonomy(const KBWrapper& kb) {
    // Sorting the node's own name in with its equivalents hides which member the node is named
    // after, so two runs that differ only in that choice compare equal.
    auto members = [](const Node& n) {
        std::vector<std::string> out{std::string(OWLIRI::fromId(n.name()).string())};
        if (n.equivalents()) n.equivalents()->forEach([&](IriId e) { out.emplace_back(OWLIRI::fromId(e).string()); });
        std::sort(out.begin(), out.end());
        std::string joined;
        for (const std::string& m : out) joined += m + " ";
        return joined;
    };
    // The brackets keep node boundaries visible: [A B ][C ] and [A ][B C ] hold the same classes
    // but are different taxonomies.
    auto neighbours = [&](const std::optional<Node::NodeSet>& set) {
        std::vector<std::string> out;
        if (set) set->forEach([&](IriId, Node* n) { out.push_back(members(*n)); });
        std::sort(out.begin(), out.end());
        std::string joined;
        for (const std::string& m : out) joined += "[" + m + "]";
        return joined;
    };
    std::vector<std::string> lines;
    for (IriId c : kb.ontology().keys()) {
        // A class without a node is printed as "?" so that the text can still be built and
        // compared.
        const Node* n = kb.taxonomy().node(c);
        lines.push_back(std::string(OWLIRI::fromId(c).string()) + " in [" + (n ? members(*n) : "?") + "] up " +
                        (n ? neighbours(n->predecessors()) : "") + " down " + (n ? neighbours(n->successors()) : ""));
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Walks down from the top node and counts where each class name turns up, then checks every class
// of the ontology against those counts.
void expectInvariants(const KBWrapper& kb, const std::string& file) {
    const Taxonomy& t = kb.taxonomy();
    EXPECT_FALSE(t.top().predecessors() && !t.top().predecessors()->empty()) << file;
    EXPECT_FALSE(t.bottom().successors() && !t.bottom().successors()->empty()) << file;
    // Walk the nodes reachable from the top; every class stands in exactly one of them.
    std::set<const Node*> seen{&t.top()};
    // An explicit stack keeps deep hierarchies off the call stack. Nodes enter the seen set when
    // pushed, so one with several parents is still counted once; otherwise its classes would look
    // as if they were placed repeatedly.
    std::vector<const Node*> stack{&t.top()};
    std::map<IriId, int> placed;
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++placed[n->name()];
        if (n->equivalents()) n->equivalents()->forEach([&](IriId e) { ++placed[e]; });
        for (const auto* set : {&n->predecessors(), &n->successors()}) {
            if (!*set) continue;
            // Neighbour sets are keyed by node name, so looking up the node's own name detects a
            // self-link.
            EXPECT_FALSE((*set)->contains(n->name())) << file << ": a node is its own neighbour";
        }
        if (n->successors())
            n->successors()->forEach([&](IriId, Node* s) {
                if (seen.insert(s).second) stack.push_back(s);
            });
    }
    for (IriId c : kb.ontology().keys()) {
        // Indexing the map creates a zero for a class the walk did not meet, so an unreachable
        // class fails with 0 and one listed in two nodes fails with 2.
        EXPECT_EQ(placed[c], 1) << file << ": " << OWLIRI::fromId(c).string();
        const Node* n = t.node(c);
        // A fatal failure leaves only this helper; the calling test carries on.
        ASSERT_NE(n, nullptr) << file;
        EXPECT_TRUE(seen.count(n)) << file << ": " << OWLIRI::fromId(c).string() << " is not below the top";
    }
}

class CorpusReasoner : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(CorpusReasoner, MatchesAndClassifiesReproducibly) {
    std::filesystem::path path = std::filesystem::path(DOZUV_CORPUS_DIR) / GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not in the corpus";
    auto manager = OWLOntologyManager::create();
    LoadResult loaded = manager->loadOntologyFromDocument(path);
    ASSERT_TRUE(loaded) << loaded.error->toString();

    DozuvIdavovid reasoner(loaded.ontology);
    // The same ontology is loaded as request and as resource, so each individual can play both
    // roles and the two counts must agree.
    reasoner.loadRequest(*loaded.ontology);
    std::vector<IriId> individuals = reasoner.resourceIndividuals().keys();
    EXPECT_EQ(individuals.size(), reasoner.requestIndividuals().size());
    // At most six individuals per side bounds the work at 36 pairs, however large the ontology is.
    const std::size_t sample = std::min<std::size_t>(individuals.size(), 6);
    for (std::size_t i = 0; i < sample; ++i) {
        OWLIRI resource = OWLIRI::fromId(individuals[i]);
        for (std::size_t j = 0; j < sample; ++j) {
            // Requests are taken from the end of the list. With 10 individuals, resources are 0 to
            // 5 and requests 9 down to 4, so 4 and 5 also meet themselves; from 12 individuals on,
            // the two samples no longer overlap.
            OWLIRI request = OWLIRI::fromId(individuals[individuals.size() - 1 - j]);
            EXPECT_TRUE(reasoner.compatibility(resource, request).has_value());
            EXPECT_TRUE(reasoner.subsumption(resource, request).has_value());
            std::optional<Abduction> abduction = reasoner.abduction(resource, request);
            // Fatal, because the optional is dereferenced on the next line.
            ASSERT_TRUE(abduction.has_value());
            EXPECT_GE(abduction->penalty, 0.0);
            std::optional<Contraction> contraction = reasoner.contraction(resource, request);
            ASSERT_TRUE(contraction.has_value());
            EXPECT_GE(contraction->penalty, 0.0);
            // A resource always satisfies itself.
            if (resource == request) {
                EXPECT_EQ(reasoner.subsumption(resource, request), true);
            }
        }
        EXPECT_TRUE(reasoner.composition(OWLIRI::fromId(individuals[i])).has_value());
    }

    // This knowledge base has already served the matchmaking calls, so it is checked for the
    // invariants but not compared with the fresh runs below.
    reasoner.kb().classify();
    expectInvariants(reasoner.kb(), GetParam());

    // Two runs from a fresh knowledge base give the same taxonomy. (What a knowledge base has
    // unfolded before may change later unfoldings, so both start fresh.)
    KBWrapper first(*loaded.ontology);
    first.classify();
    expectInvariants(first, GetParam());
    KBWrapper second(*loaded.ontology);
    second.classify();
    // Comparing line by line makes a mismatch point at one class instead of printing two whole
    // taxonomies. The cut at 400 characters keeps the message short and also limits what is
    // compared.
    std::istringstream a(canonicalTaxonomy(first)), b(canonicalTaxonomy(second));
    std::string lineA, lineB;
    while (std::getline(a, lineA)) {
        ASSERT_TRUE(std::getline(b, lineB)) << GetParam();
        ASSERT_EQ(lineA.substr(0, 400), lineB.substr(0, 400)) << GetParam();
    }
    // The loop ends with the first text, so this catches extra lines in the second.
    EXPECT_FALSE(std::getline(b, lineB)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReasoner, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             // Punctuation is not accepted in parameterised test names, so
                             // "food.owl" becomes "food_owl". The cast is needed because isalnum
                             // is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
