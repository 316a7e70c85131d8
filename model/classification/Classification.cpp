// Consistency, satisfiability and classification of the knowledge base's classes. Classes are
// inserted one by one in the order loading produced (told superclasses first); classes
// defined by a complex equivalence wait for a second pass, when every other class is placed.

#include "model/knowledgebase/KBWrapper.h"

#include "model/ids/IdLookup.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>

namespace dozuv {

// A stored answer wins; the trivial answers are worked out again on each call and not stored here.
// Otherwise the taxonomy is built only until the first unsatisfiable class turns up.
bool KBWrapper::isConsistent() {
    if (state_.isConsistent) return *state_.isConsistent;
    if (isTriviallyInconsistent()) return false;
    if (isTriviallyConsistent()) return true;
    return computeTaxonomy(true);
}

void KBWrapper::classify() {
    if (!state_.isClassified) computeTaxonomy(false);
}

bool KBWrapper::isSatisfiable(OWLIRI conceptIri) {
    // Works from the class's normalised description, where a clash has collapsed to owl:Nothing,
    // so it does not start a classification itself.
    std::shared_ptr<const SemanticDescription> d = normalizedDescription(conceptIri.id());
    return !holdsId(d->atomicConcepts, nothing);
}

std::vector<OWLIRI> KBWrapper::unsatisfiableConcepts() {
    if (isTriviallyConsistent()) return {};
    if (!state_.isClassified) computeTaxonomy(false);
    std::vector<OWLIRI> out;
    // Unsatisfiable classes are those merged into the bottom node; without such a set the list
    // stays empty.
    if (const auto& equivalents = taxonomy_.bottom().equivalents())
        equivalents->forEach([&](IriId id) { out.push_back(OWLIRI::fromId(id)); });
    return out;
}

// The predecessors already subsume the node, so one that is also subsumed by it is equivalent.
// Merged predecessors are removed from the caller's list, which keeps the node from being linked
// beneath itself. Callers must go on with the returned node, since merging may replace the one
// passed in.
Node* KBWrapper::equivalenceCheck(Node* node, IriId iriId, std::vector<Node*>& predecessors) {
    // Runs backwards so that erasing an element does not shift those still to be visited.
    for (std::size_t i = predecessors.size(); i-- > 0;) {
        Node* p = predecessors[i];
        bool equivalent = node->name() == p->name() || node->name() == thing ||
                          p->name() == nothing || isSubsumedCached(p->name(), node->name());
        if (equivalent) {
            node = &taxonomy_.markEquivalent(*p, iriId);
            predecessors.erase(predecessors.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return node;
}

bool KBWrapper::computeTaxonomy(bool stopIfInconsistent) {
    Taxonomy& t = taxonomy_;
    // Storing a false answer sizes the table to cover its class, so a class beyond the table has
    // none: the table covers every class from the start, and the searches read the cache only
    // for classes that have some false answer.
    if (answeredFalseAsSubsumed_.size() < OWLIRI::internedCount())
        answeredFalseAsSubsumed_.resize(OWLIRI::internedCount(), false);
    std::vector<IriId> deferred;
    NodeMarks& visited = search_.visited;
    // One class merged into bottom is enough to stop. Only the consistency answer is recorded
    // then; isClassified stays unset because the taxonomy is still partial.
    auto stoppedForInconsistency = [&] {
        if (!stopIfInconsistent) return false;
        const auto& equivalents = t.bottom().equivalents();
        if (!equivalents || equivalents->empty()) return false;
        state_.isConsistent = false;
        return true;
    };
    auto searchFromTop = [&](Node& n) {
        // The marks are shared by all searches, so they must be cleared for the current node count
        // before each one.
        visited.clear(t.nodeCount());
        return topSearch(n, t.top(), visited);
    };
    auto linkWithBottomSearch = [&](Node& n, std::vector<Node*>& predecessors) {
        visited.clear(t.nodeCount());
        std::vector<Node*> successors = bottomSearch(n, t.bottom(), visited, predecessors);
        n.addLink(predecessors, successors);
    };
    static const std::vector<IriId> noClasses;
    const std::vector<IriId>& order = classificationOrder_ ? *classificationOrder_ : noClasses;

    for (IriId c : order) {
        Entry* e = entry(c);
        // Skips classes already placed, for example as a named equivalent of an earlier class or
        // by a run that stopped early.
        if (t.node(c) != nullptr || e == nullptr) continue;
        const std::uint64_t type = e->equivalenceType.rawValue();
        if (e->equivalenceType.contains(Entry::EquivalenceType::complexEquivalence)) {
            deferred.push_back(c);
            continue;
        }
        Node* n = &t.createNode(c);
        std::vector<Node*> predecessors;
        bool unsatisfiable = false;
        // Compares the whole flag value, so any further flag besides namedEquivalence rules out
        // this shortcut.
        const bool onlyNamed = type == Entry::EquivalenceType::namedEquivalence;
        if (onlyNamed && e->onlyContainsNamedEquivalences()) {
            bool definesThing = features_.contains(KBFeatures::hasThingDefinition) &&
                                std::find(e->equivalents->begin(), e->equivalents->end(), thing) !=
                                    e->equivalents->end();
            // A class equivalent to owl:Thing is about to join the top node, so linking it under
            // top first would place it beneath itself.
            if (!definesThing) n->addLink(std::vector<Node*>{&t.top()});
            for (IriId id : *e->equivalents)
                n = &t.markEquivalent(*n, id);
            // Merging may have moved the class to a node that already has its place, so the
            // predecessors are read from there.
            if (n->predecessors()) predecessors = n->predecessors()->values();
        } else if (onlyNamed) {
            predecessors = searchFromTop(*n);
        } else {
            // Three outcomes: owl:Nothing in front means unsatisfiable, any other non-empty list
            // is used as it is, and an absent or empty list falls back to the full search from
            // top.
            std::optional<std::vector<Node*>> told = optimizedPredecessors(*n, *e);
            if (told && !told->empty() && told->front()->name() == nothing) {
                n = &t.markEquivalent(*n, nothing);
                unsatisfiable = true;
            } else if (told && !told->empty()) {
                predecessors = std::move(*told);
            } else {
                predecessors = searchFromTop(*n);
            }
        }
        if (!unsatisfiable) {
            // Only classes in a cycle can need the equivalence check and the bottom search. Those
            // defined purely by named equivalents are spared too, unless they are in
            // superClasses_. All others go directly above bottom, which relies on superclasses
            // coming first in the order.
            bool fullTreatment =
                conceptsInCycle_.contains(c) &&
                (!onlyNamed || !e->onlyContainsNamedEquivalences() || superClasses_.contains(c));
            if (!fullTreatment) {
                n->addLink(predecessors, std::vector<Node*>{&t.bottom()});
            } else {
                // Must run before linking, because it trims the predecessors and may change the
                // node that gets linked.
                n = equivalenceCheck(n, c, predecessors);
                linkWithBottomSearch(*n, predecessors);
            }
        }
        if (stoppedForInconsistency()) return false;
    }

    for (IriId c : deferred) {
        // A deferred class may have been placed meanwhile as an equivalent of another class.
        if (t.node(c) != nullptr) continue;
        Node* n = &t.createNode(c);
        if (topSearchFindsOnlyBottom(*n)) {
            // What the search and the equivalence check would do with [bottom].
            t.markEquivalent(t.bottom(), c);
            ++statistics_.searchesSkipped;
            if (stoppedForInconsistency()) return false;
            continue;
        }
        std::vector<Node*> predecessors = searchFromTop(*n);
        n = equivalenceCheck(n, c, predecessors);
        // No predecessors left means that the class was merged into existing nodes, which have
        // their links already.
        if (!predecessors.empty()) linkWithBottomSearch(*n, predecessors);
        if (stoppedForInconsistency()) return false;
    }

    state_.isClassified = true;
    state_.isConsistent = true;
    return true;
}

} // namespace dozuv
