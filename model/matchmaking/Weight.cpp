/*
 * Measures descriptions by counting their pieces, so that resources can be ranked without building
 * hypotheses. `hypothesisWeight` walks the request and counts what the resource does not meet,
 * descending into fillers that both sides restrict; where the resource has no such restriction, it
 * falls back on `weight` for the entire filler. Results for fillers are kept in memos that the
 * recursion passes along.
 */
#include "model/matchmaking/Weight.h"

#include "model/ids/IdLookup.h"

namespace dozuv {
namespace {

// For a request of A, (≥ 3 P) and (∀ Q. B and C), a resource with A and (≥ 2 P) gives 0 + 1 + 2 =
// 3: the number is too small, and the whole filler of Q is missing.
double hypothesisWeightWith(const SemanticDescription& resource, const SemanticDescription& request,
                            FillerMemo<double>& pairWeights, FillerMemo<double>& fillerWeights) {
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
        if (offered == nullptr) {
            total += weight(wanted.filler(), fillerWeights);
            continue;
        }
        const SemanticDescription* e = &offered->filler();
        const SemanticDescription* c = &wanted.filler();
        // Pairs have their own memo because this weight depends on both fillers, while
        // `fillerWeights` depends on one.
        const double* known = pairWeights.find(e, c);
        total +=
            known != nullptr
                ? *known
                : pairWeights.store(e, c, hypothesisWeightWith(*e, *c, pairWeights, fillerWeights));
    }
    return total;
}

} // namespace

double weight(const SemanticDescription& description, FillerMemo<double>& fillerWeights) {
    double total =
        static_cast<double>(description.atomicConcepts.size() + description.negatedConcepts.size() +
                            description.greaterThanRoles.size() + description.lessThanRoles.size());
    for (const UniversalRole& r : description.universalRoles) {
        // The second key is null because a filler's weight involves no other description. The
        // restriction itself counts nothing, so an empty filler adds 0.
        total += fillerWeights.get(r.sharedFiller(), nullptr,
                                   [&] { return weight(r.filler(), fillerWeights); });
    }
    return total;
}

double weight(const SemanticDescription& description) {
    FillerMemo<double> fillerWeights;
    return weight(description, fillerWeights);
}

double hypothesisWeight(const SemanticDescription& resource, const SemanticDescription& request) {
    FillerMemo<double> pairWeights;
    FillerMemo<double> fillerWeights;
    return hypothesisWeightWith(resource, request, pairWeights, fillerWeights);
}

} // namespace dozuv
