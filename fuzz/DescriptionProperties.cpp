/*
 * Turns a byte string into a few description logic descriptions and checks laws that
 * normalisation, subsumption, abduction, contraction and covering must obey on them. Each
 * description is first checked alone in two normal forms. Then the first acts as resource and the
 * second as request of a pair, with the first and any extras as candidates for covering. The first
 * broken law ends the run and comes back as text holding the descriptions involved; no value means
 * the checks passed. One knowledge base is built on first use and shared by later calls.
 */
#include "DescriptionProperties.h"

#include "FuzzInput.h"

#include "model/description/Item.h"
#include "model/description/SemanticDescription.h"
#include "model/knowledgebase/KBWrapper.h"
#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/matchmaking/Contraction.h"
#include "ontology/OWLOntologyManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace dozuv::fuzz {
namespace {

// Top-level descriptions have depth 0 and universal fillers go down to depth 3. With at most 6
// entries per description that bounds one description to 6 + 36 + 216 + 1296 = 1554 entries, so
// raising either limit makes the largest inputs much slower.
constexpr int kMaxDepth = 3;
constexpr unsigned kMaxListLength = 6;
// Added to the fixed resource and request, this gives between two and five descriptions per input.
constexpr unsigned kMaxExtraResources = 3;

// A few named classes, owl:Thing, owl:Nothing and an IRI without a local name; a few roles.
// Small pools make the descriptions of one input meet often.
const std::vector<OWLIRI>& conceptPool() {
    // Built on the first call, so it does not depend on the initialisation order of statics in
    // other source files. The names A to E must stay in step with the TBox text in Knowledge, or
    // its axioms no longer touch the generated descriptions.
    static const std::vector<OWLIRI> pool = {
        OWLIRI::create("http://example.org/f#A"),
        OWLIRI::create("http://example.org/f#B"),
        OWLIRI::create("http://example.org/f#C"),
        OWLIRI::create("http://example.org/f#D"),
        OWLIRI::create("http://example.org/f#E"),
        AtomicConcept::thing().name(),
        AtomicConcept::nothing().name(),
        OWLIRI::create("http://example.org/f/"),
    };
    return pool;
}

const std::vector<OWLIRI>& rolePool() {
    static const std::vector<OWLIRI> pool = {
        OWLIRI::create("http://example.org/f#P"),
        OWLIRI::create("http://example.org/f#Q"),
        OWLIRI::create("urn:r"),
    };
    return pool;
}

// Small numbers, where the clashes are, and the extremes of the unsigned range.
std::uint64_t cardinality(FuzzInput& in) {
    constexpr std::array<std::uint64_t, 4> kLarge = {
        std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max() - 1,
        std::uint64_t{1} << 63, std::uint64_t{1} << 53};
    // Bytes below 240 give 0 to 5, for example 239 gives 5; the remaining 16 pick a large value,
    // for example 241 % 4 = 1 gives the maximum minus one.
    std::uint8_t b = in.byte();
    return b < 240 ? b % 6 : kLarge[b % kLarge.size()];
}

SemanticDescription description(FuzzInput& in, int depth) {
    SemanticDescription d;
    unsigned length = in.choice(kMaxListLength + 1);
    for (unsigned i = 0; i < length; ++i) {
        // At the depth limit the choice is among four kinds, so the default branch with its
        // recursion cannot be reached and generation ends.
        switch (in.choice(depth < kMaxDepth ? 5 : 4)) {
        case 0:
            d.atomicConcepts.emplace_back(conceptPool()[in.choice(conceptPool().size())]);
            break;
        case 1:
            d.negatedConcepts.emplace_back(conceptPool()[in.choice(conceptPool().size())]);
            break;
        case 2: {
            // The role is drawn in its own statement because C++ does not fix the order in which
            // the arguments of one call are evaluated; drawing both inside emplace_back could make
            // one input mean different descriptions under different compilers.
            OWLIRI role = rolePool()[in.choice(rolePool().size())];
            d.greaterThanRoles.emplace_back(role, cardinality(in));
            break;
        }
        case 3: {
            OWLIRI role = rolePool()[in.choice(rolePool().size())];
            d.lessThanRoles.emplace_back(role, cardinality(in));
            break;
        }
        default: {
            OWLIRI role = rolePool()[in.choice(rolePool().size())];
            d.universalRoles.emplace_back(role, description(in, depth + 1));
            break;
        }
        }
    }
    return d;
}

// A small TBox over the same names, so that contraction's concept sweep and unfolding have
// definitions to look at. Built once: the knowledge base only fills caches afterwards.
struct Knowledge {
    // Members are built in this order and destroyed in reverse, so the knowledge base goes before
    // the ontology it was made from.
    std::shared_ptr<OWLOntologyManager> manager = OWLOntologyManager::create();
    std::shared_ptr<OWLOntology> ontology;
    std::unique_ptr<KBWrapper> kb;

