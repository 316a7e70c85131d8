#pragma once

#include "model/classification/SearchState.h"
#include "model/classification/SubsumptionCache.h"
#include "model/classification/Taxonomy.h"
#include "model/description/Item.h"
#include "model/description/NormalizationMemo.h"
#include "model/ids/IdOrderedMap.h"
#include "model/knowledgebase/KBTypes.h"
#include "ontology/OWLOntology.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace dozuv {

class KBLoader;
class SharedFillers;
class Unfolder;

/// The knowledge base: every named class of an ontology with its told definition, what was
/// learnt while loading, the subsumption cache and the taxonomy. Built once from an ontology;
/// afterwards it unfolds and normalises descriptions, exports items and classifies.
/// Reading operations fill caches, so a knowledge base is used by one thread at a time.
class DOZUV_API KBWrapper {
public:
    /// Loads every named class of `ontology` with its subclass, equivalent-classes and
    /// disjoint-classes axioms. Keeps no reference to the ontology.
    explicit KBWrapper(const OWLOntology& ontology);
    KBWrapper(const KBWrapper&) = delete;
    KBWrapper& operator=(const KBWrapper&) = delete;
    ~KBWrapper();

    // Export.

    /// One item per loaded class, with its normalised (or told) description.
    IdOrderedMap<ItemPtr> tBox(bool normalized);
    /// One item per named individual of `ontology`, described by its asserted types, unfolded
    /// and normalised against this knowledge base when `normalized`.
    IdOrderedMap<ItemPtr> aBox(const OWLOntology& ontology, bool normalized);

    // Normal forms against this knowledge base.

    /// The normalised description of the class of `atomicConcept`.
    SemanticDescription normalized(const AtomicConcept& atomicConcept);
    /// `description` unfolded against the told definitions, then normalised.
    SemanticDescription normalized(const SemanticDescription& description);
    /// The description holding only `role` (neither unfolded nor normalised).
    SemanticDescription normalized(const GreaterThanRole& role) const;
    /// The description holding only `role` (neither unfolded nor normalised).
    SemanticDescription normalized(const LessThanRole& role) const;
    /// The description holding only `role`, unfolded, then normalised.
    SemanticDescription normalized(const UniversalRole& role);
    /// A new item with the same IRI and the item's description unfolded and normalised.
    ItemPtr normalized(const Item& item);

    // Standard inferences.

    /// True unless some class is found equivalent to owl:Nothing.
    bool isConsistent();
    /// Classifies every loaded class into the taxonomy (once).
    void classify();
    /// False when the normal form of the class holds owl:Nothing.
    bool isSatisfiable(OWLIRI conceptIri);
    /// The classes found equivalent to owl:Nothing.
    std::vector<OWLIRI> unsatisfiableConcepts();

    // Internal to the library.

    /// The normalised, unfolded description of the class `iriId` (memoised in its entry).
    std::shared_ptr<const SemanticDescription> normalizedDescription(IriId iriId);
    /// `description` unfolded against the told definitions, not normalised.
    SemanticDescription unfolded(const SemanticDescription& description);
    /// `description` unfolded as above into `into` (another description, whose lists' room is
    /// reused), taking the unfoldings of the shared fillers of `fillers` from there when they
    /// are still valid, and leaving new ones there.
    void unfolded(const SemanticDescription& description, SharedFillers& fillers,
                  SemanticDescription& into);
    /// Translates a class expression into `into`; returns the named classes at its top level.
    std::vector<OWLClass> load(const OWLClassExpression& expression, SemanticDescription& into,
                               bool collectFeatures);
    /// Translates an individual's type into `into`, its fillers taken from (and added to)
    /// `fillers`.
    void loadType(const OWLClassExpression& expression, SemanticDescription& into,
                  SharedFillers& fillers);
    /// Classifies; stops at the first class equivalent to owl:Nothing when
    /// `stopIfInconsistent`. False when it stopped for that reason.
    bool computeTaxonomy(bool stopIfInconsistent);

    // Read access to the state, for the classification, queries, reports and tests.

    /// The loaded classes by `iriId` (equivalent classes share an entry), in loading order.
    const IdOrderedMap<Entry*>& ontology() const { return ontology_; }
    Entry* entry(IriId iriId) const;
    KBFeatures features() const { return features_; }
    const KBState& state() const { return state_; }
    const IdOrderedSet& superClasses() const { return superClasses_; }
    const IdOrderedSet& conceptsInCycle() const { return conceptsInCycle_; }
    bool isTriviallyConsistent();
    bool isTriviallyInconsistent();
    /// The known answer for `key`, if any.
    std::optional<bool> cachedSubsumption(SubsumptionKey key) const;
    /// How many answers the cache holds.
    std::size_t cacheSize() const { return cache_.size(); }
    Taxonomy& taxonomy() { return taxonomy_; }
    const Taxonomy& taxonomy() const { return taxonomy_; }
    const std::optional<std::vector<IriId>>& classificationOrder() const {
        return classificationOrder_;
    }

