// Finding where a class goes in the taxonomy: its most specific subsumers (top search), its
// most general subsumees (bottom search), or its told superclasses when they suffice. The
// searches walk the taxonomy depth first; explicit stacks keep deep hierarchies off the call
// stack while producing results in the order a recursive walk would.
//
// Both searches decide every neighbour exactly as the plain rules do, but without paying for
// the taxonomy's size:
// - the bottom search starts at the bottom node, whose predecessors are all the leaves. Only
//   leaves that can be positive are looked at: those below the class's predecessors (found by
//   walking down from one of them) and those the cache already knows to be subsumed. When the
//   predecessors lie too high for that to help, the leaves are scanned with cheap tests only;
// - the descendant rule is answered from a per-search memo over node indices instead of a walk
//   up the taxonomy per leaf;
// - a test whose answer is provably false from the names the two normal forms mention is not
//   run. That is done only when both normal forms are computed already, so that no unfolding
//   happens at another moment than it would otherwise (unfolding fills memos that later
//   unfoldings read). Such a false answer is not stored, and neither is a false answer of a
//   test run by a search: wherever a cached false answer decides, an absent one leads to the
//   same false answer, by the test (on normal forms computed already) or the descendant rule;
// - each search remembers what it decided (by node index; the top search by class id, so that
//   a successor is decided without reading its node), so a neighbour met again is answered
//   without a cache lookup. Only the cache holds answers older than the search: the top search
//   takes the true ones from the index by subsumed class and reads the cache itself only for a
//   class that has a stored false answer.

#include "model/knowledgebase/KBWrapper.h"

#include "model/ids/IdLookup.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <cstdint>

namespace dozuv {
namespace {

bool holdsNothing(const SemanticDescription& d) {
    return holdsId(d.atomicConcepts, nothing);
}

// Whether the names the two known normal forms mention rule out that `a` (not Nothing) is
// subsumed by `b`: `a` must mention everything `b` mentions, its key first of all.
bool ruledOut(const KnownNormalForm& a, const KnownNormalForm& b) {
    if ((b.signature & ~a.signature) != 0) return true;
    return b.hasKey && !holdsId(a.description->atomicConcepts, b.key);
}

// A node whose positive neighbours are being walked: they lie in the walk's buffer from
// `next` to `end`.
struct SearchFrame {
    std::size_t begin;
    std::size_t next;
    std::size_t end;
};

// The shared shape of both searches: enter a node, collect its positive neighbours; a node
// without any is a result; otherwise continue into each positive neighbour not visited yet.
// `visited` starts empty and ends holding the nodes entered. `positivesOf(node, out)` appends
// the node's positive neighbours to `out`, the walk's buffer in `state`.
template <class Positives>
std::vector<Node*> depthFirstSearch(Node& start, NodeMarks& visited, SearchState& state,
                                    Positives positivesOf) {
    std::vector<Node*> result;
    std::vector<SearchFrame> stack;
    EnteredNodes& entered = state.entered;
    entered.clear();
    std::vector<Node*>& buffer = state.positivesBuffer;
    buffer.clear();
    auto enter = [&](Node& node) {
        visited.insert(node);
        entered.insert(&node);
        const std::size_t begin = buffer.size();
        positivesOf(node, buffer);
        if (buffer.size() == begin) {
            result.push_back(&node);
        } else {
            // Those not entered yet are read soon: start loading them all at once.
            for (std::size_t i = begin; i < buffer.size(); ++i)
                __builtin_prefetch(buffer[i]);
            stack.push_back(SearchFrame{begin, begin, buffer.size()});
        }
    };
    enter(start);
    while (!stack.empty()) {
        SearchFrame& frame = stack.back();
        if (frame.next == frame.end) {
            buffer.resize(frame.begin);
            stack.pop_back();
            continue;
        }
        Node* x = buffer[frame.next++];
        if (!entered.contains(x)) enter(*x);
    }
    return result;
}

// The descendant rule of one bottom search: is a node below every member of the predecessor
// list? For each node met, the members above it are found once, from those above its
// predecessors. Should the walk meet a cycle (possible only in a degenerate taxonomy), the
// memo is abandoned for the plain upward walk.
class DescendantRule {
public:
    DescendantRule(SearchState& state, const std::vector<Node*>& predecessors,
                   std::size_t nodeCount)
        : s_(state), p_(predecessors), plain_(predecessors.size() > 64) {
        if (plain_ || p_.empty()) return;
        all_ = p_.size() == 64 ? ~0ULL : (1ULL << p_.size()) - 1;
        if (s_.aboveStamps.size() < nodeCount) {
            s_.aboveStamps.resize(nodeCount, 0);
            s_.aboveMasks.resize(nodeCount, 0);
            s_.aboveDone.resize(nodeCount, false);
        }
        if (++s_.aboveEpoch == 0) {
            std::fill(s_.aboveStamps.begin(), s_.aboveStamps.end(), 0);
            s_.aboveEpoch = 1;
        }
    }

