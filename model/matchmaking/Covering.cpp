/*
 * Covers a request greedily with resources, and provides the tests and differences between
 * descriptions that go with it. `cover` repeatedly picks the candidate that leaves the least
 * weight open, replaces the open part by what that resource lacks, and stops when nothing is open
 * or no candidate lowers the weight. `covers` asks only whether a resource meets some piece of the
 * request, while `subtract` computes what one description says beyond another. Both of these
 * recurse through universal restrictions with a memo that lasts for one outer call, so a pair of
 * shared fillers is worked out once.
 */
#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/description/FillerMemo.h"
#include "model/ids/IdLookup.h"
#include "model/description/ListOperations.h"
#include "model/matchmaking/Weight.h"

namespace dozuv {
namespace {

// A candidate still in the pool, with how many of the chosen resources it has been checked
// against: compatibility with a chosen resource never changes, so each pair is tested once.
struct Candidate {
    // Points into the caller's vector, not into the pool, so erasing pool entries leaves it valid.
    const ItemPtr* item;
    std::size_t checkedAgainst = 0;
    bool compatible = true;
};

} // namespace

// Candidates are tested against each other but not against the request;
// `DozuvIdavovid::composition` filters them for that beforehand.
Composition SemanticDescription::cover(const std::vector<ItemPtr>& resources) const {
    Composition result;
    SemanticDescription open = *this;
    double threshold = weight(open);

    std::vector<Candidate> pool;
    pool.reserve(resources.size());
    for (const ItemPtr& item : resources)
        pool.push_back(Candidate{&item});

    // No candidate can leave less than nothing open.
    while (threshold > 0.0) {
        std::size_t best = pool.size();
        // Starting from the current weight means a candidate must strictly lower it to be picked,
        // so each round makes progress and the loop ends.
        double bestWeight = threshold;
        for (std::size_t position = 0; position < pool.size(); ++position) {
            Candidate& candidate = pool[position];
            const SemanticDescription& offered = (*candidate.item)->semanticDescription();
            // Resumes where the last round stopped, so a round tests only the resource chosen
            // since then. Once a pair fails, the candidate stays out for good.
            for (; candidate.compatible && candidate.checkedAgainst < result.coverResources.size();
                 ++candidate.checkedAgainst) {
                const ItemPtr& chosen = result.coverResources[candidate.checkedAgainst];
                candidate.compatible = chosen->semanticDescription().isCompatible(offered);
            }
            // The cheap tests come first; a resource that meets no piece of the open part is not
            // weighed.
            if (!candidate.compatible || !offered.covers(open)) continue;
            double left = hypothesisWeight(offered, open);
            // The strict comparison gives ties to the earlier candidate: with 3 open and
            // candidates leaving 2, 1 and 1, the second one wins and the next round starts from 1.
            if (left < bestWeight) {
                best = position;
                bestWeight = left;
            }
        }
        if (best == pool.size()) break;

        const ItemPtr& chosen = *pool[best].item;
        // Only the winner's hypothesis is built; the others were ranked by weight alone.
        open = chosen->semanticDescription().abduce(open).hypotesis;
        result.coverResources.push_back(chosen);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best));
        // `bestWeight` is already the weight of the new open part, so it need not be counted
        // again.
        threshold = bestWeight;
    }
    result.uncoveredRequest = std::move(open);
    return result;
}

