#pragma once

#include "model/classification/CompactIdMap.h"
#include "model/ids/IdOrderedMap.h"
#include "ontology/OWLIRI.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dozuv {

/// A node of the taxonomy: a set of equivalent named classes, linked to its direct
/// superclasses (predecessors) and direct subclasses (successors). Nodes belong to their
/// taxonomy. Neighbour and equivalent sets are absent until their first member and iterate in
/// insertion order; neighbours are keyed by node name, so two nodes with one name count once.
class DOZUV_API Node {
public:
    using NodeSet = CompactIdMap<Node*>;

    Node(IriId name, std::uint32_t index) : name_(name), index_(index) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// The class the node was created for.
    IriId name() const { return name_; }
    /// Dense number of the node in its taxonomy (creation order), for per-node arrays.
    std::uint32_t index() const { return index_; }
    /// The other classes the node stands for.
    const std::optional<CompactIdSet>& equivalents() const { return equivalents_; }
    /// The direct subsumers.
    const std::optional<NodeSet>& predecessors() const { return predecessors_; }
    /// The direct subsumees.
    const std::optional<NodeSet>& successors() const { return successors_; }
    /// True when owl:Nothing is among the direct subsumees: kept on the node, so that a walk
    /// tells the taxonomy's leaves from the nodes it reads anyway, without a set lookup.
    bool hasNothingSuccessor() const { return hasNothingSuccessor_; }
    /// Once a node has had more than `kLoggedFrom` successors: every node it has had as a
    /// successor since, in the order added (removed ones included), so that a reader can catch
    /// up with the successors added since it last looked. Empty before.
    const std::vector<Node*>& successorsAdded() const { return successorsAdded_; }
    static constexpr std::size_t kLoggedFrom = 16;

    /// Adds `successor` below this node; on the bottom node its name becomes an equivalent.
    void addSuccessor(Node& successor);
    /// Adds `predecessor` above this node; on the top node its name becomes an equivalent.
    void addPredecessor(Node& predecessor);
    /// Adds a class this node stands for (its own name is ignored).
    void addEquivalent(IriId iriId);
    /// Links this node under each of `predecessors`, keeping existing edges.
    void addLink(const std::vector<Node*>& predecessors);
    /// Links this node between `predecessors` and `successors`, dropping the direct edges
    /// between them that it now stands in.
    void addLink(const std::vector<Node*>& predecessors, const std::vector<Node*>& successors);

    void removeSuccessor(IriId name);
    void removePredecessor(IriId name);

    /// The node's classes as IRI texts joined by " = ", owl:Thing or owl:Nothing first.
    std::string description() const;

private:
    friend class Taxonomy;

    IriId name_;
    std::uint32_t index_;
    // Set on the top (bottom) node when a node was added as its predecessor (successor) and so
    // became an equivalent: that node then lists top (bottom) as a neighbour without the
    // reverse edge.
    bool absorbedNeighbour_ = false;
    bool hasNothingSuccessor_ = false;
    // The searches read the number and the neighbours of many nodes each: those first, so that
    // they share the node's first cache lines.
    std::optional<NodeSet> successors_;
    std::optional<NodeSet> predecessors_;
    std::optional<CompactIdSet> equivalents_;
    std::vector<Node*> successorsAdded_;
};

/// The classification graph: nodes of equivalent classes between `top` (owl:Thing) and
/// `bottom` (owl:Nothing), keyed by `iriId`.
class DOZUV_API Taxonomy {
public:
    Taxonomy();
    Taxonomy(const Taxonomy&) = delete;
    Taxonomy& operator=(const Taxonomy&) = delete;

    Node& top() const { return *top_; }
    Node& bottom() const { return *bottom_; }
    /// For every placed class (node names and equivalents), the node that stands for it.
    const IdOrderedMap<Node*>& nodes() const { return nodes_; }
    Node* node(IriId iriId) const;
    /// How many nodes were ever created (merged ones included): the bound of node indices.
    std::size_t nodeCount() const { return storage_.size(); }
    /// True while every edge is recorded on both of its nodes: a node lists p as predecessor
    /// exactly when p lists it as successor. Lost only in degenerate placements (a node
    /// linked above top or below bottom).
    bool edgesAreSymmetric() const {
        return !top_->absorbedNeighbour_ && !bottom_->absorbedNeighbour_;
    }

    /// A new node named `name`, registered under that name.
    Node& createNode(IriId name);
    /// Makes `node` and the class `iriId` one node, merging the class's existing node into it
    /// (or `node` into top/bottom) with all the classes it stands for; returns the node that
    /// stands for them all.
    Node& markEquivalent(Node& node, IriId iriId);

private:
    std::deque<Node> storage_;
    Node* top_;
    Node* bottom_;
    IdOrderedMap<Node*> nodes_;
};

/// Adds the names and equivalents of every node above `node` to `into`.
DOZUV_API void insertAllPredecessors(const Node& node, IdOrderedSet& into);
/// Adds the names and equivalents of every node below `node` to `into`.
DOZUV_API void insertAllSuccessors(const Node& node, IdOrderedSet& into);
/// True when some node above `node` has the name or the equivalent `name`.
DOZUV_API bool isSuccessor(const Node& node, IriId name);
/// The nodes stored under `keys`, in key order; absent when `keys` is empty or one is missing.
std::optional<std::vector<Node*>> valuesFor(const IdOrderedMap<Node*>& map,
                                            const std::vector<IriId>& keys);

/// Debugging views.
DOZUV_API std::ostream& operator<<(std::ostream& out, const Node& node);
DOZUV_API std::ostream& operator<<(std::ostream& out, const Taxonomy& taxonomy);

} // namespace dozuv