    bool belowAll(const Node& y) {
        if (p_.empty()) return true;
        if (plain_) return plainWalk(y);
        std::optional<std::uint64_t> mask = membersAbove(y);
        if (!mask) {
            plain_ = true;
            return plainWalk(y);
        }
        return *mask == all_;
    }

private:
    // The predecessors of every open node sit in one buffer (`pending_`), each frame's from
    // `begin` to `end`: a walk opens millions of frames on large taxonomies, too many to give
    // each a list of its own.
    struct Frame {
        const Node* node;
        std::size_t begin;
        std::size_t next;
        std::size_t end;
        std::uint64_t mask;
    };

    bool plainWalk(const Node& y) const {
        return std::all_of(p_.begin(), p_.end(),
                           [&](Node* p) { return isSuccessor(y, p->name()); });
    }

    // The members that the node itself stands for (by name or equivalent).
    std::uint64_t membersAt(const Node& q) const {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < p_.size(); ++i) {
            IriId x = p_[i]->name();
            if (q.name() == x || (q.equivalents() && q.equivalents()->contains(x)))
                bits |= 1ULL << i;
        }
        return bits;
    }

    bool stamped(const Node& n) const { return s_.aboveStamps[n.index()] == s_.aboveEpoch; }

    std::optional<std::uint64_t> membersAbove(const Node& y) {
        if (stamped(y)) {
            if (!s_.aboveDone[y.index()]) return std::nullopt;
            return s_.aboveMasks[y.index()];
        }
        auto open = [&](const Node& n) {
            s_.aboveStamps[n.index()] = s_.aboveEpoch;
            s_.aboveDone[n.index()] = false;
            const std::size_t begin = pending_.size();
            if (n.predecessors())
                n.predecessors()->forEach([&](IriId, Node* p) {
                    __builtin_prefetch(p); // read soon: wait for all of them together
                    pending_.push_back(p);
                });
            stack_.push_back(Frame{&n, begin, begin, pending_.size(), 0});
        };
        open(y);
        while (true) {
            Frame& f = stack_.back();
            if (f.next < f.end) {
                const Node& q = *pending_[f.next++];
                if (!stamped(q)) {
                    open(q);
                    continue;
                }
                if (!s_.aboveDone[q.index()]) {
                    stack_.clear();
                    pending_.clear();
                    return std::nullopt;
                }
                f.mask |= membersAt(q) | s_.aboveMasks[q.index()];
                continue;
            }
            const Node* done = f.node;
            std::uint64_t mask = f.mask;
            s_.aboveMasks[done->index()] = mask;
            s_.aboveDone[done->index()] = true;
            pending_.resize(f.begin);
            stack_.pop_back();
            if (stack_.empty()) return mask;
            stack_.back().mask |= membersAt(*done) | mask;
        }
    }

    SearchState& s_;
    const std::vector<Node*>& p_;
    bool plain_;
    std::uint64_t all_ = 0;
    std::vector<Frame> stack_;
    std::vector<Node*> pending_;
};

// Sizes the table of normal forms for every class interned so far, which includes the class of
// every node; done when a search starts, so that no record moves while the search holds it.
void sizeNormalForms(SearchState& state) {
    const std::size_t classes = OWLIRI::internedCount();
    if (state.normalForms.size() < classes) state.normalForms.resize(classes);
}

} // namespace

