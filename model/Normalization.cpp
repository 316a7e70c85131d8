#include "model/SemanticDescription.h"

#include "model/IdLookup.h"
#include "model/WellKnownIds.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace dozuv {
namespace {

// The fillers of all universal restrictions on one role, conjoined. A role met once keeps a
// pointer to its filler and copies nothing; a second restriction on the role starts the merge.
struct GatheredFiller {
    OWLIRI role;
    std::vector<const SemanticDescription*> parts; // the fillers conjoined, in list order
    std::optional<SemanticDescription> merged;

    const SemanticDescription& filler() const { return merged ? *merged : *parts.front(); }

    void conjoin(const SemanticDescription& more) {
        // Conjoining a filler with itself adds nothing to the normal form (its concepts and
        // number restrictions are there already, its universal restrictions merge with
        // themselves), so a filler reached twice is taken once.
        if (std::find(parts.begin(), parts.end(), &more) != parts.end()) return;
        if (!merged) merged.emplace(*parts.front());
        merged->addAll(more);
        parts.push_back(&more);
    }
};

struct PartsHash {
    std::size_t operator()(const std::vector<const SemanticDescription*>& parts) const noexcept {
        std::size_t h = parts.size();
        for (const SemanticDescription* p : parts)
            h = h * 0x9E3779B97F4A7C15ULL + std::hash<const SemanticDescription*>{}(p);
        return h;
    }
};

// Fillers are shared between restrictions: unfolding a class copies the restrictions of its
// definitions, not their fillers, so one filler may be reached along very many paths of a
// description (in real ontologies, billions of paths over a few thousand fillers). The normal
// form of a role's filler depends only on the fillers conjoined for it, so within one
// normalisation each such combination is normalised once and its result shared.
using NormalizedFillers = std::unordered_map<std::vector<const SemanticDescription*>,
                                             std::shared_ptr<const SemanticDescription>, PartsHash>;

SemanticDescription normalizedWith(const SemanticDescription& d, NormalizedFillers& memo);

} // namespace

SemanticDescription SemanticDescription::normalized() const {
    NormalizedFillers memo;
    return normalizedWith(*this, memo);
}

namespace {

SemanticDescription normalizedWith(const SemanticDescription& d, NormalizedFillers& memo) {
    const auto& atomicConcepts = d.atomicConcepts;
    const auto& negatedConcepts = d.negatedConcepts;
    const auto& greaterThanRoles = d.greaterThanRoles;
    const auto& lessThanRoles = d.lessThanRoles;
    const auto& universalRoles = d.universalRoles;
    auto nothing = [] { return SemanticDescription::nothing(); };
    // Atomic concepts: owl:Nothing, or a concept that is also negated, is a clash.
    for (const AtomicConcept& c : atomicConcepts) {
        if (c.iriId() == dozuv::nothing) return nothing();
        if (holdsId(negatedConcepts, c.iriId())) return nothing();
    }

    SemanticDescription result;
    result.atomicConcepts.reserve(atomicConcepts.size());
    for (const AtomicConcept& c : atomicConcepts)
        if (c.iriId() != dozuv::thing) result.atomicConcepts.push_back(c);
    result.negatedConcepts = negatedConcepts;

    result.greaterThanRoles.reserve(greaterThanRoles.size());
    result.lessThanRoles.reserve(lessThanRoles.size() + universalRoles.size());
    // The per-role maps are the result lists themselves: descriptions are short, so a scan of
    // contiguous memory beats hashing, and each role keeps the place of its first occurrence.
    // Number restrictions: the largest at-least and the smallest at-most number survive per
    // role; among equal numbers the first in list order stays.
    for (const GreaterThanRole& r : greaterThanRoles) {
        GreaterThanRole* kept = findId(result.greaterThanRoles, r.iriId());
        if (kept == nullptr)
            result.greaterThanRoles.push_back(r);
        else if (kept->cardinality() < r.cardinality())
            *kept = r;
    }
    for (const LessThanRole& r : lessThanRoles) {
        LessThanRole* kept = findId(result.lessThanRoles, r.iriId());
        if (kept == nullptr)
            result.lessThanRoles.push_back(r);
        else if (r.cardinality() < kept->cardinality())
            *kept = r;
    }
    // Some (≥ n R) and (≤ m R) with m < n exist exactly when the merged at-most number of a
    // role is below its merged at-least number.
    for (const GreaterThanRole& atLeast : result.greaterThanRoles) {
        const LessThanRole* atMost = findId(result.lessThanRoles, atLeast.iriId());
        if (atMost != nullptr && atMost->cardinality() < atLeast.cardinality()) return nothing();
    }

    if (universalRoles.empty()) return result;

    std::vector<GatheredFiller> gathered;
    gathered.reserve(universalRoles.size());
    for (const UniversalRole& r : universalRoles) {
        auto it = std::find_if(gathered.begin(), gathered.end(),
                               [&r](const GatheredFiller& g) { return g.role == r.name(); });
        if (it == gathered.end())
            gathered.push_back(GatheredFiller{r.name(), {&r.filler()}, std::nullopt});
        else
            it->conjoin(r.filler());
    }

    result.universalRoles.reserve(gathered.size());
    for (const GatheredFiller& g : gathered) {
        std::shared_ptr<const SemanticDescription>& filler = memo[g.parts];
        if (!filler)
            filler = std::make_shared<const SemanticDescription>(normalizedWith(g.filler(), memo));
        if (!filler->isNothing()) {
            result.universalRoles.emplace_back(g.role, filler);
            continue;
        }
        // (∀ R.⊥) allows no R-successor at all: it is (≤ 0 R).
        const GreaterThanRole* atLeast = findId(result.greaterThanRoles, g.role.id());
        if (atLeast != nullptr && atLeast->cardinality() != 0) return nothing();
        if (LessThanRole* atMost = findId(result.lessThanRoles, g.role.id()))
            *atMost = LessThanRole(g.role, 0);
        else
            result.lessThanRoles.emplace_back(g.role, 0);
    }
    return result;
}

} // namespace
} // namespace dozuv
