/*
 * Builds and edits the graph of class nodes between the `thing` and `nothing` nodes, and walks it
 * to answer queries. An edge is stored as two halves, a successor on the upper node and a
 * predecessor on the lower one. `addSuccessor` and `addPredecessor` write one half, so `addLink`,
 * the constructor and `markEquivalent` call them in pairs. The taxonomy's name map is separate
 * from the equivalents held by a node, and `markEquivalent` updates both. The reachability
 * functions follow one direction of edges with an explicit stack.
 */
#include "model/classification/Taxonomy.h"

#include "model/description/TextOrder.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <utility>

namespace dozuv {

// Nothing can lie below the bottom node, so there the successor's name joins the equivalents
// instead of becoming an edge, and `edgesAreSymmetric` turns false.
void Node::addSuccessor(Node& successor) {
    if (successor.name_ == name_) return;
    if (name_ == nothing) {
        absorbedNeighbour_ = true;
        addEquivalent(successor.name_);
        return;
    }
    if (!successors_) successors_.emplace();
    // A name already present stops here, so the log below gains no second entry for a successor
    // still listed.
    if (!successors_->insert(successor.name_, &successor)) return;
    if (successor.name_ == nothing) hasNothingSuccessor_ = true;
    // The log starts as a copy of the set when it passes 16 entries: the 17th successor triggers
    // the copy and is already in it, so it is not pushed separately. Later ones are appended even
    // if the set shrinks again.
    if (!successorsAdded_.empty())
        successorsAdded_.push_back(&successor);
    else if (successors_->size() > kLoggedFrom)
        successorsAdded_ = successors_->values();
}

void Node::addPredecessor(Node& predecessor) {
    if (predecessor.name_ == name_) return;
    if (name_ == thing) {
        absorbedNeighbour_ = true;
        addEquivalent(predecessor.name_);
        return;
    }
    if (!predecessors_) predecessors_.emplace();
    predecessors_->insert(predecessor.name_, &predecessor);
}

void Node::addEquivalent(IriId iriId) {
    if (iriId == name_) return;
    if (!equivalents_) equivalents_.emplace();
    equivalents_->insert(iriId);
}

void Node::addLink(const std::vector<Node*>& predecessors) {
    for (Node* p : predecessors) {
        addPredecessor(*p);
        p->addSuccessor(*this);
    }
}

void Node::addLink(const std::vector<Node*>& predecessors, const std::vector<Node*>& successors) {
    for (Node* p : predecessors) {
        for (Node* s : successors) {
            if (p->successors_ && p->successors_->contains(s->name_)) {
                // Goes through `removeSuccessor` so that the flag follows the set: when a leaf `p`
                // gets this node between it and bottom, `p` loses its flag here and this node
                // gains its own below.
                p->removeSuccessor(s->name_);
                if (s->predecessors_) s->predecessors_->erase(p->name_);
            }
        }
    }
    for (Node* p : predecessors) {
        addPredecessor(*p);
        p->addSuccessor(*this);
    }
    for (Node* s : successors) {
        addSuccessor(*s);
        s->addPredecessor(*this);
    }
}

void Node::removeSuccessor(IriId name) {
    // The flag is cleared only when an edge was really erased. `successorsAdded_` keeps the
    // removed node, so the log is no list of current successors.
    if (successors_ && successors_->erase(name) && name == nothing) hasNothingSuccessor_ = false;
}

void Node::removePredecessor(IriId name) {
    if (predecessors_) predecessors_->erase(name);
}

std::string Node::description() const {
    std::vector<IriId> members;
    if (equivalents_) members = equivalents_->items();
    members.push_back(name_);
    std::string out;
    auto take = [&](IriId special) {
        auto it = std::find(members.begin(), members.end(), special);
        if (it == members.end()) return false;
        members.erase(it);
        out = OWLIRI::fromId(special).string();
        return true;
    };
    // If both are members, `thing` leads and `nothing` is sorted with the rest.
    if (!take(thing)) take(nothing);
    std::vector<std::string_view> texts;
    texts.reserve(members.size());
    for (IriId id : members)
        texts.push_back(OWLIRI::fromId(id).string());
    std::stable_sort(texts.begin(), texts.end(), textLess);
    for (std::string_view t : texts) {
        if (!out.empty()) out += " = ";
        out += t;
    }
    return out;
}

Taxonomy::Taxonomy() {
    // Indices 0 and 1 follow the creation order that `createNode` continues from 2. A deque keeps
    // its elements in place when it grows at the end, so node pointers stay valid.
    top_ = &storage_.emplace_back(thing, 0);
    bottom_ = &storage_.emplace_back(nothing, 1);
    nodes_.assign(thing, top_);
    nodes_.assign(nothing, bottom_);
    top_->addSuccessor(*bottom_);
    bottom_->addPredecessor(*top_);
}

Node* Taxonomy::node(IriId iriId) const {
    Node* const* n = nodes_.find(iriId);
    return n ? *n : nullptr;
}

Node& Taxonomy::createNode(IriId name) {
    // The size is read before the element is added, so the index equals the number of earlier
    // nodes. The new node has no edges until it is linked.
    Node& n = storage_.emplace_back(name, static_cast<std::uint32_t>(storage_.size()));
    nodes_.assign(name, &n);
    return n;
}

Node& Taxonomy::markEquivalent(Node& node, IriId iriId) {
    if (iriId == node.name()) return node;
    Node* existing = this->node(iriId);
    Node* survivor = &node;
    Node* merged = nullptr;
    IriId nameToAdd = iriId;
    // `top_` and `bottom_` must keep pointing at live nodes, so here the given node is the one
    // dissolved and its name the one added. Callers must continue with the returned node.
    if (iriId == thing || iriId == nothing) {
        survivor = existing;
        merged = &node;
        nameToAdd = node.name();
    } else if (existing != nullptr) {
        merged = existing;
    }
    if (merged != nullptr) {
        // The merged node may still list the survivor as a neighbour. The loops below then add the
        // survivor to itself, which both add methods ignore, so no self-edge appears.
        survivor->removePredecessor(merged->name());
        survivor->removeSuccessor(merged->name());
        // Every class of the merged node now stands in the survivor: its own name too (it
        // differs from the name being added when that name was one of its equivalents), and
        // each of them is looked up to the survivor, so that no class keeps leading to a node
        // that is no longer linked into the taxonomy.
        auto moveOver = [&](IriId t) {
            if (t == survivor->name()) return;
            survivor->addEquivalent(t);
            nodes_.assign(t, survivor);
        };
        moveOver(merged->name());
        if (merged->equivalents()) merged->equivalents()->forEach(moveOver);
        // Each neighbour swaps the merged node for the survivor on its own side too. When the
        // survivor is top, a predecessor other than top becomes an equivalent rather than an edge.
        if (merged->predecessors()) {
            for (Node* v : merged->predecessors()->values()) {
                survivor->addPredecessor(*v);
                v->removeSuccessor(merged->name());
                v->addSuccessor(*survivor);
            }
        }
        if (merged->successors()) {
            for (Node* w : merged->successors()->values()) {
                survivor->addSuccessor(*w);
                w->removePredecessor(merged->name());
                w->addPredecessor(*survivor);
            }
        }
    }
    // For a class without a node this is the whole change. After a merge the name may have moved
    // over already, and adding it again is harmless.
    survivor->addEquivalent(nameToAdd);
    nodes_.assign(nameToAdd, survivor);
    return *survivor;
}

namespace {

// Preorder walk over predecessors (or successors), visiting a node only the first time its
// name enters `into`, exactly as a recursive walk would; an explicit stack keeps deep
// hierarchies off the call stack.
template <class Neighbours>
void insertAllReachable(const Node& start, IdOrderedSet& into, Neighbours neighbours) {
    struct Frame {
        std::vector<Node*> pending;
        std::size_t next = 0;
    };
    auto frameFor = [&](const Node& n) {
        const auto& set = neighbours(n);
        return Frame{set ? set->values() : std::vector<Node*>{}, 0};
    };
    std::vector<Frame> stack;
    // The start's own name is not inserted, only what its neighbours lead to.
    stack.push_back(frameFor(start));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.pending.size()) {
            stack.pop_back();
            continue;
        }
        Node* p = top.pending[top.next++];
        // Names in `into` before the call count as visited too, and the walk does not continue
        // through them. With B and C above A, and D above both, the order is B, D, then C; D is
        // skipped the second time.
        if (!into.insert(p->name())) continue;
        if (p->equivalents()) p->equivalents()->forEach([&](IriId id) { into.insert(id); });
        // Pushing may reallocate the stack and invalidate `top`, so it comes last, after `next`
        // has advanced.
        stack.push_back(frameFor(*p));
    }
}

} // namespace