const KnownNormalForm* KBWrapper::knownNormalForm(IriId nodeName) {
    auto& forms = search_.normalForms;
    const auto at = static_cast<std::size_t>(nodeName);
    // Not known: the test computes the form itself (every node's class is in the table).
    if (at >= forms.size()) return nullptr;
    KnownNormalForm& known = forms[at];
    if (known.description != nullptr) return &known;
    if (!known.entryLooked) {
        known.entry = entry(nodeName);
        known.entryLooked = true;
    }
    const Entry* e = known.entry;
    if (e == nullptr || e->cached.state != Entry::Cached::State::normalized) return nullptr;
    known.description = e->cached.description.get();
    known.signature = signatureOf(*known.description);
    known.isNothing = known.description->isNothing();
    const std::vector<AtomicConcept>& atomics = known.description->atomicConcepts;
    if (holdsId(atomics, nodeName)) {
        known.key = static_cast<std::uint32_t>(nodeName);
        known.hasKey = true;
    } else if (!atomics.empty()) {
        auto specific = std::find_if(atomics.begin(), atomics.end(),
                                     [](const AtomicConcept& a) { return a.iriId() != thing; });
        known.key = static_cast<std::uint32_t>(specific != atomics.end() ? specific->iriId()
                                                                         : atomics.front().iriId());
        known.hasKey = true;
    }
    return &known;
}

bool KBWrapper::provablyNotSubsumed(IriId subsumed, IriId subsumer) {
    const KnownNormalForm* a = knownNormalForm(subsumed);
    if (a == nullptr || a->isNothing) return false;
    const KnownNormalForm* b = knownNormalForm(subsumer);
    return b != nullptr && ruledOut(*a, *b);
}

bool KBWrapper::runSearchTest(IriId subsumed, IriId subsumer) {
    // The normal forms in the order the test by names computes them, from the table when known.
    const KnownNormalForm* a = knownNormalForm(subsumed);
    std::shared_ptr<const SemanticDescription> computedA;
    if (a == nullptr) computedA = normalizedDescription(subsumed);
    const KnownNormalForm* b = knownNormalForm(subsumer);
    std::shared_ptr<const SemanticDescription> computedB;
    if (b == nullptr) computedB = normalizedDescription(subsumer);
    ++statistics_.subsumptionTests;
    // Most answers are true and stored: the places they go to load while the test runs.
    cache_.prefetch(subsumed, subsumer);
    subsumees_.prefetch(subsumer);
    const SemanticDescription& da = a != nullptr ? *a->description : *computedA;
    const SemanticDescription& db = b != nullptr ? *b->description : *computedB;
    bool answer = da.isSubsumedBy(db);
    if (answer) storeSearchAnswer(subsumed, subsumer);
    return answer;
}

// Decided from the name of the subsuming node alone: the top search meets many more nodes than
// it enters, and reading each node would cost a memory miss.
bool KBWrapper::isSubsumedInTopSearch(const Node& subsumed, IriId subsumer) {
    NodeAnswers& answers = search_.topAnswers;
    const auto at = static_cast<std::size_t>(subsumer);
    if (std::optional<bool> known = answers.find(at)) {
        ++statistics_.cacheHits;
        return *known;
    }
    const IriId s = subsumed.name();
    if (search_.soughtHadFalseAnswers) {
        if (std::optional<bool> known = cachedSubsumption({s, subsumer})) {
            ++statistics_.cacheHits;
            return answers.remember(at, *known);
        }
    }
    if (provablyNotSubsumed(s, subsumer)) return answers.remember(at, false);
    return answers.remember(at, runSearchTest(s, subsumer));
}

std::vector<Node*> KBWrapper::topSearch(Node& searchNode, Node& startNode,
                                        NodeMarks& alreadyVisited) {
    // Every answer for the class that the cache holds is either older than the search or the
    // search's own. The older true ones are known from the index of true answers; the cache
    // itself is read only when it held some false answer for the class at the start.
    sizeNormalForms(search_);
    NodeAnswers& answers = search_.topAnswers;
    answers.clear(search_.normalForms.size());
    const IriId s = searchNode.name();
    search_.soughtHadFalseAnswers = mayHaveFalseAnswersFor(s);
    // Answers are looked up by node name; one for a class without a node of its own name is
    // never looked up.
    subsumers_.forEach(s, [&](IriId x) {
        if (cachedSubsumption({s, x}) == true) answers.remember(static_cast<std::size_t>(x), true);
    });
    return depthFirstSearch(startNode, alreadyVisited, search_,
                            [&](Node& node, std::vector<Node*>& positives) {
                                positiveSuccessors(searchNode, node, positives);
                            });
}

