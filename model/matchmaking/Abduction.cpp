#include "model/matchmaking/Abduction.h"

#include "model/ids/IdLookup.h"
#include "model/matchmaking/Weight.h"

namespace dozuv {
namespace {

// The share of an at-least restriction (≥ wanted R) that (≥ offered R) leaves open, and of an
// at-most restriction (≤ wanted R) that (≤ offered R) exceeds: the gap relative to the larger
// number. The gap is taken in unsigned arithmetic, where it is exact.
double gapShare(std::uint64_t larger, std::uint64_t smaller) {
    return static_cast<double>(larger - smaller) / static_cast<double>(larger);
}

// What a resource's filler leaves open of a request's filler: the hypothesis (absent when
// empty), shared wherever the same pair of fillers meets again, and its penalty.
struct InnerAbduction {
    std::shared_ptr<const SemanticDescription> hypothesis;
    double penalty = 0.0;
};

struct AbductionMemo {
    FillerMemo<InnerAbduction> pairs;
    FillerMemo<double> fillerWeights;
};

Abduction abduceWith(const SemanticDescription& resource, const SemanticDescription& request,
                     AbductionMemo& memo) {
    Abduction result;
    SemanticDescription& hypothesis = result.hypotesis;

    for (const AtomicConcept& c : request.atomicConcepts)
        if (!holdsId(resource.atomicConcepts, c.iriId())) hypothesis.atomicConcepts.push_back(c);
    for (const AtomicConcept& c : request.negatedConcepts)
        if (!holdsId(resource.negatedConcepts, c.iriId())) hypothesis.negatedConcepts.push_back(c);
    double penalty = 0.0 + static_cast<double>(hypothesis.atomicConcepts.size() +
                                               hypothesis.negatedConcepts.size());

    for (const GreaterThanRole& wanted : request.greaterThanRoles) {
        const GreaterThanRole* offered = findId(resource.greaterThanRoles, wanted.iriId());
        if (offered == nullptr) {
            hypothesis.greaterThanRoles.push_back(wanted);
            penalty += 1.0;
        } else if (offered->cardinality() < wanted.cardinality()) {
            hypothesis.greaterThanRoles.push_back(wanted);
            penalty += gapShare(wanted.cardinality(), offered->cardinality());
        }
    }
    for (const LessThanRole& wanted : request.lessThanRoles) {
        const LessThanRole* offered = findId(resource.lessThanRoles, wanted.iriId());
        if (offered == nullptr) {
            hypothesis.lessThanRoles.push_back(wanted);
            penalty += 1.0;
        } else if (offered->cardinality() > wanted.cardinality()) {
            hypothesis.lessThanRoles.push_back(wanted);
            penalty += gapShare(offered->cardinality(), wanted.cardinality());
        }
    }

    for (const UniversalRole& wanted : request.universalRoles) {
        const UniversalRole* offered = findId(resource.universalRoles, wanted.iriId());
        if (offered == nullptr) {
            hypothesis.universalRoles.push_back(wanted);
            penalty += weight(wanted.filler(), memo.fillerWeights);
            continue;
        }
        InnerAbduction inner = memo.pairs.get(offered->sharedFiller(), &wanted.sharedFiller(), [&] {
            Abduction computed = abduceWith(offered->filler(), wanted.filler(), memo);
            std::shared_ptr<const SemanticDescription> shared;
            if (!computed.hypotesis.isThing())
                shared = std::make_shared<const SemanticDescription>(std::move(computed.hypotesis));
            return InnerAbduction{std::move(shared), computed.penalty};
        });
        if (!inner.hypothesis) continue;
        hypothesis.universalRoles.emplace_back(wanted.name(), std::move(inner.hypothesis));
        penalty += inner.penalty;
    }

    result.penalty = penalty;
    return result;
}

// The penalty of `abduceWith`, added up in the same order from the same terms. A filler pair
// whose hypothesis would be empty has penalty 0, and adding 0 leaves the sum as it is, so the
// emptiness test of `abduceWith` needs no counterpart here.
double penaltyWith(const SemanticDescription& resource, const SemanticDescription& request,
                   FillerMemo<double>& pairs, FillerMemo<double>& fillerWeights) {
    std::size_t missing = 0;
    for (const AtomicConcept& c : request.atomicConcepts)
        if (!holdsId(resource.atomicConcepts, c.iriId())) ++missing;
    for (const AtomicConcept& c : request.negatedConcepts)
        if (!holdsId(resource.negatedConcepts, c.iriId())) ++missing;
    double penalty = 0.0 + static_cast<double>(missing);

    for (const GreaterThanRole& wanted : request.greaterThanRoles) {
        const GreaterThanRole* offered = findId(resource.greaterThanRoles, wanted.iriId());
        if (offered == nullptr)
            penalty += 1.0;
        else if (offered->cardinality() < wanted.cardinality())
            penalty += gapShare(wanted.cardinality(), offered->cardinality());
    }
    for (const LessThanRole& wanted : request.lessThanRoles) {
        const LessThanRole* offered = findId(resource.lessThanRoles, wanted.iriId());
        if (offered == nullptr)
            penalty += 1.0;
        else if (offered->cardinality() > wanted.cardinality())
            penalty += gapShare(offered->cardinality(), wanted.cardinality());
    }
    for (const UniversalRole& wanted : request.universalRoles) {
        const UniversalRole* offered = findId(resource.universalRoles, wanted.iriId());
        if (offered == nullptr) {
            penalty += weight(wanted.filler(), fillerWeights);
            continue;
        }
        penalty += pairs.get(offered->sharedFiller(), &wanted.sharedFiller(), [&] {
            return penaltyWith(offered->filler(), wanted.filler(), pairs, fillerWeights);
        });
    }
    return penalty;
}

} // namespace

double abductionPenalty(const SemanticDescription& resource, const SemanticDescription& request) {
    FillerMemo<double> pairs;
    FillerMemo<double> fillerWeights;
    return penaltyWith(resource, request, pairs, fillerWeights);
}

Abduction SemanticDescription::abduce(const SemanticDescription& request) const {
    AbductionMemo memo;
    return abduceWith(*this, request, memo);
}

} // namespace dozuv
