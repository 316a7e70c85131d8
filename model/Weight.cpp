/*
 * Measures descriptions by counting their parts, and measures how much of a request a resource
 * leaves unmet. Both functions descend into universal fillers, and the second falls back on the
 * first when the resource says nothing about a role.
 */
#include "model/Weight.h"

#include "model/IdLookup.h"

namespace dozuv {

double weight(const SemanticDescription& description) {
    double total =
        static_cast<double>(description.atomicConcepts.size() + description.negatedConcepts.size() +
                            description.greaterThanRoles.size() + description.lessThanRoles.size());
    // The restriction itself costs nothing; only its filler counts, so (∀ R.(A ⊓ B)) weighs 2.
    for (const UniversalRole& r : description.universalRoles)
        total += weight(r.filler());
    return total;
}

// The result never exceeds `weight(request)`. For a request A, (≥ 3 P), (∀ Q.(B ⊓ C)) and a
// resource A, (≥ 2 P), (∀ Q.B), the sum is 0 + 1 + 1 = 2.
double hypothesisWeight(const SemanticDescription& resource, const SemanticDescription& request) {
    double total = 0.0;
    for (const AtomicConcept& c : request.atomicConcepts)
        if (!holdsId(resource.atomicConcepts, c.iriId())) total += 1.0;
    for (const AtomicConcept& c : request.negatedConcepts)
        if (!holdsId(resource.negatedConcepts, c.iriId())) total += 1.0;
    for (const GreaterThanRole& wanted : request.greaterThanRoles) {
        const GreaterThanRole* offered = findId(resource.greaterThanRoles, wanted.iriId());
        if (offered == nullptr || offered->cardinality() < wanted.cardinality()) total += 1.0;
    }
    for (const LessThanRole& wanted : request.lessThanRoles) {
        const LessThanRole* offered = findId(resource.lessThanRoles, wanted.iriId());
        if (offered == nullptr || offered->cardinality() > wanted.cardinality()) total += 1.0;
    }
    for (const UniversalRole& wanted : request.universalRoles) {
        const UniversalRole* offered = findId(resource.universalRoles, wanted.iriId());
        total += offered == nullptr ? weight(wanted.filler())
                                    : hypothesisWeight(offered->filler(), wanted.filler());
    }
    return total;
}

} // namespace dozuv
