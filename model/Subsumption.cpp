/*
 * Decides by structure alone whether one description is at least as specific as another, and
 * whether two descriptions can hold together. Each public method creates a fresh memo and hands it
 * to a recursive helper. The helpers compare the lists of the two descriptions and go into the
 * fillers of universal restrictions through `fillerTest`, which carries the same memo down to
 * every depth.
 */
#include "model/SemanticDescription.h"

#include "model/FillerPairMemo.h"
#include "model/ListOperations.h"

#include <algorithm>

namespace dozuv {
namespace {

bool subsumed(const SemanticDescription& c, const SemanticDescription& d, FillerPairMemo& memo);
bool compatible(const SemanticDescription& s, const SemanticDescription& r, FillerPairMemo& memo);

// A test between two fillers, decided once per pair.
template <class Test>
bool fillerTest(const SemanticDescription& a, const SemanticDescription& b, FillerPairMemo& memo,
                Test test) {
    // The memo key is the ordered pair of addresses and does not say which test was run. One memo
    // must therefore serve only one kind of test, the argument order must stay fixed, and the
    // fillers must stay alive and in place while it is used.
    if (std::optional<bool> known = memo.find(&a, &b)) return *known;
    bool answer = test(a, b, memo);
    memo.store(&a, &b, answer);
    return answer;
}

} // namespace

bool SemanticDescription::isSubsumedBy(const SemanticDescription& other) const {
    FillerPairMemo memo;
    return subsumed(*this, other, memo);
}

bool SemanticDescription::isCompatible(const SemanticDescription& request) const {
    FillerPairMemo memo;
    return compatible(*this, request, memo);
}

namespace {

// Each part of `d` must be met by a single part of `c`, so an empty `d` subsumes everything.
// Restrictions of `c` on the same role are not combined here: (∀ R.A) and (∀ R.B) listed
// separately do not meet (∀ R.(A ⊓ B)). Normalisation merges them into one filler first.
bool subsumed(const SemanticDescription& c, const SemanticDescription& d, FillerPairMemo& memo) {
    const auto& atomicConcepts = c.atomicConcepts;
    const auto& negatedConcepts = c.negatedConcepts;
    const auto& greaterThanRoles = c.greaterThanRoles;
    const auto& lessThanRoles = c.lessThanRoles;
    const auto& universalRoles = c.universalRoles;
    const SemanticDescription& other = d;
    // The empty concept is below every description, yet its lists would fail the containment tests
    // that follow.
    if (c.isNothing()) return true;
    if (!containsAll(atomicConcepts, other.atomicConcepts)) return false;
    if (!containsAll(negatedConcepts, other.negatedConcepts)) return false;

    for (const GreaterThanRole& wanted : other.greaterThanRoles) {
        bool met = std::any_of(
            greaterThanRoles.begin(), greaterThanRoles.end(), [&wanted](const GreaterThanRole& r) {
                // The tighter bound implies the looser one: (≥ 3 R) meets (≥ 2 R), and for at-most
                // numbers (≤ 2 R) meets (≤ 3 R).
                return r.iriId() == wanted.iriId() && r.cardinality() >= wanted.cardinality();
            });
        if (!met) return false;
    }
    for (const LessThanRole& wanted : other.lessThanRoles) {
        bool met = std::any_of(
            lessThanRoles.begin(), lessThanRoles.end(), [&wanted](const LessThanRole& r) {
                return r.iriId() == wanted.iriId() && r.cardinality() <= wanted.cardinality();
            });
        if (!met) return false;
    }
    for (const UniversalRole& wanted : other.universalRoles) {
        bool met = std::any_of(
            universalRoles.begin(), universalRoles.end(), [&](const UniversalRole& r) {
                return r.iriId() == wanted.iriId() &&
                       fillerTest(r.filler(), wanted.filler(), memo, subsumed);
            });
        if (!met) return false;
    }
    return true;
}

// True when `list` has an at-least restriction on `role` that demands some successor.
bool demandsSuccessor(const std::vector<GreaterThanRole>& list, IriId role) {
    return std::any_of(list.begin(), list.end(), [role](const GreaterThanRole& r) {
        // (≥ 0 R) is true without any successor, so it demands none.
        return r.iriId() == role && r.cardinality() != 0;
    });
}

bool compatible(const SemanticDescription& s, const SemanticDescription& request, FillerPairMemo& memo) {
    const auto& atomicConcepts = s.atomicConcepts;
    const auto& negatedConcepts = s.negatedConcepts;
    const auto& greaterThanRoles = s.greaterThanRoles;
    const auto& lessThanRoles = s.lessThanRoles;
    const auto& universalRoles = s.universalRoles;
    // Decided up front, because the clash tests below compare individual restrictions and would
    // not notice an unsatisfiable request.
    if (request.isNothing()) return s.isNothing();
    if (containsAny(request.atomicConcepts, negatedConcepts)) return false;
    if (containsAny(request.negatedConcepts, atomicConcepts)) return false;

    // Only a gap is a clash: (≥ 3 R) against (≤ 2 R) fails, while (≥ 2 R) against (≤ 2 R) is met
    // by exactly two successors. The next loop checks the same with the sides swapped.
    for (const GreaterThanRole& atLeast : request.greaterThanRoles)
        for (const LessThanRole& atMost : lessThanRoles)
            if (atMost.iriId() == atLeast.iriId() && atMost.cardinality() < atLeast.cardinality())
                return false;
    for (const LessThanRole& atMost : request.lessThanRoles)
        for (const GreaterThanRole& atLeast : greaterThanRoles)
            if (atLeast.iriId() == atMost.iriId() && atMost.cardinality() < atLeast.cardinality())
                return false;

    // Two universal restrictions on a role clash only when some successor on it must exist.
    for (const UniversalRole& wanted : request.universalRoles) {
        IriId role = wanted.iriId();
        // The demand may come from either side. (∀ R.A) and (∀ R.¬A) hold together as long as
        // there is no R-successor, but adding (≥ 1 R) to one of them makes the fillers clash.
        if (!demandsSuccessor(greaterThanRoles, role) &&
            !demandsSuccessor(request.greaterThanRoles, role))
            continue;
        for (const UniversalRole& offered : universalRoles)
            if (offered.iriId() == role &&
                !fillerTest(offered.filler(), wanted.filler(), memo, compatible))
                return false;
    }
    return true;
}

} // namespace
} // namespace dozuv