void insertAllPredecessors(const Node& node, IdOrderedSet& into) {
    // The reference return type keeps the lambda from copying a node's whole set at each visit.
    insertAllReachable(
        node, into, [](const Node& n) -> const auto& { return n.predecessors(); });
}

void insertAllSuccessors(const Node& node, IdOrderedSet& into) {
    insertAllReachable(
        node, into, [](const Node& n) -> const auto& { return n.successors(); });
}

// Tests only nodes above the start, so the start's own name and equivalents do not count.
bool isSuccessor(const Node& node, IriId name) {
    // Every path is walked at most once: a node already examined cannot answer differently.
    IdOrderedSet visited;
    std::vector<const Node*> stack{&node};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!n->predecessors()) continue;
        bool found = false;
        n->predecessors()->forEach([&](IriId, Node* p) {
            // Returning leaves only the callback, so `found` turns the remaining calls into
            // no-ops.
            if (found) return;
            if (p->name() == name || (p->equivalents() && p->equivalents()->contains(name))) {
                found = true;
                return;
            }
            if (visited.insert(p->name())) stack.push_back(p);
        });
        if (found) return true;
    }
    return false;
}

std::optional<std::vector<Node*>> valuesFor(const IdOrderedMap<Node*>& map,
                                            const std::vector<IriId>& keys) {
    if (keys.empty()) return std::nullopt;
    std::vector<Node*> out;
    out.reserve(keys.size());
    // Keys that share a node, such as two equivalent classes, yield that node once per key.
    for (IriId k : keys) {
        Node* const* n = map.find(k);
        if (n == nullptr) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const Node& node) {
    auto names = [&](const std::optional<Node::NodeSet>& set) {
        if (!set) return;
        bool first = true;
        set->forEach([&](IriId, Node* n) {
            out << (first ? "" : ", ") << OWLIRI::fromId(n->name()).string();
            first = false;
        });
    };
    out << "Node(predecessors: [";
    names(node.predecessors());
    out << "], equivalents: [";
    out << node.description();
    out << "], successors: [";
    names(node.successors());
    return out << "])";
}

std::ostream& operator<<(std::ostream& out, const Taxonomy& taxonomy) {
    // Prints the top node and its direct neighbours, not the whole graph.
    return out << "Taxonomy(top: " << taxonomy.top() << ")";
}

} // namespace dozuv
