#include "model/SemanticDescription.h"

#include "model/ListOperations.h"

#include <algorithm>

namespace dozuv {

bool SemanticDescription::isSubsumedBy(const SemanticDescription& other) const {
    if (isNothing()) return true;
    if (!containsAll(atomicConcepts, other.atomicConcepts)) return false;
    if (!containsAll(negatedConcepts, other.negatedConcepts)) return false;

    for (const GreaterThanRole& wanted : other.greaterThanRoles) {
        bool met = std::any_of(
            greaterThanRoles.begin(), greaterThanRoles.end(), [&wanted](const GreaterThanRole& r) {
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
            universalRoles.begin(), universalRoles.end(), [&wanted](const UniversalRole& r) {
                return r.iriId() == wanted.iriId() && r.filler().isSubsumedBy(wanted.filler());
            });
        if (!met) return false;
    }
    return true;
}

namespace {

// True when `list` has an at-least restriction on `role` that demands some successor.
bool demandsSuccessor(const std::vector<GreaterThanRole>& list, IriId role) {
    return std::any_of(list.begin(), list.end(), [role](const GreaterThanRole& r) {
        return r.iriId() == role && r.cardinality() != 0;
    });
}

} // namespace

bool SemanticDescription::isCompatible(const SemanticDescription& request) const {
    if (request.isNothing()) return isNothing();
    if (containsAny(request.atomicConcepts, negatedConcepts)) return false;
    if (containsAny(request.negatedConcepts, atomicConcepts)) return false;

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
        if (!demandsSuccessor(greaterThanRoles, role) &&
            !demandsSuccessor(request.greaterThanRoles, role))
            continue;
        for (const UniversalRole& offered : universalRoles)
            if (offered.iriId() == role && !offered.filler().isCompatible(wanted.filler()))
                return false;
    }
    return true;
}

} // namespace dozuv
