/*
 * Splits a request into what can hold beside a resource and what must be given up, and prices each
 * clash. `contract` starts with the whole request in `keep` and moves pieces to `giveUp`, walking
 * the request's own lists so that editing `keep` cannot disturb the iteration. When a named
 * concept or a cardinality clashes, the helpers also move out kept concepts and restrictions that
 * imply the lost piece, since keeping them would bring the clash back. Universal restrictions come
 * last, because whether they clash depends on the at-least restrictions still kept; their fillers
 * are contracted by recursion.
 */
#include "model/matchmaking/Contraction.h"

#include "model/ids/IdLookup.h"
#include "model/knowledgebase/KBWrapper.h"

#include <algorithm>

namespace dozuv {
namespace {

// A missing element is no error: an earlier clash may already have moved it out of `keep`.
template <class T> void removeFirstEqual(std::vector<T>& list, const T& x) {
    auto it = std::find(list.begin(), list.end(), x);
    if (it != list.end()) list.erase(it);
}

// Matches by id alone. `findId` points into the vector's own storage, so the distance from
// `data()` is the index to erase; an id not found leaves the list as it is.
void removeFirstWithRole(std::vector<AtomicConcept>& list, IriId role) {
    if (AtomicConcept* c = findId(list, role)) list.erase(list.begin() + (c - list.data()));
}

/// Gives up, last to first, the kept restrictions of `list` whose own description is
/// subsumed by `requestConcept`.
template <class Role>
void reduceRoles(const SemanticDescription& requestConcept, std::vector<Role>& keep,
                 std::vector<Role>& giveUp, SemanticDescription alone,
                 std::vector<Role> SemanticDescription::*slot) {
    // Counting down keeps the indexes still to be visited valid after an erase, and an empty list
    // ends the loop at once.
    for (std::size_t i = keep.size(); i-- > 0;) {
        (alone.*slot).assign(1, keep[i]);
        // `alone` holds just this one restriction, so the test asks whether it implies the lost
        // piece by itself: with (≥ 3 P) lost, a kept (≥ 5 P) goes too, while (≥ 2 P) stays.
        if (alone.isSubsumedBy(requestConcept)) {
            giveUp.push_back(keep[i]);
            keep.erase(keep.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void reduceLtRoles(const SemanticDescription& requestConcept, SemanticDescription& keep,
                   SemanticDescription& giveUp, KBWrapper& /*kb*/) {
    reduceRoles(requestConcept, keep.lessThanRoles, giveUp.lessThanRoles, SemanticDescription(),
                &SemanticDescription::lessThanRoles);
}

void reduceGtRoles(const SemanticDescription& requestConcept, SemanticDescription& keep,
                   SemanticDescription& giveUp, KBWrapper& /*kb*/) {
    reduceRoles(requestConcept, keep.greaterThanRoles, giveUp.greaterThanRoles, SemanticDescription(),
                &SemanticDescription::greaterThanRoles);
}

/// Gives up, last to first, the kept named concepts whose KB descriptions are subsumed by `d`.
void conceptSweep(const SemanticDescription& d, SemanticDescription& keep, SemanticDescription& giveUp,
                  KBWrapper& kb) {
    std::vector<AtomicConcept>& kept = keep.atomicConcepts;
    for (std::size_t i = kept.size(); i-- > 0;) {
        // A name is judged by its unfolded description: if A is lost and B's description implies
        // A, B goes too. A swept concept adds no penalty here; the clash that caused the sweep is
        // what is charged.
        if (kb.normalizedDescription(kept[i].iriId())->isSubsumedBy(d)) {
            giveUp.atomicConcepts.push_back(kept[i]);
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace

Contraction SemanticDescription::contract(const SemanticDescription& request, KBWrapper& kb) const {
    const SemanticDescription& resource = *this;
    SemanticDescription keep = request;
    SemanticDescription giveUp;
    double penalty = 0.0;

    for (const AtomicConcept& a : request.atomicConcepts) {
        if (!holdsId(resource.negatedConcepts, a.iriId())) continue;
        giveUp.atomicConcepts.push_back(a);
        removeFirstWithRole(keep.atomicConcepts, a.iriId());
        // Holding the shared pointer keeps this description alive while the sweep asks the
        // knowledge base for others.
        std::shared_ptr<const SemanticDescription> d = kb.normalizedDescription(a.iriId());
        conceptSweep(*d, keep, giveUp, kb);
        penalty += 1.0;
        reduceLtRoles(*d, keep, giveUp, kb);
        reduceGtRoles(*d, keep, giveUp, kb);
    }

    for (const AtomicConcept& n : request.negatedConcepts) {
        if (!holdsId(resource.atomicConcepts, n.iriId())) continue;
        giveUp.negatedConcepts.push_back(n);
        removeFirstWithRole(keep.negatedConcepts, n.iriId());
        penalty += 1.0;
    }

    for (const GreaterThanRole& r : request.greaterThanRoles) {
        auto clash = std::find_if(resource.lessThanRoles.begin(), resource.lessThanRoles.end(),
                                  [&](const LessThanRole& l) {
                                      // Strictly smaller: at most 3 and at least 3 can hold
                                      // together, with exactly 3 successors.
                                      return l.iriId() == r.iriId() && l.cardinality() < r.cardinality();
                                  });
        if (clash == resource.lessThanRoles.end()) continue;
        giveUp.greaterThanRoles.push_back(r);
        removeFirstEqual(keep.greaterThanRoles, r);
        SemanticDescription d({}, {}, {r}, {}, {});
        conceptSweep(d, keep, giveUp, kb);
        double n = static_cast<double>(r.cardinality());
        // The share of the demand that the resource rules out: (≥ 5 P) against (≤ 3 P) costs (5 -
        // 3) / 5 = 0.4. The clash test makes n greater than another cardinality, so it is not
        // zero.
        penalty += (n - static_cast<double>(clash->cardinality())) / n;
        reduceGtRoles(d, keep, giveUp, kb);
    }

    for (const LessThanRole& r : request.lessThanRoles) {
        auto clash = std::find_if(resource.greaterThanRoles.begin(), resource.greaterThanRoles.end(),
                                  [&](const GreaterThanRole& g) {
                                      return g.iriId() == r.iriId() && g.cardinality() > r.cardinality();
                                  });
        if (clash == resource.greaterThanRoles.end()) continue;
        giveUp.lessThanRoles.push_back(r);
        removeFirstEqual(keep.lessThanRoles, r);
        SemanticDescription d({}, {}, {}, {r}, {});
        conceptSweep(d, keep, giveUp, kb);
        double m = static_cast<double>(clash->cardinality());
        // Here the resource's number is the larger one and so the divisor: (≤ 2 P) against (≥ 5 P)
        // costs (5 - 2) / 5 = 0.6.
        penalty += (m - static_cast<double>(r.cardinality())) / m;
        reduceLtRoles(d, keep, giveUp, kb);
    }

    for (const UniversalRole& u : request.universalRoles) {
        const UniversalRole* theirs = findId(resource.universalRoles, u.iriId());
        if (theirs == nullptr) continue;
        auto demandsSuccessor = [&](const std::vector<GreaterThanRole>& list) {
            return std::any_of(list.begin(), list.end(), [&](const GreaterThanRole& g) {
                return g.iriId() == u.iriId() && g.cardinality() != 0;
            });
        };
        // Without a successor, contradicting fillers do no harm, as both universal restrictions
        // hold trivially. `keep` is consulted rather than the request, so an at-least restriction
        // given up above no longer counts.
        if (!demandsSuccessor(keep.greaterThanRoles) && !demandsSuccessor(resource.greaterThanRoles))
            continue;
        Contraction sub = theirs->filler().contract(u.filler(), kb);
        if (sub.giveUp.isThing()) continue;
        giveUp.universalRoles.emplace_back(u.name(), std::move(sub.giveUp));
        UniversalRole reduced(u.name(), std::move(sub.keep));
        UniversalRole* kept = findId(keep.universalRoles, u.iriId());
        if (kept != nullptr)
            *kept = std::move(reduced);
        else
            keep.universalRoles.push_back(std::move(reduced));
        penalty += sub.penalty;
    }

    return Contraction{std::move(keep), std::move(giveUp), penalty};
}

} // namespace dozuv
