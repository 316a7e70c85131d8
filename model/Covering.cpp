/*
 * Greedily picks resources that together satisfy as much of a request as possible, and supplies
 * the part-by-part tests and differences on descriptions. The cover loop narrows the pool with
 * compatibility checks and `covers`, ranks what remains by `hypothesisWeight`, and lets `abduce`
 * replace the open request with what the chosen resource leaves unmet. The next round then works
 * on that smaller request. `subtract` stands apart from the loop and computes what one description
 * states beyond another.
 */
#include "model/Abduction.h"
#include "model/Composition.h"
#include "model/IdLookup.h"
#include "model/ListOperations.h"
#include "model/Weight.h"

namespace dozuv {
namespace {

// A candidate still in the pool, with how many of the chosen resources it has been checked
// against: compatibility with a chosen resource never changes, so each pair is tested once.
struct Candidate {
    const ItemPtr* item;
    std::size_t checkedAgainst = 0;
    bool compatible = true;
};

} // namespace

// Each round moves at most one candidate from the pool to the result, so the loop ends after at
// most one round per resource. With no resources the first round finds nothing and the whole
// request comes back as uncovered. Choices are never undone, so the result need not be the
// smallest possible cover.
Composition SemanticDescription::cover(const std::vector<ItemPtr>& resources) const {
    Composition result;
    SemanticDescription open = *this;
    // The weight a pick must get strictly below. With 5 open, a candidate leaving 5 is useless and
    // one leaving 3 sets the next bar at 3.
    double threshold = weight(open);

    std::vector<Candidate> pool;
    pool.reserve(resources.size());
    for (const ItemPtr& item : resources)
        pool.push_back(Candidate{&item});

    // No candidate can leave less than nothing open.
    while (threshold > 0.0) {
        std::size_t best = pool.size();
        double bestWeight = threshold;
        for (std::size_t position = 0; position < pool.size(); ++position) {
            Candidate& candidate = pool[position];
            const SemanticDescription& offered = (*candidate.item)->semanticDescription();
            // Catches up only on resources chosen since this candidate was last looked at: with
            // two chosen and checkedAgainst at 1, only the second is tested. Once a test fails,
            // the flag stays false and the candidate is passed over in every later round.
            for (; candidate.compatible && candidate.checkedAgainst < result.coverResources.size();
                 ++candidate.checkedAgainst) {
                const ItemPtr& chosen = result.coverResources[candidate.checkedAgainst];
                candidate.compatible = chosen->semanticDescription().isCompatible(offered);
            }
            // `covers` stops at the first match, so a candidate that helps with nothing is dropped
            // before the full weighing.
            if (!candidate.compatible || !offered.covers(open)) continue;
            double left = hypothesisWeight(offered, open);
            // Strictly less, so among equal candidates the earliest in `resources` wins; the erase
            // below keeps that order.
            if (left < bestWeight) {
                best = position;
                bestWeight = left;
            }
        }
        if (best == pool.size()) break;

        // This refers to the element in `resources`, not to the pool slot, so erasing the slot
        // leaves it valid.
        const ItemPtr& chosen = *pool[best].item;
        open = chosen->semanticDescription().abduce(open).hypotesis;
        result.coverResources.push_back(chosen);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best));
        threshold = bestWeight;
    }
    result.uncoveredRequest = std::move(open);
    return result;
}

// One satisfied part is enough, unlike subsumption, which needs all of them. An offered (≥ 3 P)
// covers a wanted (≥ 2 P), and an offered (≤ 2 P) covers a wanted (≤ 3 P). Universal restrictions
// count only if their fillers cover each other in the same sense, and an empty request is never
// covered.
bool SemanticDescription::covers(const SemanticDescription& request) const {
    if (containsAny(request.atomicConcepts, atomicConcepts)) return true;
    if (containsAny(request.negatedConcepts, negatedConcepts)) return true;
    for (const GreaterThanRole& wanted : request.greaterThanRoles)
        for (const GreaterThanRole& offered : greaterThanRoles)
            if (offered.iriId() == wanted.iriId() && offered.cardinality() >= wanted.cardinality())
                return true;
    for (const LessThanRole& wanted : request.lessThanRoles)
        for (const LessThanRole& offered : lessThanRoles)
            if (offered.iriId() == wanted.iriId() && offered.cardinality() <= wanted.cardinality())
                return true;
    for (const UniversalRole& wanted : request.universalRoles)
        for (const UniversalRole& offered : universalRoles)
            if (offered.iriId() == wanted.iriId() && offered.filler().covers(wanted.filler()))
                return true;
    return false;
}

SemanticDescription SemanticDescription::subtract(const SemanticDescription& other) const {
    SemanticDescription result;
    for (const AtomicConcept& c : atomicConcepts)
        if (!holdsId(other.atomicConcepts, c.iriId())) result.atomicConcepts.push_back(c);
    for (const AtomicConcept& c : negatedConcepts)
        if (!holdsId(other.negatedConcepts, c.iriId())) result.negatedConcepts.push_back(c);

    for (const GreaterThanRole& mine : greaterThanRoles) {
        if (!holdsId(other.greaterThanRoles, mine.iriId())) {
            result.greaterThanRoles.push_back(mine);
            continue;
        }
        // (≥ n P) without (≥ m P), m > n: at least n but fewer than m successors.
        for (const GreaterThanRole& theirs : other.greaterThanRoles) {
            // An equal or smaller number in `other` leaves nothing of this restriction. For (≥ 2
            // P) without (≥ 5 P), the result gets (≥ 2 P) and (≤ 4 P).
            if (theirs.iriId() != mine.iriId() || theirs.cardinality() <= mine.cardinality())
                continue;
            result.greaterThanRoles.push_back(mine);
            // The other number is strictly larger than ours, so with a non-negative count of ours
            // the subtraction cannot go below zero.
            result.lessThanRoles.emplace_back(mine.name(), theirs.cardinality() - 1);
        }
    }
    for (const LessThanRole& mine : lessThanRoles) {
        if (!holdsId(other.lessThanRoles, mine.iriId())) {
            result.lessThanRoles.push_back(mine);
            continue;
        }
        // (≤ n P) without (≤ m P), m < n: more than m but at most n successors.
        for (const LessThanRole& theirs : other.lessThanRoles) {
            if (theirs.iriId() != mine.iriId() || theirs.cardinality() >= mine.cardinality())
                continue;
            // For (≤ 5 P) without (≤ 2 P), this adds (≥ 3 P) and the next line keeps (≤ 5 P).
            result.greaterThanRoles.emplace_back(mine.name(), theirs.cardinality() + 1);
            result.lessThanRoles.push_back(mine);
        }
    }

    for (const UniversalRole& mine : universalRoles) {
        if (!holdsId(other.universalRoles, mine.iriId())) {
            result.universalRoles.push_back(mine);
            continue;
        }
        for (const UniversalRole& theirs : other.universalRoles) {
            if (theirs.iriId() != mine.iriId()) continue;
            SemanticDescription rest = mine.filler().subtract(theirs.filler());
            // A filler with nothing left would give (∀ P.⊤), which restricts nothing, so it is
            // dropped. (∀ P.(A ⊓ B)) without (∀ P.A) leaves (∀ P.B).
            if (!rest.isThing()) result.universalRoles.emplace_back(mine.name(), std::move(rest));
        }
    }
    return result;
}

} // namespace dozuv
