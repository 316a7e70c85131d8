#include "model/SemanticDescription.h"

#include "model/IdLookup.h"
#include "model/WellKnownIds.h"

#include <algorithm>
#include <optional>

namespace dozuv {
namespace {

// The fillers of all universal restrictions on one role, conjoined. A role met once keeps a
// pointer to its filler and copies nothing; a second restriction on the role starts the merge.
struct GatheredFiller {
    OWLIRI role;
    const SemanticDescription* first;
    std::optional<SemanticDescription> merged;

    const SemanticDescription& filler() const { return merged ? *merged : *first; }

    void conjoin(const SemanticDescription& more) {
        if (!merged) merged.emplace(*first);
        merged->addAll(more);
    }
};

} // namespace

SemanticDescription SemanticDescription::normalized() const {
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
            gathered.push_back(GatheredFiller{r.name(), &r.filler(), std::nullopt});
        else
            it->conjoin(r.filler());
    }

    result.universalRoles.reserve(gathered.size());
    for (const GatheredFiller& g : gathered) {
        SemanticDescription filler = g.filler().normalized();
        if (!filler.isNothing()) {
            result.universalRoles.emplace_back(g.role, std::move(filler));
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

} // namespace dozuv