    Knowledge() {
        // The axioms are chosen to interact: C brings at least 2 P, while E limits the P of its Q
        // fillers to 1. A description with both E and "all Q are C" therefore asks those fillers
        // for at least 2 and at most 1 P.
        LoadResult loaded = manager->loadOntologyFromText(
            "Prefix(:=<http://example.org/f#>)\n"
            "Ontology(<http://example.org/f>\n"
            "SubClassOf(:B :A)\n"
            "EquivalentClasses(:C ObjectIntersectionOf(:A ObjectMinCardinality(2 :P)))\n"
            "DisjointClasses(:D :E)\n"
            "SubClassOf(:E ObjectAllValuesFrom(:Q ObjectIntersectionOf(:A ObjectMaxCardinality(1 "
            ":P))))\n"
            ")\n",
            "fuzz-tbox.ofn");
        ontology = loaded.ontology;
        kb = std::make_unique<KBWrapper>(*ontology);
    }
};

KBWrapper& knowledgeBase() {
    static Knowledge knowledge;
    return *knowledge.kb;
}

// Thing offers nothing, so abducing d from it has to assume the whole of d; the penalty thus
// measures how much d asks for.
double weight(const SemanticDescription& d) { return SemanticDescription::thing().abduce(d).penalty; }

template <class List> bool hasId(const List& list, IriId id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.iriId() == id; });
}

// What a normal form guarantees, checked recursively; the fault found, or empty.
std::string normalFormFault(const SemanticDescription& d) {
    // Nothing has to stand alone. Returning here also means that the checks below only see
    // descriptions other than Nothing.
    if (d.isNothing())
        return d.count() == 1 ? "" : "Nothing with other entries: " + d.description();
    for (const AtomicConcept& a : d.atomicConcepts) {
        if (a.iriId() == AtomicConcept::nothing().iriId() ||
            a.iriId() == AtomicConcept::thing().iriId())
            return "Thing or Nothing among the atomic concepts: " + d.description();
        if (hasId(d.negatedConcepts, a.iriId()))
            return "a concept both atomic and negated: " + d.description();
    }
    // Going through the pool is enough to find duplicates, since both the generator and the TBox
    // use only these roles.
    for (OWLIRI role : rolePool()) {
        IriId id = role.id();
        auto on = [&](const auto& list) {
            return std::count_if(list.begin(), list.end(),
                                 [&](const auto& e) { return e.iriId() == id; });
        };
        if (on(d.greaterThanRoles) > 1 || on(d.lessThanRoles) > 1 || on(d.universalRoles) > 1)
            return "two restrictions of one kind on a role: " + d.description();
        for (const GreaterThanRole& least : d.greaterThanRoles)
            for (const LessThanRole& most : d.lessThanRoles)
                if (least.iriId() == most.iriId() && most.cardinality() < least.cardinality())
                    return "clashing number restrictions: " + d.description();
    }
    for (const UniversalRole& all : d.universalRoles) {
        // This must come before the recursive call, which accepts a lone Nothing as a proper
        // normal form.
        if (all.filler().isNothing()) return "a universal restriction to Nothing: " + d.description();
        if (std::string fault = normalFormFault(all.filler()); !fault.empty()) return fault;
    }
    return "";
}

