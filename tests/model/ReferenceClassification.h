/*
 * Builds a class taxonomy by plain graph search and can print it for comparison. Each class gets a
 * node whose predecessors come from its named equivalents, its told concepts or a search down from
 * the top. It is then linked straight above the bottom, or to what a search up from the bottom
 * returns. Classes with complex equivalences wait until the others are placed. All searches share
 * one table of subsumption answers, so an ordered pair is reasoned about at most once per
 * classifier.
 */
#pragma once

// The classification searches written as literally as they are specified: every predecessor of
// a node is examined on every visit, the descendant rule walks the taxonomy upward per
// candidate, and visited sets are hash sets emptied before every search. The library's
// classification must build the very same taxonomy; tests compare the two.
//
// The reference keeps its own taxonomy and the answers it computes, on top of the told answers
// of the knowledge base it is given (a knowledge base that is not classified itself).

#include "model/ids/WellKnownIds.h"
#include "model/knowledgebase/KBWrapper.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace dozuv::testing {

class ReferenceClassifier {
public:
    explicit ReferenceClassifier(KBWrapper& kb) : kb_(kb) {}

    Taxonomy& taxonomy() { return t_; }
    const KBState& state() const { return state_; }
    std::uint64_t subsumptionTests() const { return tests_; }

    /// The classification run; stops at the first class equivalent to owl:Nothing when asked.
    bool computeTaxonomy(bool stopIfInconsistent) {
        std::vector<IriId> deferred;
        // A non-empty equivalents set on the bottom node means a class has been merged with
        // owl:Nothing; an absent set counts as empty. Stopping leaves isClassified as it was.
        auto stopped = [&] {
            if (!stopIfInconsistent) return false;
            const auto& eq = t_.bottom().equivalents();
            if (!eq || eq->empty()) return false;
            state_.isConsistent = false;
            return true;
        };
        // p both limits what the bottom search accepts and becomes the upper side of the link, so
        // merged nodes must already have been removed from it.
        auto linkWithBottomSearch = [&](Node& n, std::vector<Node*>& p) {
            IdOrderedSet visited;
            std::vector<Node*> s = bottomSearch(n, t_.bottom(), visited, p);
            n.addLink(p, s);
        };
        auto fromTop = [&](Node& n) {
            IdOrderedSet visited;
            return topSearch(n, t_.top(), visited);
        };
        for (IriId c : *kb_.classificationOrder()) {
            Entry* e = kb_.entry(c);
            // An earlier class may have given this one a node by naming it as an equivalent.
            if (t_.node(c) != nullptr || e == nullptr) continue;
            const std::uint64_t type = e->equivalenceType.rawValue();
            if (e->equivalenceType.contains(Entry::EquivalenceType::complexEquivalence)) {
                deferred.push_back(c);
                continue;
            }
            Node* n = &t_.createNode(c);
            std::vector<Node*> p;
            bool unsatisfiable = false;
            // Compares the whole raw value: a class with a further flag beside namedEquivalence
            // takes the told route below.
            const bool onlyNamed = type == Entry::EquivalenceType::namedEquivalence;
            if (onlyNamed && e->onlyContainsNamedEquivalences()) {
                bool definesThing =
                    kb_.features().contains(KBFeatures::hasThingDefinition) &&
                    std::find(e->equivalents->begin(), e->equivalents->end(), thing) != e->equivalents->end();
                // A class defined as owl:Thing is merged with the top in the next loop, so it is
                // not first linked beneath it.
                if (!definesThing) n->addLink(std::vector<Node*>{&t_.top()});
                for (IriId id : *e->equivalents) n = &t_.markEquivalent(*n, id);
                if (n->predecessors()) p = n->predecessors()->values();
            } else if (onlyNamed) {
                p = fromTop(*n);
            } else {
                // Bottom alone means the class is unsatisfiable, another non-empty list gives the
                // predecessors, and no value or an empty list falls back to the search from the
                // top.
                std::optional<std::vector<Node*>> told = optimizedPredecessors(*n, *e);
                if (told && !told->empty() && told->front()->name() == nothing) {
                    n = &t_.markEquivalent(*n, nothing);
                    unsatisfiable = true;
                } else if (told && !told->empty()) {
                    p = *told;
                } else {
                    p = fromTop(*n);
                }
            }
            if (!unsatisfiable) {
                // Only a class on a cycle gets the equivalence check and bottom search, and one
                // defined purely by named equivalents only if superClasses also contains it.
                bool full = kb_.conceptsInCycle().contains(c) &&
                            (!onlyNamed || !e->onlyContainsNamedEquivalences() || kb_.superClasses().contains(c));
                if (!full) {
                    n->addLink(p, std::vector<Node*>{&t_.bottom()});
                } else {
                    // Must precede the bottom search, because it may replace n and shorten p.
                    n = equivalenceCheck(n, c, p);
                    linkWithBottomSearch(*n, p);
                }
            }
            if (stopped()) return false;
        }
        for (IriId c : deferred) {
            if (t_.node(c) != nullptr) continue;
            Node* n = &t_.createNode(c);
            std::vector<Node*> p = fromTop(*n);
            n = equivalenceCheck(n, c, p);
            // p runs empty when every predecessor proved equivalent; the class then shares a node
            // that already has its place.
            if (!p.empty()) linkWithBottomSearch(*n, p);
            if (stopped()) return false;
        }
        state_.isClassified = true;
        state_.isConsistent = true;
        return true;
    }

private:
    // Packs an ordered pair, first id in the high half: (2, 3) gives 2 * 2^32 + 3 = 8589934595,
    // while (3, 2) gives another key.
    static std::uint64_t key(IriId a, IriId b) {
        return (static_cast<std::uint64_t>(a) << 32) | (static_cast<std::uint64_t>(b) & 0xFFFFFFFFULL);
    }