// Whether the top search for the class of `searchNode` (a new node, not linked yet) from `top`
// would return [bottom] and change nothing that a later decision reads, so that the class can
// be made an equivalent of `bottom` without it. An unsatisfiable class defined by a complex
// equivalence otherwise costs a search that tests every node of the taxonomy.
//
// The search decides each successor from the answers the cache held for the class at the start
// (all true ones; the cache itself only when it held a false one) or by a test. When the cache
// holds no false answer with the class on the subsumed side, every decision is a true answer or
// a test, and when the class's normal form is Nothing every test is true: every successor is
// positive, the walk enters every node reachable from `top`, and its result is the list of those
// without successors, which is [bottom] when `bottom` is reached and every other node reached
// has a successor. Then `equivalenceCheck` merges the class into `bottom` and no bottom search
// follows. What the search leaves behind:
// - the true answers "class ⊑ X" it stores. Answers with the class on the subsumed side are read
//   only by a top search for that class (there is none later: the class has a node), by the
//   bottom search and equivalence check of a class being inserted, which read answers "Y ⊑ S"
//   for node names Y and the inserted class S (the class names no node once merged into
//   `bottom`, and S had no node when X was tested, so S is no X), and by the told subsumers of
//   a class, which compare node names only. So no decision reads them;
// - the normal forms its tests compute, whose unfolding fills memos that later unfoldings read.
//   The walk below requires the normal form of every node reached to be known already (owl:
//   Nothing without an entry unfolds to itself), so the skipped tests would compute none.
// The class's own normal form is computed here, and only once it is certain that the search
// would compute it first, at its first test: with no false answer for the class, a successor of
// `top` without a true answer is decided by a test, and the successors of `top` are decided
// before any other. Should the form not be Nothing, the search then runs with it known, exactly
// as after that first test.
bool KBWrapper::topSearchFindsOnlyBottom(Node& searchNode) {
    const IriId s = searchNode.name();
    if (mayHaveFalseAnswersFor(s)) return false;
    const Node& top = taxonomy_.top();
    const Node& bottom = taxonomy_.bottom();
    if (!top.successors()) return false;
    bool testedFirst = false;
    top.successors()->forEach([&](IriId x, Node*) {
        if (!testedFirst && cachedSubsumption({s, x}) != true) testedFirst = true;
    });
    if (!testedFirst) return false;
    if (!normalizedDescription(s)->isNothing()) return false;

    sizeNormalForms(search_);
    const bool nothingUnfoldsToItself = entry(nothing) == nullptr;
    NodeMarks& reached = search_.walked;
    reached.clear(taxonomy_.nodeCount());
    std::vector<const Node*>& stack = search_.walkStack;
    stack.clear();
    stack.push_back(&top);
    reached.insert(top);
    bool bottomReached = false;
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n == &bottom) {
            bottomReached = true;
            continue;
        }
        if (!n->successors() || n->successors()->empty()) return false;
        bool formsKnown = true;
        n->successors()->forEach([&](IriId x, Node* c) {
            if (!formsKnown || !reached.insert(*c)) return;
            formsKnown = knownNormalForm(x) != nullptr || (x == nothing && nothingUnfoldsToItself);
            stack.push_back(c);
        });
        if (!formsKnown) return false;
    }
    return bottomReached;
}

