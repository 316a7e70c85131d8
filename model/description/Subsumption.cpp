#include "model/description/SemanticDescription.h"

#include "model/description/FillerMemo.h"
#include "model/description/ListOperations.h"

#include <algorithm>

namespace dozuv {
namespace {

using AnswerMemo = FillerMemo<bool>;

// A test between the fillers of two universal restrictions, decided once per pair of fillers.
template <class Test>
bool fillerTest(const UniversalRole& a, const UniversalRole& b, AnswerMemo& memo, Test test) {
    return memo.get(a.sharedFiller(), &b.sharedFiller(),
                    [&] { return test(a.filler(), b.filler(), memo); });
}

bool subsumed(const SemanticDescription& c, const SemanticDescription& d, AnswerMemo& memo) {
    if (c.isNothing()) return true;
    if (!containsAll(c.atomicConcepts, d.atomicConcepts)) return false;
    if (!containsAll(c.negatedConcepts, d.negatedConcepts)) return false;

    for (const GreaterThanRole& wanted : d.greaterThanRoles) {
        bool met = std::any_of(c.greaterThanRoles.begin(), c.greaterThanRoles.end(),
                               [&wanted](const GreaterThanRole& r) {
                                   return r.iriId() == wanted.iriId() &&
                                          r.cardinality() >= wanted.cardinality();
                               });
        if (!met) return false;
    }
    for (const LessThanRole& wanted : d.lessThanRoles) {
        bool met = std::any_of(
            c.lessThanRoles.begin(), c.lessThanRoles.end(), [&wanted](const LessThanRole& r) {
                return r.iriId() == wanted.iriId() && r.cardinality() <= wanted.cardinality();
            });
        if (!met) return false;
    }
    for (const UniversalRole& wanted : d.universalRoles) {
        bool met = std::any_of(
            c.universalRoles.begin(), c.universalRoles.end(), [&](const UniversalRole& r) {
                return r.iriId() == wanted.iriId() && fillerTest(r, wanted, memo, subsumed);
            });
        if (!met) return false;
    }
    return true;
}

// True when `list` has an at-least restriction on `role` that demands some successor.
bool demandsSuccessor(const std::vector<GreaterThanRole>& list, IriId role) {
    return std::any_of(list.begin(), list.end(), [role](const GreaterThanRole& r) {
        return r.iriId() == role && r.cardinality() != 0;
    });
}

bool compatible(const SemanticDescription& s, const SemanticDescription& r, AnswerMemo& memo) {
    if (r.isNothing()) return s.isNothing();
    if (containsAny(r.atomicConcepts, s.negatedConcepts)) return false;
    if (containsAny(r.negatedConcepts, s.atomicConcepts)) return false;

    for (const GreaterThanRole& atLeast : r.greaterThanRoles)
        for (const LessThanRole& atMost : s.lessThanRoles)
            if (atMost.iriId() == atLeast.iriId() && atMost.cardinality() < atLeast.cardinality())
                return false;
    for (const LessThanRole& atMost : r.lessThanRoles)
        for (const GreaterThanRole& atLeast : s.greaterThanRoles)
            if (atLeast.iriId() == atMost.iriId() && atMost.cardinality() < atLeast.cardinality())
                return false;

    // Two universal restrictions on a role clash only when some successor on it must exist.
    for (const UniversalRole& wanted : r.universalRoles) {
        IriId role = wanted.iriId();
        if (!demandsSuccessor(s.greaterThanRoles, role) &&
            !demandsSuccessor(r.greaterThanRoles, role))
            continue;
        for (const UniversalRole& offered : s.universalRoles)
            if (offered.iriId() == role && !fillerTest(offered, wanted, memo, compatible))
                return false;
    }
    return true;
}

} // namespace

bool SemanticDescription::isSubsumedBy(const SemanticDescription& other) const {
    AnswerMemo memo;
    return subsumed(*this, other, memo);
}

bool SemanticDescription::isCompatible(const SemanticDescription& request) const {
    AnswerMemo memo;
    return compatible(*this, request, memo);
}

} // namespace dozuv