// Every part of `request` at the top level that no resource offers stays in `uncovered`.
std::string unofferedPartCovered(const SemanticDescription& request,
                                 const std::vector<ItemPtr>& resources,
                                 const SemanticDescription& uncovered) {
    // Offers are judged on the resource's own entries, without the TBox: a resource with B does
    // not count as offering A, although B is a subclass of A.
    auto anyResource = [&](auto offers) {
        return std::any_of(resources.begin(), resources.end(),
                           [&](const ItemPtr& r) { return offers(r->semanticDescription()); });
    };
    for (const AtomicConcept& a : request.atomicConcepts)
        if (!anyResource([&](const SemanticDescription& r) { return hasId(r.atomicConcepts, a.iriId()); }) &&
            !hasId(uncovered.atomicConcepts, a.iriId()))
            return a.description();
    for (const AtomicConcept& a : request.negatedConcepts)
        if (!anyResource([&](const SemanticDescription& r) { return hasId(r.negatedConcepts, a.iriId()); }) &&
            !hasId(uncovered.negatedConcepts, a.iriId()))
            return "\u00AC" + a.description();
    for (const GreaterThanRole& least : request.greaterThanRoles) {
        // A larger minimum also offers a smaller one: at least 5 P offers at least 3 P, but at
        // least 2 P does not. In the latter case the very restriction, number included, must still
        // be in the uncovered part.
        auto offers = [&](const SemanticDescription& r) {
            return std::any_of(r.greaterThanRoles.begin(), r.greaterThanRoles.end(),
                               [&](const GreaterThanRole& g) {
                                   return g.iriId() == least.iriId() &&
                                          g.cardinality() >= least.cardinality();
                               });
        };
        if (!anyResource(offers) && std::find(uncovered.greaterThanRoles.begin(),
                                              uncovered.greaterThanRoles.end(),
                                              least) == uncovered.greaterThanRoles.end())
            return least.description();
    }
    for (const LessThanRole& most : request.lessThanRoles) {
        // The direction is reversed here: a resource with at most 1 P offers a requested at most 3
        // P.
        auto offers = [&](const SemanticDescription& r) {
            return std::any_of(r.lessThanRoles.begin(), r.lessThanRoles.end(),
                               [&](const LessThanRole& l) {
                                   return l.iriId() == most.iriId() &&
                                          l.cardinality() <= most.cardinality();
                               });
        };
        if (!anyResource(offers) &&
            std::find(uncovered.lessThanRoles.begin(), uncovered.lessThanRoles.end(), most) ==
                uncovered.lessThanRoles.end())
            return most.description();
    }
    return "";
}

