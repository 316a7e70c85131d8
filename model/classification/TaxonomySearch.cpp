// Finding where a class goes in the taxonomy: its most specific subsumers (top search), its
// most general subsumees (bottom search), or its told superclasses when they suffice. The
// searches walk the taxonomy depth first; explicit stacks keep deep hierarchies off the call
// stack while producing results in the order a recursive walk would.

#include "model/knowledgebase/KBWrapper.h"

#include "model/ids/IdLookup.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>

namespace dozuv {
namespace {

bool holdsNothing(const SemanticDescription& d) { return holdsId(d.atomicConcepts, nothing); }

struct SearchFrame {
    std::vector<Node*> positives;
    std::size_t next = 0;
};

// The shared shape of both searches: enter a node, collect its positive neighbours; a node
// without any is a result; otherwise continue into each positive neighbour not visited yet.
template <class Positives>
std::vector<Node*> depthFirstSearch(Node& start, IdOrderedSet& visited, Positives positivesOf) {
    std::vector<Node*> result;
    std::vector<SearchFrame> stack;
    auto enter = [&](Node& node) {
        visited.insert(node.name());
        std::vector<Node*> positives = positivesOf(node);
        if (positives.empty())
            result.push_back(&node);
        else
            stack.push_back(SearchFrame{std::move(positives), 0});
    };
    enter(start);
    while (!stack.empty()) {
        SearchFrame& frame = stack.back();
        if (frame.next == frame.positives.size()) {
            stack.pop_back();
            continue;
        }
        Node* x = frame.positives[frame.next++];
        if (!visited.contains(x->name())) enter(*x);
    }
    return result;
}

} // namespace

std::vector<Node*> KBWrapper::topSearch(Node& searchNode, Node& startNode, IdOrderedSet& alreadyVisited) {
    const IriId s = searchNode.name();
    return depthFirstSearch(startNode, alreadyVisited, [&](Node& node) {
        std::vector<Node*> positives;
        if (!node.successors()) return positives;
        for (Node* x : node.successors()->values()) {
            bool positive = x->name() == s || x->name() == thing || s == nothing ||
                            isSubsumedCached(s, x->name());
            if (positive) positives.push_back(x);
        }
        return positives;
    });
}

std::vector<Node*> KBWrapper::bottomSearch(Node& searchNode, Node& startNode,
                                           IdOrderedSet& alreadyVisited,
                                           const std::vector<Node*>& predecessors) {
    const IriId s = searchNode.name();
    return depthFirstSearch(startNode, alreadyVisited, [&](Node& node) {
        std::vector<Node*> positives;
        if (!node.predecessors()) return positives;
        for (Node* y : node.predecessors()->values()) {
            bool positive;
            if (s == y->name() || s == thing || y->name() == nothing) {
                positive = true;
            } else if (std::optional<bool> known = cachedSubsumption({y->name(), s})) {
                ++statistics_.cacheHits;
                positive = *known;
            } else if (!predecessors.empty() &&
                       !std::all_of(predecessors.begin(), predecessors.end(),
                                    [&](Node* p) { return isSuccessor(*y, p->name()); })) {
                positive = false;
            } else {
                positive = isSubsumedCached(y->name(), s);
            }
            if (positive) positives.push_back(y);
        }
        return positives;
    });
}

std::optional<std::vector<Node*>> KBWrapper::toldSubsumers(IriId iriId, const std::vector<IriId>& between) {
    if (between.size() >= taxonomy_.nodes().size() / 2) return std::nullopt;
    if (conceptsInCycle_.contains(iriId)) return std::nullopt;
    std::optional<std::vector<Node*>> candidates = valuesFor(taxonomy_.nodes(), between);
    if (!candidates) return std::nullopt;
    const std::vector<Node*>& c = *candidates;
    std::vector<bool> redundant(c.size(), false);
    for (std::size_t i = 0; i < c.size(); ++i) {
        for (std::size_t j = 0; j < c.size(); ++j) {
            if (c[j]->name() == c[i]->name()) continue;
            if (c[i]->name() == thing || c[j]->name() == nothing ||
                isSubsumedCached(c[j]->name(), c[i]->name())) {
                redundant[i] = true;
                break;
            }
        }
    }
    std::vector<Node*> kept;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (!redundant[i]) kept.push_back(c[i]);
    return kept;
}

std::optional<std::vector<Node*>> KBWrapper::optimizedPredecessors(Node& node, const Entry& entry) {
    const std::vector<AtomicConcept>& told = entry.description.atomicConcepts;
    std::optional<std::vector<Node*>> candidates;
    if (Node* only = told.size() == 1 ? taxonomy_.node(told.front().iriId()) : nullptr) {
        candidates = std::vector<Node*>{only};
    } else if (!told.empty()) {
        std::vector<IriId> ids;
        ids.reserve(told.size());
        for (const AtomicConcept& a : told) ids.push_back(a.iriId());
        candidates = toldSubsumers(node.name(), ids);
    } else {
        candidates = std::vector<Node*>{&taxonomy_.top()};
    }
    if (isTriviallyConsistent()) return candidates;
    const std::vector<Node*> unsatisfiable{&taxonomy_.bottom()};
    if (candidates) {
        if (std::any_of(candidates->begin(), candidates->end(),
                        [](Node* n) { return n->name() == nothing; }))
            return unsatisfiable;
        const SemanticDescription& d = entry.description;
        bool mayClash = !d.negatedConcepts.empty() || !d.greaterThanRoles.empty() ||
                        !d.lessThanRoles.empty();
        if (mayClash && holdsNothing(*normalizedDescription(node.name()))) return unsatisfiable;
        return candidates;
    }
    if (holdsNothing(*normalizedDescription(node.name()))) return unsatisfiable;
    return std::nullopt;
}

} // namespace dozuv
