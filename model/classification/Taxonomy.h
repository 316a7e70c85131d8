#pragma once

#include "model/ids/IdOrderedMap.h"
#include "ontology/OWLIRI.h"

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
    using NodeSet = IdOrderedMap<Node*>;

    explicit Node(IriId name) : name_(name) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// The class the node was created for.
    IriId name() const { return name_; }
    /// The other classes the node stands for.
    const std::optional<IdOrderedSet>& equivalents() const { return equivalents_; }
    /// The direct subsumers.
    const std::optional<NodeSet>& predecessors() const { return predecessors_; }
    /// The direct subsumees.
    const std::optional<NodeSet>& successors() const { return successors_; }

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
    IriId name_;
    std::optional<IdOrderedSet> equivalents_;
    std::optional<NodeSet> predecessors_;
    std::optional<NodeSet> successors_;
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