std::optional<std::string> checkPair(const SemanticDescription& resource,
                                     const SemanticDescription& request,
                                     const std::vector<ItemPtr>& candidates, KBWrapper& kb) {
    const std::string pair = " (resource " + resource.description() + ", request " +
                             request.description() + ")";

    // Contraction: what the request keeps no longer conflicts with the resource. A request that
    // is Nothing is left out: compatibility with Nothing holds only for Nothing, and contraction
    // has no part of Nothing to give up.
    Contraction contraction = resource.contract(request, kb);
    (void)contraction.giveUp.description();
    if (!request.isNothing() && !resource.isCompatible(contraction.keep))
        return "what contraction keeps (" + contraction.keep.description() +
               ") is not compatible with the resource" + pair;
    // Written as a negated comparison so that NaN fails too; a plain "less than zero" test would
    // let it through.
    if (!(contraction.penalty >= 0.0))
        return "negative contraction penalty" + pair;
    if (contraction.penalty > 0.0 && contraction.giveUp.isThing())
        return "contraction penalty without anything given up" + pair;
    // Contraction must leave an already compatible request alone: nothing given up, the same text
    // kept and a penalty of exactly zero.
    if (resource.isCompatible(request) &&
        (!contraction.giveUp.isThing() ||
         contraction.keep.description() != request.description() || contraction.penalty != 0.0))
        return "contraction gave something up from a compatible request" + pair;

    Abduction abduction = resource.abduce(request);
    // An empty hypothesis must cost nothing. The converse is not demanded, so a hypothesis other
    // than Thing may have penalty zero.
    if (!(abduction.penalty >= 0.0) ||
        (abduction.hypotesis.isThing() && abduction.penalty != 0.0))
        return "abduction penalty " + std::to_string(abduction.penalty) + " for hypothesis " +
               abduction.hypotesis.description() + pair;

    // Covering.
    Composition composition = request.cover(candidates);
    const std::vector<ItemPtr>& chosen = composition.coverResources;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        std::ostringstream text;
        // Only exercises the output operator; the resulting text is not examined.
        text << *chosen[i];
        // Starting at i + 1 visits each pair once and never compares a resource with itself.
        for (std::size_t j = i + 1; j < chosen.size(); ++j) {
            if (*chosen[i] == *chosen[j]) return "covering chose a resource twice" + pair;
            if (!chosen[i]->semanticDescription().isCompatible(chosen[j]->semanticDescription()))
                return "covering chose incompatible resources" + pair;
        }
    }
    const std::string uncovered = composition.uncoveredRequest.description();
    if (chosen.empty() && uncovered != request.description())
        return "covering changed the request without choosing a resource" + pair;
    // Choosing resources is justified only if the remainder weighs strictly less than the request;
    // equal weight counts as a fault.
    if (!chosen.empty() && !(weight(composition.uncoveredRequest) < weight(request)))
        return "covering chose resources without covering anything" + pair;
    if (std::string part = unofferedPartCovered(request, candidates, composition.uncoveredRequest);
        !part.empty())
        return "covering covered " + part + ", which no resource offers" + pair;
    return std::nullopt;
}

} // namespace

std::optional<std::string> checkDescriptionProperties(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    KBWrapper& kb = knowledgeBase();
    std::vector<SemanticDescription> told;
    // Order matters: index 0 becomes the resource and index 1 the request, both here and in the
    // normal vector below.
    told.push_back(description(in, 0));
    told.push_back(description(in, 0));
    for (unsigned extra = in.choice(kMaxExtraResources + 1); extra > 0; --extra)
        told.push_back(description(in, 0));

    std::vector<SemanticDescription> normal;
    for (const SemanticDescription& d : told) {
        // Text forms of anything, normal or not.
        (void)d.description();
        (void)d.subtract(told.front()).description();

        // The plain normal form and the one made with the knowledge base must meet the same laws.
        for (const SemanticDescription& n : {d.normalized(), kb.normalized(d)}) {
            if (std::string fault = normalFormFault(n); !fault.empty())
                return "normal form of " + d.description() + ": " + fault;
            // Normalising must be idempotent. The second pass is the plain one for both forms, so
            // a form made with the knowledge base must be stable under it as well.
            if (n.normalized().description() != n.description())
                return "normalising " + n.description() + " again changed it";
            if (!n.isSubsumedBy(n)) return n.description() + " is not subsumed by itself";
            Abduction self = n.abduce(n);
            if (!self.hypotesis.isThing() || self.penalty != 0.0)
                return "abduction of " + n.description() + " against itself gave " +
                       self.hypotesis.description() + " at " + std::to_string(self.penalty);
        }
        normal.push_back(d.normalized());
    }

    std::vector<ItemPtr> candidates;
    for (std::size_t i = 0; i < normal.size(); ++i)
        if (i != 1)
            candidates.push_back(
                Item::create(OWLIRI::create("http://example.org/f#r" + std::to_string(i)), normal[i]));
    if (auto fault = checkPair(normal[0], normal[1], candidates, kb)) return fault;
    // The second round takes resource and request normalised with the knowledge base, while the
    // candidates stay in plain normal form.
    return checkPair(kb.normalized(told[0]), kb.normalized(told[1]), candidates, kb);
}

} // namespace dozuv::fuzz