    /// Work done by classification so far.
    struct Statistics {
        std::uint64_t subsumptionTests = 0; ///< structural tests run
        std::uint64_t cacheHits = 0;        ///< answers found in the cache
        /// classes found equivalent to owl:Nothing where a top search could only have said so
        std::uint64_t searchesSkipped = 0;
        /// bottom searches below several predecessors whose leaves came from the walk below
        /// another predecessor than the first, which finished first
        std::uint64_t leavesFromLaterWalks = 0;
    };
    const Statistics& statistics() const { return statistics_; }
    /// Changes whenever the memoised unfolding of some class changes: unfolding a description
    /// twice at the same version gives the same result.
    std::uint64_t memoVersion() const { return memoVersion_; }

private:
    friend class KBLoader;
    friend class Unfolder;

    std::vector<OWLClass> translate(const OWLClassExpression& expression, SemanticDescription& into,
                                    bool collectFeatures, int depth);
    void translateInto(const OWLClassExpression& expression, SemanticDescription& into,
                       bool collectFeatures, int depth, std::vector<OWLClass>* named,
                       SharedFillers* fillers);
    void collectFeaturesOf(const SemanticDescription& description);
    Entry& createEntry(SemanticDescription description, Entry::EquivalenceType type,
                       std::optional<std::vector<IriId>> equivalents);
    void preprocessThing();
    void preprocessNothing(const OWLOntology& ontology);
    void setCache(IriId subsumed, IriId subsumer, bool value);
    void storeSearchAnswer(IriId subsumed, IriId subsumer);

    // Classification.
    bool isSubsumedCached(IriId subsumed, IriId subsumer);
    bool runSubsumptionTest(IriId subsumed, IriId subsumer);
    bool runSearchTest(IriId subsumed, IriId subsumer);
    /// Whether the cache may hold a false answer with `subsumed` on the subsumed side.
    bool mayHaveFalseAnswersFor(IriId subsumed) const {
        auto i = static_cast<std::size_t>(subsumed);
        return i >= answeredFalseAsSubsumed_.size() || answeredFalseAsSubsumed_[i];
    }
    bool isSubsumedInTopSearch(const Node& subsumed, IriId subsumer);
    const KnownNormalForm* knownNormalForm(IriId nodeName);
    bool provablyNotSubsumed(IriId subsumed, IriId subsumer);
    std::vector<Node*> topSearch(Node& searchNode, Node& startNode, NodeMarks& alreadyVisited);
    bool topSearchFindsOnlyBottom(Node& searchNode);
    std::vector<Node*> bottomSearch(Node& searchNode, Node& startNode, NodeMarks& alreadyVisited,
                                    const std::vector<Node*>& predecessors);
    /// Appends the successors of `node` that subsume `searchNode`'s class to `positives`.
    void positiveSuccessors(Node& searchNode, Node& node, std::vector<Node*>& positives);
    const std::vector<Node*>* leavesBelowOneOf(const std::vector<Node*>& predecessors,
                                               std::size_t budget);
    template <class Decide>
    void positiveLeaves(Node& searchNode, const std::vector<Node*>& predecessors, Decide decide,
                        std::vector<Node*>& positives);
    std::optional<std::vector<Node*>> optimizedPredecessors(Node& node, const Entry& entry);
    std::optional<std::vector<Node*>> toldSubsumers(IriId iriId, const std::vector<IriId>& between);
    Node* equivalenceCheck(Node* node, IriId iriId, std::vector<Node*>& predecessors);

    IdOrderedMap<Entry*> ontology_;
    std::deque<Entry> entryStorage_;
    KBFeatures features_;
    KBState state_;
    IdOrderedSet superClasses_;
    IdOrderedSet conceptsInCycle_;
    std::optional<bool> isTriviallyConsistent_;
    std::optional<bool> isTriviallyInconsistent_;
    SubsumptionCache cache_;
    TrueAnswerIndex subsumees_; // the true answers of cache_, by subsumer
    TrueAnswerIndex subsumers_; // the true answers of cache_, by subsumed class
    // By iriId: whether some false answer of cache_ has the class on the subsumed side.
    std::vector<bool> answeredFalseAsSubsumed_;
    SearchState search_;
    Taxonomy taxonomy_;
    std::optional<std::vector<IriId>> classificationOrder_;
    Statistics statistics_;
    NormalizationMemo normalizationMemo_; // class definitions share fillers
    // Conjuncts of the intersections being translated, innermost last, and the walk's stack.
    std::vector<TermId> conjuncts_;
    std::vector<TermId> conjunctStack_;
    std::uint64_t memoVersion_ = 0;
};

/// How deep universal restrictions may nest in a description read from an ontology; deeper
/// ones are dropped while loading, so that every recursive operation on descriptions stays
/// within a small, fixed amount of stack.
constexpr int kMaxUniversalNesting = 256;

} // namespace dozuv