void KBWrapper::positiveSuccessors(Node& searchNode, Node& node, std::vector<Node*>& positives) {
    const IriId s = searchNode.name();
    if (!node.successors()) return;
    const Node::NodeSet& successors = *node.successors();
    auto positive = [&](IriId x) {
        return x == s || x == thing || s == nothing || isSubsumedInTopSearch(searchNode, x);
    };
    // A node with many successors (the upper levels of a large hierarchy) is not scanned. A
    // successor X whose normal form is known can subsume the class only when the class's normal
    // form holds X's key (an atomic concept of X's form, its own name when it has it); so the
    // successors are filed by key, and the candidates are those filed under the concepts of
    // the class's normal form, those the cache says subsume it, and those without a known key.
    // While the class's normal form is not computed yet (the first test computes it), the
    // successors are scanned in order; the rest are then selected by key.
    const bool wide = successors.size() > Node::kLoggedFrom && s != nothing;
    const KnownNormalForm* sought = wide ? knownNormalForm(s) : nullptr;
    std::uint32_t fromRank = 0;
    if (sought == nullptr || sought->isNothing) {
        if (!wide) {
            // Each decision reads an answer and a normal form by class id: start loading those
            // of all the successors at once rather than waiting for each in turn.
            const auto& forms = search_.normalForms;
            successors.forEach([&](IriId id, Node*) {
                const auto at = static_cast<std::size_t>(id);
                search_.topAnswers.prefetch(at);
                if (at < forms.size()) __builtin_prefetch(&forms[at]);
            });
        }
        bool scanned = true;
        std::uint64_t testsSeen = statistics_.subsumptionTests;
        successors.forEach([&](IriId id, Node* x) {
            if (!scanned) return;
            if (positive(id)) positives.push_back(x);
            if (!wide || statistics_.subsumptionTests == testsSeen) return;
            testsSeen = statistics_.subsumptionTests;
            sought = knownNormalForm(s);
            if (sought == nullptr || sought->isNothing) return;
            scanned = false;
            fromRank = successors.rank(id) + 1;
        });
        if (scanned) return;
    }
    const std::size_t nodeCount = taxonomy_.nodeCount();
    if (search_.successorsSeen.size() < nodeCount) {
        search_.successorsSeen.resize(nodeCount, 0);
        search_.openSuccessors.resize(nodeCount);
    }
    KeyFilings& filings = search_.keyFilings;
    auto slot = [&](IriId key) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(node.index()) << 32) ^
                                         static_cast<std::uint64_t>(key));
    };
    // Files `x` under its key; false when its key is not known yet.
    auto file = [&](Node& x) {
        const KnownNormalForm* form = knownNormalForm(x.name());
        if (form == nullptr || form->isNothing || !form->hasKey) return false;
        const std::int64_t at = slot(form->key);
        filings.add(form->key, node.index());
        search_.keyedLinks.push_back(SearchState::KeyedLink{
            &x, static_cast<std::uint32_t>(x.name()), search_.keyedHeads.find(at)});
        search_.keyedHeads.assign(at, static_cast<std::uint32_t>(search_.keyedLinks.size() - 1));
        return true;
    };
    std::vector<Node*>& open = search_.openSuccessors[node.index()];
    const std::vector<Node*>& added = node.successorsAdded();
    for (std::uint32_t& i = search_.successorsSeen[node.index()]; i < added.size(); ++i)
        if (!file(*added[i])) open.push_back(added[i]);

    // Candidates by class id with their place among the successors, so that neither selecting
    // nor ordering them reads the nodes.
    NodeMarks& listed = search_.successorsListed;
    listed.clear(search_.normalForms.size());
    using Candidate = SearchState::Candidate;
    std::vector<Candidate>& candidates = search_.keyedCandidates;
    candidates.clear();
    auto consider = [&](Node* x, IriId name) {
        const std::uint32_t rank = successors.rank(name);
        if (rank == IdIndex::kAbsent || rank < fromRank) return;
        if (successors.atRank(rank) == x && listed.insert(static_cast<std::size_t>(name)))
            candidates.push_back(Candidate{rank, name, x});
    };
    auto considerName = [&](IriId name) {
        if (Node* const* x = successors.find(name)) consider(*x, name);
    };
    // The concepts of the class that may have successors filed under them here: most are filed
    // under other nodes only, which a flat array tells without a lookup.
    std::vector<std::int64_t>& slots = search_.keySlots;
    slots.clear();
    for (const AtomicConcept& a : sought->description->atomicConcepts) {
        if (!filings.mayHave(static_cast<std::uint32_t>(a.iriId()), node.index())) continue;
        slots.push_back(slot(a.iriId()));
        search_.keyedHeads.prefetch(slots.back()); // the lookups below wait for memory together
    }
    for (std::int64_t at : slots)
        for (std::uint32_t i = search_.keyedHeads.find(at); i != IdIndex::kAbsent;
             i = search_.keyedLinks[i].next)
            consider(search_.keyedLinks[i].successor, search_.keyedLinks[i].name);
    subsumers_.forEach(s, considerName); // checked against the cache when decided
    considerName(s);
    considerName(thing);
    std::size_t kept = 0;
    for (Node* x : open) {
        Node* const* current = successors.find(x->name());
        if (current == nullptr || *current != x) continue; // no longer a successor
        if (file(*x)) {
            // Filed now; a candidate when filed under a concept of the class.
            if (holdsId(sought->description->atomicConcepts, knownNormalForm(x->name())->key))
                consider(x, x->name());
            continue;
        }
        open[kept++] = x;
        consider(x, x->name());
    }
    open.resize(kept);

    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    for (const Candidate& c : candidates)
        if (positive(c.name)) positives.push_back(c.node);
}