    std::optional<bool> cached(IriId a, IriId b) const {
        auto it = computed_.find(key(a, b));
        if (it != computed_.end()) return it->second;
        return kb_.cachedSubsumption({a, b});
    }

    // Asks whether a lies below b, so argument order matters. Yes and no are both stored; a
    // repeated question neither compares descriptions nor raises tests_.
    bool isSubsumedCached(IriId a, IriId b) {
        if (std::optional<bool> known = cached(a, b)) return *known;
        ++tests_;
        bool answer = kb_.normalizedDescription(a)->isSubsumedBy(*kb_.normalizedDescription(b));
        computed_[key(a, b)] = answer;
        return answer;
    }

    // Literal recursion over the taxonomy (inputs in tests are small or shallow enough).
    std::vector<Node*> topSearch(Node& s, Node& n, IdOrderedSet& visited) {
        // Marked on entry, so a node reachable over several paths is expanded once and appears at
        // most once in the result.
        visited.insert(n.name());
        if (!n.successors() || n.successors()->empty()) return {&n};
        std::vector<Node*> positives;
        for (Node* x : n.successors()->values())
            if (x->name() == s.name() || x->name() == thing || s.name() == nothing ||
                isSubsumedCached(s.name(), x->name()))
                positives.push_back(x);
        // No successor subsumes s, so n is one of its most specific subsumers.
        if (positives.empty()) return {&n};
        std::vector<Node*> result;
        for (Node* x : positives) {
            if (visited.contains(x->name())) continue;
            std::vector<Node*> r = topSearch(s, *x, visited);
            result.insert(result.end(), r.begin(), r.end());
        }
        // Empty if all positives were visited before: n has more specific subsumers, and another
        // path has already dealt with them.
        return result;
    }

    // Mirror of topSearch: climbs from n through predecessors that s subsumes and returns the
    // highest ones reached. An empty p switches the descendant rule off.
    std::vector<Node*> bottomSearch(Node& s, Node& n, IdOrderedSet& visited, const std::vector<Node*>& p) {
        visited.insert(n.name());
        if (!n.predecessors() || n.predecessors()->empty()) return {&n};
        std::vector<Node*> positives;
        for (Node* y : n.predecessors()->values()) {
            bool positive;
            if (s.name() == y->name() || s.name() == thing || y->name() == nothing) {
                positive = true;
            } else if (std::optional<bool> known = cached(y->name(), s.name())) {
                positive = *known;
            } else if (!p.empty() && !std::all_of(p.begin(), p.end(), [&](Node* q) {
                           return isSuccessor(*y, q->name());
                       })) {
                // Whatever lies below s also lies below all of p, so failing for a single q
                // rejects y without a subsumption test.
                positive = false;
            } else {
                positive = isSubsumedCached(y->name(), s.name());
            }
            if (positive) positives.push_back(y);
        }
        if (positives.empty()) return {&n};
        std::vector<Node*> result;
        for (Node* y : positives) {
            if (visited.contains(y->name())) continue;
            std::vector<Node*> r = bottomSearch(s, *y, visited, p);
            result.insert(result.end(), r.begin(), r.end());
        }
        return result;
    }