namespace {

// One met piece is enough for true. A larger at-least or a smaller at-most number also meets the
// wanted one: (≥ 5 P) meets (≥ 3 P), and (≤ 2 P) meets (≤ 4 P). A request with no pieces yields
// false.
bool coversWith(const SemanticDescription& resource, const SemanticDescription& request,
                FillerMemo<bool>& memo) {
    if (containsAny(request.atomicConcepts, resource.atomicConcepts)) return true;
    if (containsAny(request.negatedConcepts, resource.negatedConcepts)) return true;
    for (const GreaterThanRole& wanted : request.greaterThanRoles)
        for (const GreaterThanRole& offered : resource.greaterThanRoles)
            if (offered.iriId() == wanted.iriId() && offered.cardinality() >= wanted.cardinality())
                return true;
    for (const LessThanRole& wanted : request.lessThanRoles)
        for (const LessThanRole& offered : resource.lessThanRoles)
            if (offered.iriId() == wanted.iriId() && offered.cardinality() <= wanted.cardinality())
                return true;
    for (const UniversalRole& wanted : request.universalRoles)
        for (const UniversalRole& offered : resource.universalRoles) {
            if (offered.iriId() != wanted.iriId()) continue;
            if (memo.get(offered.sharedFiller(), &wanted.sharedFiller(),
                         [&] { return coversWith(offered.filler(), wanted.filler(), memo); }))
                return true;
        }
    return false;
}

using Differences = FillerMemo<std::shared_ptr<const SemanticDescription>>;

// Works piece by piece: what `y` does not mention stays whole, what `y` says at least as strongly
// disappears, and a weaker demand of `y`'s does not erase more than itself.
SemanticDescription subtractWith(const SemanticDescription& x, const SemanticDescription& y,
                                 Differences& memo) {
    SemanticDescription result;
    for (const AtomicConcept& c : x.atomicConcepts)
        if (!holdsId(y.atomicConcepts, c.iriId())) result.atomicConcepts.push_back(c);
    for (const AtomicConcept& c : x.negatedConcepts)
        if (!holdsId(y.negatedConcepts, c.iriId())) result.negatedConcepts.push_back(c);

    for (const GreaterThanRole& mine : x.greaterThanRoles) {
        if (!holdsId(y.greaterThanRoles, mine.iriId())) {
            result.greaterThanRoles.push_back(mine);
            continue;
        }
        // (≥ n P) without (≥ m P), m > n: at least n but fewer than m successors.
        for (const GreaterThanRole& theirs : y.greaterThanRoles) {
            if (theirs.iriId() != mine.iriId() || theirs.cardinality() <= mine.cardinality())
                continue;
            result.greaterThanRoles.push_back(mine);
            // For example, (≥ 2 P) without (≥ 5 P) leaves (≥ 2 P) and (≤ 4 P). The larger number
            // is above another cardinality, so taking one from it cannot go below zero.
            result.lessThanRoles.emplace_back(mine.name(), theirs.cardinality() - 1);
        }
    }
    for (const LessThanRole& mine : x.lessThanRoles) {
        if (!holdsId(y.lessThanRoles, mine.iriId())) {
            result.lessThanRoles.push_back(mine);
            continue;
        }
        // (≤ n P) without (≤ m P), m < n: more than m but at most n successors.
        for (const LessThanRole& theirs : y.lessThanRoles) {
            if (theirs.iriId() != mine.iriId() || theirs.cardinality() >= mine.cardinality())
                continue;
            // For example, (≤ 5 P) without (≤ 2 P) leaves (≥ 3 P) and (≤ 5 P).
            result.greaterThanRoles.emplace_back(mine.name(), theirs.cardinality() + 1);
            result.lessThanRoles.push_back(mine);
        }
    }

    for (const UniversalRole& mine : x.universalRoles) {
        if (!holdsId(y.universalRoles, mine.iriId())) {
            result.universalRoles.push_back(mine);
            continue;
        }
        for (const UniversalRole& theirs : y.universalRoles) {
            if (theirs.iriId() != mine.iriId()) continue;
            std::shared_ptr<const SemanticDescription> rest =
                memo.get(mine.sharedFiller(), &theirs.sharedFiller(),
                         [&]() -> std::shared_ptr<const SemanticDescription> {
                             SemanticDescription d =
                                 subtractWith(mine.filler(), theirs.filler(), memo);
                             // Null records that nothing is left of this filler, so the memo can
                             // remember that outcome too and the restriction is dropped from the
                             // result.
                             if (d.isThing()) return nullptr;
                             return std::make_shared<const SemanticDescription>(std::move(d));
                         });
            if (rest) result.universalRoles.emplace_back(mine.name(), std::move(rest));
        }
    }
    return result;
}

} // namespace

bool SemanticDescription::covers(const SemanticDescription& request) const {
    FillerMemo<bool> memo;
    return coversWith(*this, request, memo);
}

SemanticDescription SemanticDescription::subtract(const SemanticDescription& other) const {
    Differences memo;
    return subtractWith(*this, other, memo);
}

} // namespace dozuv