std::vector<Node*> KBWrapper::bottomSearch(Node& searchNode, Node& startNode,
                                           NodeMarks& alreadyVisited,
                                           const std::vector<Node*>& predecessors) {
    const IriId s = searchNode.name();
    sizeNormalForms(search_);
    DescendantRule below(search_, predecessors, taxonomy_.nodeCount());
    auto byShortcut = [&](const Node& y) {
        return s == y.name() || s == thing || y.name() == nothing;
    };
    // The rules after the shortcuts: a cached answer, else the descendant rule, else the test.
    NodeAnswers& answers = search_.bottomAnswers;
    answers.clear(taxonomy_.nodeCount());
    // The cache's true answers for the class are known from the index by subsumer; the cache
    // itself is read only for a class that has some false answer stored. During the search the
    // cache gains only the search's own answers, which `answers` holds.
    NodeMarks& knownTrue = search_.soughtSubsumees;
    knownTrue.clear(search_.normalForms.size());
    subsumees_.forEach(s, [&](IriId y) {
        if (cachedSubsumption({y, s}) == true) knownTrue.insert(static_cast<std::size_t>(y));
    });
    // The walk down from the first predecessor (looking for leaves) marks the nodes it reaches:
    // each lies below that predecessor, which settles the descendant rule when it is the only one.
    NodeMarks& walked = search_.walked;
    walked.clear(taxonomy_.nodeCount());
    const Node* onlyPredecessor = predecessors.size() == 1 ? predecessors.front() : nullptr;
    auto belowOnlyPredecessor = [&](const Node& y) {
        return onlyPredecessor != nullptr && &y != onlyPredecessor && walked.contains(y);
    };
    auto decide = [&](Node& y) {
        if (std::optional<bool> known = answers.find(y)) {
            ++statistics_.cacheHits;
            return *known;
        }
        const IriId name = y.name();
        if (knownTrue.contains(static_cast<std::size_t>(name))) {
            ++statistics_.cacheHits;
            return answers.remember(y, true);
        }
        if (mayHaveFalseAnswersFor(name)) {
            if (std::optional<bool> known = cachedSubsumption({name, s})) {
                ++statistics_.cacheHits;
                return answers.remember(y, *known);
            }
        }
        if (provablyNotSubsumed(name, s)) return answers.remember(y, false);
        if (!belowOnlyPredecessor(y) && !below.belowAll(y)) return answers.remember(y, false);
        return answers.remember(y, runSearchTest(name, s));
    };
    return depthFirstSearch(
        startNode, alreadyVisited, search_, [&](Node& node, std::vector<Node*>& positives) {
            if (!node.predecessors()) return;
            if (&node == &taxonomy_.bottom() && s != thing) {
                positiveLeaves(
                    searchNode, predecessors, [&](Node& y) { return byShortcut(y) || decide(y); },
                    positives);
                return;
            }
            node.predecessors()->forEach([&](IriId, Node* y) {
                if (byShortcut(*y) || decide(*y)) positives.push_back(y);
            });
        });
}

