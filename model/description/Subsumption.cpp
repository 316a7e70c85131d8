#include "model/description/SemanticDescription.h"

#include "model/description/FillerMemo.h"
#include "model/description/ListOperations.h"

#include <algorithm>

namespace dozuv {
namespace {

using AnswerMemo = FillerMemo<bool>;

// Whether `list` holds every element of `from`. Unfolding appends a class's definition after
// what is there already, so the concepts of a subsumer's normal form mostly stand in the same
// relative order in the subsumee's: each search resumes after the previous match and wraps
// around, which finds an ordered run in one pass instead of one pass per element.
template <class T> bool holdsAll(const std::vector<T>& list, const std::vector<T>& from) {
    if (list.size() < from.size()) return false;
    const auto begin = list.begin();
    const auto end = list.end();
    auto at = begin;
    for (const T& x : from) {
        auto found = std::find(at, end, x);
        if (found == end) {
            found = std::find(begin, at, x);
            if (found == at) return false;
        }
        at = found + 1;
    }
    return true;
}

// A test between the fillers of two universal restrictions, decided once per pair of fillers.
// Two fillers without universal restrictions of their own are tested directly: the test reads
// only their flat lists, and such pairs, the most numerous, would fill the memo.
template <class Test>
bool fillerTest(const UniversalRole& a, const UniversalRole& b, AnswerMemo& memo, Test test) {
    if (a.filler().universalRoles.empty() && b.filler().universalRoles.empty())
        return test(a.filler(), b.filler(), memo);
    return memo.get(a.sharedFiller(), &b.sharedFiller(),
                    [&] { return test(a.filler(), b.filler(), memo); });
}

bool subsumed(const SemanticDescription& c, const SemanticDescription& d, AnswerMemo& memo) {
    if (c.isNothing()) return true;
    if (!holdsAll(c.atomicConcepts, d.atomicConcepts)) return false;
    if (!holdsAll(c.negatedConcepts, d.negatedConcepts)) return false;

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
                // A description subsumes itself: fillers shared by both sides need no test.
                return r.iriId() == wanted.iriId() &&
                       (&r.filler() == &wanted.filler() || fillerTest(r, wanted, memo, subsumed));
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
