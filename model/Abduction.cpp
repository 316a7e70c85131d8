/*
 * Works out which parts of a request a description does not meet, and what assuming them costs.
 * The hypothesis collects the unmet parts kind by kind. The penalty grows by 1 for each missing
 * concept or number restriction, by a fraction for a number restriction met in part, and by the
 * result of a recursive call where both sides restrict the same universal role.
 */
#include "model/Abduction.h"

#include "model/IdLookup.h"
#include "model/Weight.h"

namespace dozuv {
namespace {

// The share of an at-least restriction (≥ wanted R) that (≥ offered R) leaves open, and of an
// at-most restriction (≤ wanted R) that (≤ offered R) exceeds: the gap relative to the larger
// number. The gap is taken in unsigned arithmetic, where it is exact.
double gapShare(std::uint64_t larger, std::uint64_t smaller) {
    // Both callers pass the strictly greater number first, so the divisor is not 0. Offering ≥4
    // where ≥8 is wanted gives (8 - 4) / 8 = 0.5.
    return static_cast<double>(larger - smaller) / static_cast<double>(larger);
}

} // namespace

Abduction SemanticDescription::abduce(const SemanticDescription& request) const {
    Abduction result;
    SemanticDescription& hypothesis = result.hypotesis;

    for (const AtomicConcept& c : request.atomicConcepts)
        if (!holdsId(atomicConcepts, c.iriId())) hypothesis.atomicConcepts.push_back(c);
    for (const AtomicConcept& c : request.negatedConcepts)
        if (!holdsId(negatedConcepts, c.iriId())) hypothesis.negatedConcepts.push_back(c);
    double penalty = 0.0 + static_cast<double>(hypothesis.atomicConcepts.size() +
                                               hypothesis.negatedConcepts.size());

    for (const GreaterThanRole& wanted : request.greaterThanRoles) {
        const GreaterThanRole* offered = findId(greaterThanRoles, wanted.iriId());
        if (offered == nullptr) {
            hypothesis.greaterThanRoles.push_back(wanted);
            penalty += 1.0;
        } else if (offered->cardinality() < wanted.cardinality()) {
            // The hypothesis takes the wanted restriction whole; only the penalty reflects that
            // part of it is already offered.
            hypothesis.greaterThanRoles.push_back(wanted);
            penalty += gapShare(wanted.cardinality(), offered->cardinality());
        }
    }
    for (const LessThanRole& wanted : request.lessThanRoles) {
        const LessThanRole* offered = findId(lessThanRoles, wanted.iriId());
        if (offered == nullptr) {
            hypothesis.lessThanRoles.push_back(wanted);
            penalty += 1.0;
        } else if (offered->cardinality() > wanted.cardinality()) {
            hypothesis.lessThanRoles.push_back(wanted);
            // The offered number is the larger one here: ≤5 offered where ≤2 is wanted costs (5 -
            // 2) / 5 = 0.6.
            penalty += gapShare(offered->cardinality(), wanted.cardinality());
        }
    }

    for (const UniversalRole& wanted : request.universalRoles) {
        const UniversalRole* offered = findId(universalRoles, wanted.iriId());
        if (offered == nullptr) {
            hypothesis.universalRoles.push_back(wanted);
            penalty += weight(wanted.filler());
            continue;
        }
        Abduction inner = offered->filler().abduce(wanted.filler());
        // An empty inner hypothesis means the offered filler already meets the wanted one, so the
        // role adds neither a part nor a penalty.
        if (inner.hypotesis.isThing()) continue;
        hypothesis.universalRoles.emplace_back(wanted.name(), std::move(inner.hypotesis));
        penalty += inner.penalty;
    }

    result.penalty = penalty;
    return result;
}

} // namespace dozuv