// Walks down from each of the first few of `predecessors` in turns, a node at a time, each
// within `budget` nodes; the leaves met by the first walk to finish, or null when each reached
// more than its budget. Any one walk finds every leaf below all the predecessors, so the cost
// is that of the walk below the smallest part of the taxonomy, times the number of walks.
//
// A turn of a walk first marks the successors of the node it took in its previous turn, then
// takes the next node and starts loading its successors, which the other walks' turns give
// time to arrive. Each walk thus does the same steps in the same order as when a turn marked
// the successors of the node it took right away, one round later; since a walk's end (empty
// stack, or over its budget) depends on its own steps alone and turns go in the same order,
// the same walk finishes first with the same leaves.
const std::vector<Node*>* KBWrapper::leavesBelowOneOf(const std::vector<Node*>& predecessors,
                                                      std::size_t budget) {
    const auto walks =
        static_cast<unsigned>(std::min<std::size_t>(predecessors.size(), WalkMarks::kWalks));
    WalkMarks& marks = search_.walkMarks;
    marks.clear(taxonomy_.nodeCount());
    std::vector<DownWalk>& downWalks = search_.downWalks;
    if (downWalks.size() < walks) downWalks.resize(walks);
    for (unsigned w = 0; w < walks; ++w) {
        DownWalk& walk = downWalks[w];
        walk.stack.assign(1, predecessors[w]);
        walk.loading = nullptr;
        walk.leaves.clear();
        walk.budget = budget;
        walk.over = false;
        marks.insert(*predecessors[w], w);
    }
    const Node* const bottom = &taxonomy_.bottom();
    unsigned running = walks;
    auto markSuccessors = [&](DownWalk& walk, unsigned w, const Node& n) {
        // The successors are loaded by now: their marks load together before being set.
        n.successors()->forEach([&](IriId, Node* c) {
            if (c != bottom) marks.prefetch(*c);
        });
        n.successors()->forEach([&](IriId, Node* c) {
            if (walk.over || c == bottom || !marks.insert(*c, w)) return;
            if (walk.budget-- == 0) {
                walk.over = true;
                --running;
                return;
            }
            // As in the walk from a single predecessor: leaves by their bottom successor,
            // and nothing to walk below a leaf whose only successor is the bottom node.
            if (c->hasNothingSuccessor()) {
                walk.leaves.push_back(c);
                if (c->successors()->size() == 1) return;
            }
            walk.stack.push_back(c);
        });
    };
    while (running > 0) {
        for (unsigned w = 0; w < walks; ++w) {
            DownWalk& walk = downWalks[w];
            if (walk.over) continue;
            if (walk.loading != nullptr) {
                const Node* n = walk.loading;
                walk.loading = nullptr;
                markSuccessors(walk, w, *n);
                if (walk.over) continue;
            }
            if (walk.stack.empty()) return &walk.leaves;
            const Node* n = walk.stack.back();
            walk.stack.pop_back();
            if (!n->successors()) continue;
            n->successors()->forEach([](IriId, Node* c) {
                __builtin_prefetch(c);
                __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
            });
            walk.loading = n;
        }
    }
    return nullptr;
}