    std::optional<std::vector<Node*>> toldSubsumers(IriId c, const std::vector<IriId>& between) {
        // The half is an integer: with 7 nodes the limit is 3, so two told concepts go on and
        // three give up.
        if (between.size() >= t_.nodes().size() / 2) return std::nullopt;
        if (kb_.conceptsInCycle().contains(c)) return std::nullopt;
        std::optional<std::vector<Node*>> candidates = valuesFor(t_.nodes(), between);
        if (!candidates) return std::nullopt;
        const std::vector<Node*>& k = *candidates;
        // A candidate is dropped once another lies below it: of Animal and Dog, only Dog stays.
        // Two differently named candidates that subsume each other both go, and an empty result
        // makes computeTaxonomy search from the top.
        std::vector<bool> redundant(k.size(), false);
        for (std::size_t i = 0; i < k.size(); ++i)
            for (std::size_t j = 0; j < k.size(); ++j) {
                // Compares names, not indexes, so a candidate listed twice does not strike itself
                // out.
                if (k[j]->name() == k[i]->name()) continue;
                if (k[i]->name() == thing || k[j]->name() == nothing ||
                    isSubsumedCached(k[j]->name(), k[i]->name())) {
                    redundant[i] = true;
                    break;
                }
            }
        std::vector<Node*> kept;
        for (std::size_t i = 0; i < k.size(); ++i)
            if (!redundant[i]) kept.push_back(k[i]);
        return kept;
    }

    bool holdsNothing(IriId c) {
        const auto& atomics = kb_.normalizedDescription(c)->atomicConcepts;
        return std::any_of(atomics.begin(), atomics.end(), [](const AtomicConcept& a) { return a.iriId() == nothing; });
    }

    std::optional<std::vector<Node*>> optimizedPredecessors(Node& n, const Entry& e) {
        const std::vector<AtomicConcept>& told = e.description.atomicConcepts;
        std::optional<std::vector<Node*>> candidates;
        // A single told concept with a node is the answer by itself; without a node it goes
        // through toldSubsumers like a longer list.
        if (Node* only = told.size() == 1 ? t_.node(told.front().iriId()) : nullptr) {
            candidates = std::vector<Node*>{only};
        } else if (!told.empty()) {
            std::vector<IriId> ids;
            for (const AtomicConcept& a : told) ids.push_back(a.iriId());
            candidates = toldSubsumers(n.name(), ids);
        } else {
            candidates = std::vector<Node*>{&t_.top()};
        }
        if (kb_.isTriviallyConsistent()) return candidates;
        const std::vector<Node*> unsatisfiable{&t_.bottom()};
        if (candidates) {
            if (std::any_of(candidates->begin(), candidates->end(), [](Node* x) { return x->name() == nothing; }))
                return unsatisfiable;
            const SemanticDescription& d = e.description;
            // With candidates in hand, the normalized description is consulted only if a negation
            // or number restriction is told; without candidates it is always consulted.
            bool mayClash = !d.negatedConcepts.empty() || !d.greaterThanRoles.empty() || !d.lessThanRoles.empty();
            if (mayClash && holdsNothing(n.name())) return unsatisfiable;
            return candidates;
        }
        if (holdsNothing(n.name())) return unsatisfiable;
        return std::nullopt;
    }

    // The nodes in p subsume n, so any of them that n subsumes in turn is equivalent. Shortens p
    // in place; callers must go on with the returned node.
    Node* equivalenceCheck(Node* n, IriId c, std::vector<Node*>& p) {
        // Runs backwards so that erasing an element does not shift the indexes still to be
        // visited.
        for (std::size_t i = p.size(); i-- > 0;) {
            Node* q = p[i];
            bool equivalent = n->name() == q->name() || n->name() == thing || q->name() == nothing ||
                              isSubsumedCached(q->name(), n->name());
            if (equivalent) {
                n = &t_.markEquivalent(*q, c);
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        return n;
    }

    // Held by reference, so the knowledge base must outlive the classifier.
    KBWrapper& kb_;
    Taxonomy t_;
    KBState state_;
    std::unordered_map<std::uint64_t, bool> computed_;
    std::uint64_t tests_ = 0;
};

/// Every class's node with its name, equivalents, predecessors and successors, in iteration
/// order: two taxonomies print the same exactly when they are the same graph, built the same
/// way.
inline std::string taxonomyDump(const Taxonomy& t) {
    std::ostringstream out;
    auto names = [&](const std::optional<Node::NodeSet>& set) {
        if (set) set->forEach([&](IriId, Node* x) { out << ' ' << x->name(); });
    };
    // The key and the node's name can differ when classes share a node. Key 7 on node 5, with
    // equivalent 7, predecessor 1 and successor 2, prints as "7 -> 5 [ 7 ] up 1 down 2".
    t.nodes().forEach([&](IriId key, Node* n) {
        out << key << " -> " << n->name() << " [";
        if (n->equivalents()) n->equivalents()->forEach([&](IriId e) { out << ' ' << e; });
        out << " ] up";
        names(n->predecessors());
        out << " down";
        names(n->successors());
        out << '\n';
    });
    return out.str();
}

} // namespace dozuv::testing