template <class Decide>
void KBWrapper::positiveLeaves(Node& searchNode, const std::vector<Node*>& predecessors,
                               Decide decide, std::vector<Node*>& positives) {
    const Node::NodeSet& leaves = *taxonomy_.bottom().predecessors();
    const IriId s = searchNode.name();
    const std::size_t nodeCount = taxonomy_.nodeCount();

    // Leaves the cache knows to be subsumed: positive wherever they stand.
    NodeMarks& listed = search_.candidates;
    listed.clear(nodeCount);
    std::vector<Node*>& candidates = search_.leafCandidates;
    candidates.clear();
    const NodeMarks& knownTrue = search_.soughtSubsumees;
    subsumees_.forEach(s, [&](IriId y) {
        Node* const* leaf = leaves.find(y);
        if (leaf == nullptr || listed.contains(**leaf)) return;
        if (!knownTrue.contains(static_cast<std::size_t>(y))) return;
        listed.insert(**leaf);
        candidates.push_back(*leaf);
    });

    // Every other positive leaf lies below each predecessor: walk down from one, unless it
    // reaches more nodes than there are leaves. Below several, a walk from each of the first
    // few runs in turns, and the first to finish gives the leaves. Which walk gives them
    // changes no answer: a leaf met by one walk and not by another is not below every
    // predecessor and has no true answer cached, so it is decided negative, by a cached false
    // answer, its known normal form or the descendant rule, with nothing tested or stored.
    bool enumerated = false;
    const bool walkable = !predecessors.empty() && taxonomy_.edgesAreSymmetric() &&
                          std::none_of(predecessors.begin(), predecessors.end(),
                                       [](Node* p) { return p->name() == thing; });
    if (walkable && predecessors.size() > 1) {
        if (const std::vector<Node*>* found = leavesBelowOneOf(predecessors, leaves.size())) {
            for (Node* c : *found)
                if (listed.insert(*c)) candidates.push_back(c);
            enumerated = true;
            if (found != &search_.downWalks.front().leaves) ++statistics_.leavesFromLaterWalks;
        }
    } else if (walkable) {
        NodeMarks& walked = search_.walked;
        walked.clear(nodeCount);
        std::vector<const Node*> stack{predecessors.front()};
        walked.insert(*predecessors.front());
        std::size_t budget = leaves.size();
        enumerated = true;
        while (!stack.empty() && enumerated) {
            const Node* n = stack.back();
            stack.pop_back();
            if (!n->successors()) continue;
            // Every successor is read below: start loading them all at once (both lines that
            // hold its number, marks and the size of its successor set).
            n->successors()->forEach([](IriId, Node* c) {
                __builtin_prefetch(c);
                __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
            });
            n->successors()->forEach([&](IriId, Node* c) {
                if (!enumerated || c == &taxonomy_.bottom() || !walked.insert(*c)) return;
                if (budget-- == 0) {
                    enumerated = false;
                    return;
                }
                // With every edge recorded on both ends, the leaves are the nodes that list
                // the bottom node as a successor: asked of the node, which the walk reads
                // anyway, rather than of the large map of all leaves.
                if (c->hasNothingSuccessor()) {
                    if (listed.insert(*c)) candidates.push_back(c);
                    // Below a leaf whose only successor is the bottom node there is nothing
                    // more to walk: not reading its successors saves a memory miss per leaf.
                    if (c->successors()->size() == 1) return;
                }
                stack.push_back(c);
            });
        }
    }
    if (enumerated) {
        if (Node* const* own = leaves.find(s); own != nullptr && listed.insert(**own))
            candidates.push_back(*own);
        // In the leaves' order, each leaf's place looked up once.
        std::vector<std::pair<std::uint32_t, Node*>>& ranked = search_.rankedLeaves;
        ranked.clear();
        for (Node* y : candidates)
            ranked.emplace_back(leaves.rank(y->name()), y);
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Each is decided from its normal form: start loading those all at once.
        const auto& forms = search_.normalForms;
        for (const auto& [rank, y] : ranked)
            __builtin_prefetch(&forms[static_cast<std::size_t>(y->name())]);
        for (const auto& [rank, y] : ranked)
            if (decide(*y)) positives.push_back(y);
        return;
    }

    // Scan every leaf; the cheap rules decide almost all of them, from the leaf's name (its key
    // among the leaves) without reading its node: those the cache holds true answers for are
    // positive, and most others are ruled out by their normal forms.
    const auto& forms = search_.normalForms;
    leaves.forEach(
        [&](IriId id, Node*) { __builtin_prefetch(&forms[static_cast<std::size_t>(id)]); });
    const KnownNormalForm* sought = nullptr;
    leaves.forEach([&](IriId id, Node* y) {
        bool positive;
        if (id == s || id == nothing) {
            positive = true;
        } else if (knownTrue.contains(static_cast<std::size_t>(id))) {
            ++statistics_.cacheHits;
            positive = true;
        } else {
            if (sought == nullptr) sought = knownNormalForm(s);
            const KnownNormalForm* leaf = sought != nullptr ? knownNormalForm(id) : nullptr;
            if (leaf != nullptr && !leaf->isNothing && ruledOut(*leaf, *sought))
                positive = false; // cached answers for it, if any, are false
            else
                positive = decide(*y);
        }
        if (positive) positives.push_back(y);
    });
}

std::optional<std::vector<Node*>> KBWrapper::toldSubsumers(IriId iriId,
                                                           const std::vector<IriId>& between) {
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
        for (const AtomicConcept& a : told)
            ids.push_back(a.iriId());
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
        bool mayClash =
            !d.negatedConcepts.empty() || !d.greaterThanRoles.empty() || !d.lessThanRoles.empty();
        if (mayClash && holdsNothing(*normalizedDescription(node.name()))) return unsatisfiable;
        return candidates;
    }
    if (holdsNothing(*normalizedDescription(node.name()))) return unsatisfiable;
    return std::nullopt;
}

} // namespace dozuv
