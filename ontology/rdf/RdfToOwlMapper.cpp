/*
 * Reads a finished RdfGraph as an encoding of OWL and adds the axioms it finds to an ontology,
 * with warnings for structures that cannot be read. A few passes over the graph first fill arrays
 * indexed by node: the role of each blank node, declared and implied entity kinds, and the triples
 * that carry annotations. The header is read next, and then each triple is mapped in document
 * order, with blank-node expressions translated on demand and remembered. The later steps read
 * what the earlier passes stored, so the order in run() matters. Failure travels as kNoTerm: the
 * small translators return it, makeTerm() passes it on, and emit() drops the axiom with a warning.
 */
#include "RdfToOwlMapper.h"

#include "ontology/LargeArray.h"
#include "ontology/OWLOntologyManager.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>

namespace dozuv {
namespace {

// What a node is declared (rdf:type) or, failing that, used as.
enum EntityBit : std::uint8_t {
    // One bit per kind, because a node can be declared as several at once: an IRI typed both
    // owl:Class and owl:NamedIndividual holds 1 | 32 = 33.
    kClassBit = 1,
    kDatatypeBit = 2,
    kObjectPropertyBit = 4,
    kDataPropertyBit = 8,
    kAnnotationPropertyBit = 16,
    kIndividualBit = 32,
};

// The part a blank node plays in the graph's encoding of OWL structures.
enum class NodeRole : std::uint8_t {
    // IRI nodes keep this role too, apart from those typed owl:Ontology, which readHeader() marks.
    None,           // an anonymous individual, or unused
    Expression,     // class expression, data range or inverse property
    ListCell,       // a cell of an RDF list
    Facet,          // a facet restriction inside owl:withRestrictions
    AxiomNode,      // owl:Axiom: annotations of another triple
    AnnotationNode, // owl:Annotation: annotations of an annotation
    NaryAxiom,      // owl:AllDisjointClasses, owl:AllDisjointProperties, owl:AllDifferent
    NegativeAssertion,
    Ontology,
};

// The one reading of a property that an axiom is built with. Unknown means that neither
// declarations nor use decide it; each caller then applies its own fallback.
enum class PropertyKind : std::uint8_t { Unknown, Object, Data, Annotation };

// How far translate() has come with a blank node. InProgress nodes wait on its stack for their
// parts, so meeting one again as a part reveals a cycle. Done and Failed are final, which makes
// each node's translation a one-time cost.
enum class TranslationState : std::uint8_t { Unvisited, InProgress, Done, Failed };

// The structural triples of one node: the object of each (first occurrence), and its types.
struct NodeFacts {
    // A predicate the node does not have leaves its field at kNoRdfNode, so each field also
    // answers whether the predicate is there.
    RdfNodeId onProperty = kNoRdfNode;
    RdfNodeId onProperties = kNoRdfNode;
    RdfNodeId someValuesFrom = kNoRdfNode;
    RdfNodeId allValuesFrom = kNoRdfNode;
    RdfNodeId hasValue = kNoRdfNode;
    RdfNodeId hasSelf = kNoRdfNode;
    RdfNodeId minCardinality = kNoRdfNode;
    RdfNodeId maxCardinality = kNoRdfNode;
    RdfNodeId cardinality = kNoRdfNode;
    RdfNodeId minQualifiedCardinality = kNoRdfNode;
    RdfNodeId maxQualifiedCardinality = kNoRdfNode;
    RdfNodeId qualifiedCardinality = kNoRdfNode;
    RdfNodeId onClass = kNoRdfNode;
    RdfNodeId onDataRange = kNoRdfNode;
    RdfNodeId intersectionOf = kNoRdfNode;
    RdfNodeId unionOf = kNoRdfNode;
    RdfNodeId complementOf = kNoRdfNode;
    RdfNodeId oneOf = kNoRdfNode;
    RdfNodeId datatypeComplementOf = kNoRdfNode;
    RdfNodeId onDatatype = kNoRdfNode;
    RdfNodeId withRestrictions = kNoRdfNode;
    RdfNodeId inverseOf = kNoRdfNode;
    RdfNodeId first = kNoRdfNode;
    RdfNodeId rest = kNoRdfNode;
    RdfNodeId members = kNoRdfNode;
    RdfNodeId distinctMembers = kNoRdfNode;
    RdfNodeId annotatedSource = kNoRdfNode;
    RdfNodeId annotatedProperty = kNoRdfNode;
    RdfNodeId annotatedTarget = kNoRdfNode;
    RdfNodeId sourceIndividual = kNoRdfNode;
    RdfNodeId assertionProperty = kNoRdfNode;
    RdfNodeId targetIndividual = kNoRdfNode;
    RdfNodeId targetValue = kNoRdfNode;
    bool repeated = false;                  // a structural predicate occurs twice
    RdfTerm structuralType = RdfTerm::None; // owl:Axiom, owl:AllDifferent, ... when typed so
    bool typedClass = false;
    bool typedDatatype = false;
    bool typedRestriction = false;
    bool typedList = false;

    // Goes by the property alone. A node that is typed owl:Restriction but names no property is
    // not one here; build() gives it a message of its own.
    bool isRestriction() const { return onProperty != kNoRdfNode || onProperties != kNoRdfNode; }
    // A node that is merely typed as a class, datatype or restriction counts as well. It then gets
    // the Expression role instead of passing for an anonymous individual, and build() can say what
    // is missing if something uses it.
    bool isExpression() const {
        return isRestriction() || intersectionOf != kNoRdfNode || unionOf != kNoRdfNode ||
               complementOf != kNoRdfNode || oneOf != kNoRdfNode ||
               datatypeComplementOf != kNoRdfNode || onDatatype != kNoRdfNode ||
               inverseOf != kNoRdfNode || typedRestriction || typedClass || typedDatatype;
    }
};

// Identifies a triple by its node ids. Comparing ids is enough because equal terms share one node
// within a graph.
struct TripleKey {
    RdfNodeId subject;
    RdfNodeId predicate;
    RdfNodeId object;
    friend bool operator==(const TripleKey&, const TripleKey&) = default;
};

// Spreads all three ids over the low bits, the only ones ReifiedTriples::probe() keeps when it
// masks the hash.
struct TripleKeyHash {
    std::size_t operator()(const TripleKey& k) const noexcept {
        // The subject fills the upper 32 bits and the predicate the lower 32, so this first step
        // loses nothing of either.
        std::uint64_t h = (std::uint64_t{k.subject} << 32) ^ k.predicate;
        h ^= std::uint64_t{k.object} * 0x9E3779B97F4A7C15ULL;
        // Multiplication carries influence only towards higher bits, so the upper ones, where the
        // subject sits, are folded down before it.
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

// The owl:Axiom (or owl:Annotation) nodes that annotate each triple, in node order. Filled
// once, then sealed into a flat open-addressing table: the mapping asks it about most
// triples of an annotated document, and node-based maps cost a cache miss per probe.
class ReifiedTriples {
public:
    // Belongs before seal(): a pair added afterwards is not in the table and find() does not see
    // it.
    void add(const TripleKey& key, RdfNodeId node) { pairs_.push_back({key, node}); }

    // Sorts the pairs so that the nodes of one triple lie side by side in nodes_, then enters one
    // slot per distinct triple with the start and length of its run. With A sorting before B, the
    // pairs (A, 7), (B, 9), (A, 12) give nodes_ 7, 12, 9 and the slots A {first 0, count 2} and B
    // {first 2, count 1}.
    void seal() {
        auto less = [](const Pair& a, const Pair& b) {
            if (a.key.subject != b.key.subject) return a.key.subject < b.key.subject;
            if (a.key.predicate != b.key.predicate) return a.key.predicate < b.key.predicate;
            return a.key.object < b.key.object;
        };
        // The sort has to be stable: equal keys keep the order they were added in, which is
        // ascending node order, and emit() creates the annotated axioms in that order.
        std::stable_sort(pairs_.begin(), pairs_.end(), less);
        std::size_t capacity = 16;
        // Doubling from 16 keeps the capacity a power of two, as the mask in probe() requires, and
        // at least twice the number of pairs, so that free slots remain to end a search. Nine
        // pairs need 18 places and get 32.
        while (capacity < pairs_.size() * 2)
            capacity *= 2;
        slots_.assign(capacity, Slot{});
        nodes_.resize(pairs_.size());
        Slot* current = nullptr;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            nodes_[i] = pairs_[i].node;
            // After sorting, a key that differs from the previous one starts a new run. The
            // pointer stays valid because slots_ does not grow inside this loop.
            if (current == nullptr || !(current->key == pairs_[i].key)) {
                current = &slots_[probe(pairs_[i].key)];
                *current = Slot{pairs_[i].key, static_cast<std::uint32_t>(i), 0};
            }
            // The slot was written with count 0, which probe() takes for empty, so the count must
            // rise before the next key is probed.
            ++current->count;
        }
        pairs_ = {};
    }

    // The result is a view into nodes_. An unknown key ends at an empty slot, whose count of 0
    // gives an empty span.
    std::span<const RdfNodeId> find(const TripleKey& key) const {
        // Without any pairs there is nothing to find. The test also covers a table that was not
        // sealed, where slots_ is empty and must not be indexed.
        if (nodes_.empty()) return {};
        const Slot& slot = slots_[probe(key)];
        return {nodes_.data() + slot.first, slot.count};
    }

private:
    struct Pair {
        TripleKey key;
        RdfNodeId node;
    };
    // One distinct triple and its run in nodes_. Whether a slot is free is told by `count`, not by
    // the key.
    struct Slot {
        TripleKey key{kNoRdfNode, kNoRdfNode, kNoRdfNode};
        std::uint32_t first = 0;
        std::uint32_t count = 0; // 0: empty
    };

    // The slot of `key`, or the empty slot where it would go.
    std::size_t probe(const TripleKey& key) const {
        // Works as a mask only because seal() makes the size a power of two: 32 slots give 31,
        // binary 11111.
        std::size_t mask = slots_.size() - 1;
        std::size_t i = TripleKeyHash{}(key)&mask;
        // Linear probing, wrapping round at the end of the table. It stops because seal() leaves
        // at least half of the slots empty.
        while (slots_[i].count != 0 && !(slots_[i].key == key))
            i = (i + 1) & mask;
        return i;
    }

    // Input collected by add(); seal() turns it into the two tables below and empties it.
    std::vector<Pair> pairs_;
    // The annotating nodes, grouped by the triple they annotate.
    std::vector<RdfNodeId> nodes_;
    std::vector<Slot> slots_;
};

// Later warnings are only counted, and run() closes with one line that gives their number, so a
// report has at most 101 lines.
constexpr std::size_t kMaxWarningLines = 100;
// Bounds the recursion of annotationsOf(). Owl:Annotation nodes can annotate their own triples,
// and without a limit such a loop would not end.
constexpr int kMaxAnnotationNesting = 16;
// Marks a node that entity() has not looked up yet, so it must stay different from the value of
// every TermKind that entity() is called with.
constexpr std::uint8_t kNoEntityKind = UINT8_MAX;

// Returns a filled array as a value, so that the constructor can size the arrays in its member
// initialisers.
template <class T> LargeArray<T> filled(std::size_t count, T value) {
    LargeArray<T> array;
    array.assign(count, value);
    return array;
}

// Maps one graph, once: run() moves the report out, and the arrays describe that graph only. The
// graph and the ontology are held by reference and must outlive the mapper. Literal nodes carry
// term ids that are used here unchanged, so the graph must have been built on this ontology's own
// term store.
class Mapper {
public:
    // The arrays get one entry for each node the graph has now and are then indexed by node id
    // without a range check, so the graph must not gain nodes while it is being mapped.
    Mapper(const RdfGraph& graph, OWLOntology& ontology, std::uint64_t documentNumber,
           std::string_view documentName)
        : graph_(graph), ontology_(ontology), terms_(ontology.mutableTerms()),
          documentNumber_(documentNumber), documentName_(documentName),
          declared_(filled<std::uint8_t>(graph.nodeCount(), 0)),
          inferred_(filled<std::uint8_t>(graph.nodeCount(), 0)),
          roles_(filled(graph.nodeCount(), NodeRole::None)),
          translation_(filled(graph.nodeCount(), kNoTerm)),
          states_(filled(graph.nodeCount(), TranslationState::Unvisited)),
          entityKinds_(filled(graph.nodeCount(), kNoEntityKind)),
          iriTerms_(filled(graph.nodeCount(), kNoTerm)),
          listStamps_(filled<std::uint32_t>(graph.nodeCount(), 0)),
          isReifiedSubject_(graph.nodeCount(), false) {}

    // Runs the passes in the order their data requires. Nothing becomes an axiom before the whole
    // graph has been looked over, because a declaration may stand after the triples that depend on
    // it.
    RdfMappingReport run() {
        // Comes first: collectTypes() and isDataRangeNode() both consult the roles.
        assignRoles();
        collectTypes();
        // Needs the declared kinds from collectTypes(), since a filler that is declared a class or
        // datatype is what gives the hint.
        inferRestrictionProperties();
        // Must precede both the header and the axioms, which look up their annotations in the
        // tables sealed here.
        collectReifications();
        // Marks the ontology nodes, which mapTriple() then skips. Run later, it would let header
        // triples such as a label turn into axioms.
        readHeader();
        for (std::uint32_t i = 0; i < graph_.triples().size(); ++i)
            mapTriple(graph_.triple(i));
        // queue() adds axioms only when a batch is full, so the last, partly filled batch is added
        // here.
        ontology_.addQueuedAxioms();
        if (droppedWarnings_ > 0)
            report_.warnings.push_back(documentName_ + ": " + std::to_string(droppedWarnings_) +
                                       " more malformed structures");
        return std::move(report_);
    }

private:
    // ---- Facts about nodes ----------------------------------------------------------------

    NodeFacts factsOf(RdfNodeId node) const {
        // Scans the triples of the node on each call and returns the result by value; nothing is
        // cached. The graph must be indexed by subject for this.
        NodeFacts f;
        // The first object of a predicate in document order is the one that is kept.
        auto set = [&f](RdfNodeId& slot, RdfNodeId value) {
            if (slot == kNoRdfNode) {
                slot = value;
            } else if (slot != value) {
                // Only a different object counts as a conflict; the same statement made twice is
                // harmless. build() refuses nodes with this flag.
                f.repeated = true;
            }
        };
        for (std::uint32_t index : graph_.triplesWithSubject(node)) {
            const RdfTriple& t = graph_.triple(index);
            switch (graph_.term(t.predicate)) {
            case RdfTerm::RdfType:
                // A node may well have several types, so these set flags and never mark it as
                // repeated.
                switch (graph_.term(t.object)) {
                case RdfTerm::OwlClass:
                    f.typedClass = true;
                    break;
                case RdfTerm::RdfsDatatype:
                    f.typedDatatype = true;
                    break;
                case RdfTerm::OwlRestriction:
                    f.typedRestriction = true;
                    break;
                case RdfTerm::RdfList:
                    f.typedList = true;
                    break;
                case RdfTerm::OwlAxiom:
                case RdfTerm::OwlAnnotation:
                case RdfTerm::OwlAllDisjointClasses:
                case RdfTerm::OwlAllDisjointProperties:
                case RdfTerm::OwlAllDifferent:
                case RdfTerm::OwlNegativePropertyAssertion:
                case RdfTerm::OwlOntology:
                    // The first such type in document order wins, and with it the role that
                    // assignRoles() gives the node.
                    if (f.structuralType == RdfTerm::None) f.structuralType = graph_.term(t.object);
                    break;
                default:
                    break;
                }
                break;
            case RdfTerm::OwlOnProperty:
                set(f.onProperty, t.object);
                break;
            case RdfTerm::OwlOnProperties:
                set(f.onProperties, t.object);
                break;
            case RdfTerm::OwlSomeValuesFrom:
                set(f.someValuesFrom, t.object);
                break;
            case RdfTerm::OwlAllValuesFrom:
                set(f.allValuesFrom, t.object);
                break;
            case RdfTerm::OwlHasValue:
                set(f.hasValue, t.object);
                break;
            case RdfTerm::OwlHasSelf:
                set(f.hasSelf, t.object);
                break;
            // Qualified and unqualified cardinalities have separate fields because
            // buildRestriction() takes a filler from owl:onClass or owl:onDataRange only for the
            // qualified ones.
            case RdfTerm::OwlMinCardinality:
                set(f.minCardinality, t.object);
                break;
            case RdfTerm::OwlMaxCardinality:
                set(f.maxCardinality, t.object);
                break;
            case RdfTerm::OwlCardinality:
                set(f.cardinality, t.object);
                break;
            case RdfTerm::OwlMinQualifiedCardinality:
                set(f.minQualifiedCardinality, t.object);
                break;
            case RdfTerm::OwlMaxQualifiedCardinality:
                set(f.maxQualifiedCardinality, t.object);
                break;
            case RdfTerm::OwlQualifiedCardinality:
                set(f.qualifiedCardinality, t.object);
                break;
            case RdfTerm::OwlOnClass:
                set(f.onClass, t.object);
                break;
            case RdfTerm::OwlOnDataRange:
                set(f.onDataRange, t.object);
                break;
            case RdfTerm::OwlIntersectionOf:
                set(f.intersectionOf, t.object);
                break;
            case RdfTerm::OwlUnionOf:
                set(f.unionOf, t.object);
                break;
            case RdfTerm::OwlComplementOf:
                set(f.complementOf, t.object);
                break;
            case RdfTerm::OwlOneOf:
                set(f.oneOf, t.object);
                break;
            case RdfTerm::OwlDatatypeComplementOf:
                set(f.datatypeComplementOf, t.object);
                break;
            case RdfTerm::OwlOnDatatype:
                set(f.onDatatype, t.object);
                break;
            case RdfTerm::OwlWithRestrictions:
                set(f.withRestrictions, t.object);
                break;
            case RdfTerm::OwlInverseOf:
                set(f.inverseOf, t.object);
                break;
            // These two only tell assignRoles() that the node is a list cell; listMembers()
            // follows the chain by itself.
            case RdfTerm::RdfFirst:
                set(f.first, t.object);
                break;
            case RdfTerm::RdfRest:
                set(f.rest, t.object);
                break;
            case RdfTerm::OwlMembers:
                set(f.members, t.object);
                break;
            case RdfTerm::OwlDistinctMembers:
                set(f.distinctMembers, t.object);
                break;
            case RdfTerm::OwlAnnotatedSource:
                set(f.annotatedSource, t.object);
                break;
            case RdfTerm::OwlAnnotatedProperty:
                set(f.annotatedProperty, t.object);
                break;
            case RdfTerm::OwlAnnotatedTarget:
                set(f.annotatedTarget, t.object);
                break;
            case RdfTerm::OwlSourceIndividual:
                set(f.sourceIndividual, t.object);
                break;
            case RdfTerm::OwlAssertionProperty:
                set(f.assertionProperty, t.object);
                break;
            case RdfTerm::OwlTargetIndividual:
                set(f.targetIndividual, t.object);
                break;
            case RdfTerm::OwlTargetValue:
                set(f.targetValue, t.object);
                break;
            // Other predicates, among them annotations on an axiom node, are no structural facts;
            // annotationsOf() reads those from the triples directly.
            default:
                break;
            }
        }
        return f;
    }

    // Gives each blank node its role in two passes. Facets can only be recognised through the list
    // that names them, so they wait until the first pass has settled the roles that are visible
    // from a node's own triples.
    void assignRoles() {
        std::vector<RdfNodeId> members;
        for (RdfNodeId n = 0; n < graph_.nodeCount(); ++n) {
            // IRI nodes take no role here. A blank node that is never a subject has nothing that
            // describes it and stays an anonymous individual.
            if (!graph_.isBlank(n) || graph_.triplesWithSubject(n).empty()) continue;
            NodeFacts f = factsOf(n);
            NodeRole role = NodeRole::None;
            // An explicit structural type outranks the shape of the node: one typed owl:Axiom is
            // an axiom node even if it also has, say, owl:unionOf.
            switch (f.structuralType) {
            case RdfTerm::OwlAxiom:
                role = NodeRole::AxiomNode;
                break;
            case RdfTerm::OwlAnnotation:
                role = NodeRole::AnnotationNode;
                break;
            case RdfTerm::OwlAllDisjointClasses:
            case RdfTerm::OwlAllDisjointProperties:
            case RdfTerm::OwlAllDifferent:
                role = NodeRole::NaryAxiom;
                break;
            case RdfTerm::OwlNegativePropertyAssertion:
                role = NodeRole::NegativeAssertion;
                break;
            case RdfTerm::OwlOntology:
                role = NodeRole::Ontology;
                break;
            default:
                if (f.annotatedSource != kNoRdfNode) {
                    // The annotated source is telling enough when the type owl:Axiom is left out.
                    role = NodeRole::AxiomNode;
                } else if (f.first != kNoRdfNode || f.rest != kNoRdfNode || f.typedList) {
                    // Tested before the expressions, so a cell that also has a class type is still
                    // treated as part of a list.
                    role = NodeRole::ListCell;
                } else if (f.isExpression()) {
                    role = NodeRole::Expression;
                }
                break;
            }
            roles_[n] = role;
        }
        // Facet restrictions look like anonymous individuals with one data property value.
        for (RdfNodeId n = 0; n < graph_.nodeCount(); ++n) {
            if (roles_[n] != NodeRole::Expression) continue;
            NodeFacts f = factsOf(n);
            if (f.withRestrictions == kNoRdfNode) continue;
            members.clear();
            // No warning here: when the restriction itself is translated, build() reports the
            // broken list.
            if (!listMembers(f.withRestrictions, members)) continue;
            // Only nodes without a role become facets. The role keeps their single triple from
            // being read as a statement about an individual.
            for (RdfNodeId m : members)
                if (graph_.isBlank(m) && roles_[m] == NodeRole::None) roles_[m] = NodeRole::Facet;
        }
    }

    // Declared types, and types implied by how IRIs are used where no declaration says more.
    void collectTypes() {
        // Explicit types go to declared_ and conclusions from use to inferred_. They are kept
        // apart so that a guess never outweighs a declaration: readers such as propertyKind() turn
        // to inferred_ only when the declared kinds leave the question open.
        for (const RdfTriple& t : graph_.triples()) {
            RdfTerm p = graph_.term(t.predicate);
            switch (p) {
            case RdfTerm::RdfType:
                switch (graph_.term(t.object)) {
                case RdfTerm::OwlClass:
                case RdfTerm::RdfsClass:
                case RdfTerm::OwlDeprecatedClass:
                    // Bits are added, never replaced, so that one IRI can be a class and an
                    // individual at the same time.
                    declared_[t.subject] |= kClassBit;
                    break;
                case RdfTerm::RdfsDatatype:
                    declared_[t.subject] |= kDatatypeBit;
                    break;
                case RdfTerm::OwlObjectProperty:
                case RdfTerm::OwlInverseFunctionalProperty:
                case RdfTerm::OwlTransitiveProperty:
                case RdfTerm::OwlSymmetricProperty:
                case RdfTerm::OwlAsymmetricProperty:
                case RdfTerm::OwlReflexiveProperty:
                case RdfTerm::OwlIrreflexiveProperty:
                    // In OWL 2 these characteristics apply to object properties only, so stating
                    // one is as good as a declaration. Owl:FunctionalProperty fits data properties
                    // too and therefore decides nothing in this switch.
                    declared_[t.subject] |= kObjectPropertyBit;
                    break;
                case RdfTerm::OwlDatatypeProperty:
                    declared_[t.subject] |= kDataPropertyBit;
                    break;
                case RdfTerm::OwlAnnotationProperty:
                    declared_[t.subject] |= kAnnotationPropertyBit;
                    break;
                case RdfTerm::OwlNamedIndividual:
                    declared_[t.subject] |= kIndividualBit;
                    break;
                case RdfTerm::None:
                case RdfTerm::OwlThing:
                    // For `ex:rex rdf:type ex:Dog` the subject is used as an individual and the
                    // object as a class. Blank nodes that encode a structure are excluded, as they
                    // are no individuals.
                    if (roles_[t.subject] == NodeRole::None) inferred_[t.subject] |= kIndividualBit;
                    inferred_[t.object] |= kClassBit;
                    break;
                default:
                    break;
                }
                break;
            // Owl:equivalentClass implies nothing here, because a datatype definition is written
            // with the same predicate.
            case RdfTerm::RdfsSubClassOf:
            case RdfTerm::OwlDisjointWith:
                inferred_[t.subject] |= kClassBit;
                inferred_[t.object] |= kClassBit;
                break;
            case RdfTerm::OwlInverseOf:
                inferred_[t.subject] |= kObjectPropertyBit;
                inferred_[t.object] |= kObjectPropertyBit;
                break;
            case RdfTerm::OwlPropertyChainAxiom:
                // Only the subject is a property; the object is the head of the list that holds
                // the chain.
                inferred_[t.subject] |= kObjectPropertyBit;
                break;
            case RdfTerm::OwlSameAs:
            case RdfTerm::OwlDifferentFrom:
                inferred_[t.subject] |= kIndividualBit;
                inferred_[t.object] |= kIndividualBit;
                break;
            default:
                break;
            }
        }
    }

    // A restriction's filler tells whether its undeclared property is an object or a data
    // property.
    void inferRestrictionProperties() {
        // Runs over all restrictions before any axiom is built, so that a property gets the same
        // reading in every axiom, even in those that come before the restriction in the document.
        for (RdfNodeId n = 0; n < graph_.nodeCount(); ++n) {
            if (roles_[n] != NodeRole::Expression) continue;
            NodeFacts f = factsOf(n);
            // A blank property can only stand for an inverse, which is an object property anyway,
            // so hints are needed for IRIs alone.
            if (f.onProperty == kNoRdfNode || !graph_.isIri(f.onProperty)) continue;
            PropertyKind hint = fillerHint(f);
            // Two restrictions may disagree and set both bits. propertyKind() then prefers the
            // object reading, while buildRestriction() consults each restriction's own filler
            // first.
            if (hint == PropertyKind::Object) inferred_[f.onProperty] |= kObjectPropertyBit;
            if (hint == PropertyKind::Data) inferred_[f.onProperty] |= kDataPropertyBit;
        }
    }

    // Judges a restriction from its own triples and the declared kinds, without translating
    // anything. The strongest signs come first: owl:onClass, owl:hasSelf and owl:onDataRange each
    // fit only one kind of property.
    PropertyKind fillerHint(const NodeFacts& f) const {
        if (f.onClass != kNoRdfNode || f.hasSelf != kNoRdfNode) return PropertyKind::Object;
        if (f.onDataRange != kNoRdfNode) return PropertyKind::Data;
        if (f.hasValue != kNoRdfNode)
            return graph_.isLiteral(f.hasValue) ? PropertyKind::Data : PropertyKind::Object;
        // At this point only the two quantifiers can still tell something. A restriction with a
        // plain cardinality has no filler and ends as Unknown.
        RdfNodeId filler = f.someValuesFrom != kNoRdfNode ? f.someValuesFrom : f.allValuesFrom;
        if (filler == kNoRdfNode) return PropertyKind::Unknown;
        // Must precede the test for blank nodes below, which would take an anonymous data range
        // for a class expression.
        if (isDataRangeNode(filler)) return PropertyKind::Data;
        if (graph_.isBlank(filler) || (declared_[filler] & kClassBit) ||
            graph_.term(filler) == RdfTerm::OwlThing || graph_.term(filler) == RdfTerm::OwlNothing)
            return PropertyKind::Object;
        // An IRI that is declared neither a class nor a datatype could be either, so it gives no
        // hint.
        return PropertyKind::Unknown;
    }

    // Decides from declarations and shape, without calling translate(), so it can be used while
    // expressions are still being built and before any are. An anonymous intersection or union
    // counts as a data range only when it is typed rdfs:Datatype.
    bool isDataRangeNode(RdfNodeId n) const {
        if (graph_.isIri(n)) {
            if (graph_.term(n) == RdfTerm::BuiltInDatatype) return true;
            // An IRI declared both a class and a datatype is read as a class.
            return (declared_[n] & kDatatypeBit) && !(declared_[n] & kClassBit);
        }
        if (!graph_.isBlank(n) || roles_[n] != NodeRole::Expression) return false;
        NodeFacts f = factsOf(n);
        if (f.typedDatatype || f.datatypeComplementOf != kNoRdfNode || f.onDatatype != kNoRdfNode)
            return true;
        // The first member speaks for the whole enumeration: (1 2 3) is a data range, a list of
        // individuals is not. An empty or broken list is none either.
        if (f.oneOf != kNoRdfNode) {
            std::vector<RdfNodeId> members;
            return listMembers(f.oneOf, members) && !members.empty() &&
                   graph_.isLiteral(members.front());
        }
        return false;
    }

    // Declared kinds are asked before implied ones, and within each set object comes before data
    // and data before annotation. Declared data (8) with implied object (4) gives Data; declared
    // as both, 4 | 8 = 12, gives Object.
    PropertyKind propertyKind(RdfNodeId p) const {
        // The only anonymous property is the inverse of an object property.
        if (graph_.isBlank(p)) return PropertyKind::Object;
        if (!graph_.isIri(p)) return PropertyKind::Unknown;
        if (isBuiltInAnnotationProperty(graph_.term(p))) return PropertyKind::Annotation;
        // A declaration that names no property kind, such as owl:Class, matches none of the tests,
        // and the loop moves on to the implied bits.
        for (std::uint8_t bits : {declared_[p], inferred_[p]}) {
            if (bits & kObjectPropertyBit) return PropertyKind::Object;
            if (bits & kDataPropertyBit) return PropertyKind::Data;
            if (bits & kAnnotationPropertyBit) return PropertyKind::Annotation;
        }
        return PropertyKind::Unknown;
    }

    // ---- Lists -----------------------------------------------------------------------------

    // The members of the RDF list that starts at `head`, or false when the list is broken
    // (a cell without exactly one rdf:first and one rdf:rest, a cycle, a non-list node).
    bool listMembers(RdfNodeId head, std::vector<RdfNodeId>& out) const {
        // A new stamp for each call turns listStamps_ into a set of visited cells that never has
        // to be cleared.
        ++stamp_;
        RdfNodeId cell = head;
        // A head that is rdf:nil gives true and adds nothing, so callers that need at least one
        // member must check for that themselves.
        while (graph_.term(cell) != RdfTerm::RdfNil) {
            // Cells must be blank nodes. One that already has this call's stamp was visited
            // before, so the list runs in a circle.
            if (!graph_.isBlank(cell) || listStamps_[cell] == stamp_) return false;
            listStamps_[cell] = stamp_;
            RdfNodeId first = kNoRdfNode;
            RdfNodeId rest = kNoRdfNode;
            for (std::uint32_t index : graph_.triplesWithSubject(cell)) {
                const RdfTriple& t = graph_.triple(index);
                RdfTerm p = graph_.term(t.predicate);
                if (p == RdfTerm::RdfFirst) {
                    // The same member stated twice is accepted; two different members in one cell
                    // make the list ambiguous.
                    if (first != kNoRdfNode && first != t.object) return false;
                    first = t.object;
                } else if (p == RdfTerm::RdfRest) {
                    if (rest != kNoRdfNode && rest != t.object) return false;
                    rest = t.object;
                }
            }
            if (first == kNoRdfNode || rest == kNoRdfNode) return false;
            // Members are appended to whatever `out` holds. If a later cell turns out broken,
            // those found so far remain in it, so `out` is of use only when the result is true.
            out.push_back(first);
            cell = rest;
        }
        return true;
    }

    // ---- Warnings --------------------------------------------------------------------------

    std::string nodeText(RdfNodeId n) const {
        switch (graph_.kind(n)) {
        case RdfNodeKind::Iri:
            return "<" + std::string(graph_.iri(n).string()) + ">";
        case RdfNodeKind::Blank:
            return "_:" + std::string(graph_.blankLabel(n));
        case RdfNodeKind::Literal:
            return "\"" + std::string(terms_.literalOf(graph_.literal(n)).lexicalForm) + "\"";
        }
        return {};
    }

    void warn(std::string message) {
        if (report_.warnings.size() < kMaxWarningLines) {
            report_.warnings.push_back(documentName_ + ": " + std::move(message));
        } else {
            ++droppedWarnings_;
        }
    }

    // ---- Entities and leaves ---------------------------------------------------------------

    // A node is used many times and nearly always as one kind of entity: the term it gave last
    // is kept, so that only its first use looks it up in the term store.
    TermId entity(TermKind kind, RdfNodeId n) {
        // The node must be an IRI: for blank nodes the same translation_ entry belongs to
        // translate(). An IRI used alternately as class and individual is looked up again at each
        // change, so the result always has the kind asked for.
        if (entityKinds_[n] != static_cast<std::uint8_t>(kind)) {
            translation_[n] = terms_.entity(kind, graph_.iri(n));
            entityKinds_[n] = static_cast<std::uint8_t>(kind);
        }
        return translation_[n];
    }

    // The bare IRI of an IRI node (as the subject or value of an annotation).
    TermId iriTerm(RdfNodeId n) {
        // Has an array of its own, because the translation_ entry of an IRI node holds an entity,
        // which is a different term from the bare IRI.
        if (iriTerms_[n] == kNoTerm) iriTerms_[n] = terms_.iri(graph_.iri(n));
        return iriTerms_[n];
    }

    // The document number is part of the label: node b0 of document 3 becomes _:3-b0. Equal labels
    // in two documents thus stay two individuals, provided the caller gives the documents
    // different numbers.
    TermId anonymousIndividual(RdfNodeId n) {
        // The buffer is a member so that its storage is reused from call to call.
        label_.assign("_:");
        label_ += std::to_string(documentNumber_);
        label_ += '-';
        label_ += graph_.blankLabel(n);
        return terms_.anonymousIndividual(label_);
    }

    // An IRI is accepted as a class whatever it is declared as. Literals, blank nodes that cannot
    // be read and blank nodes that mean something else give kNoTerm.
    TermId classExpression(RdfNodeId n) {
        if (graph_.isIri(n)) {
            switch (graph_.term(n)) {
            case RdfTerm::OwlThing:
                return TermStore::kThingClass;
            case RdfTerm::OwlNothing:
                return TermStore::kNothingClass;
            default:
                return entity(TermKind::Class, n);
            }
        }
        if (!graph_.isBlank(n)) return kNoTerm;
        TermId t = translate(n);
        if (t == kNoTerm) return kNoTerm;
        // The blank node may have been translated to a data range or an inverse property, which
        // cannot stand where a class is expected.
        return isClassExpressionKind(terms_.kind(t)) ? t : kNoTerm;
    }

    TermId dataRange(RdfNodeId n) {
        if (graph_.isIri(n)) return entity(TermKind::Datatype, n);
        if (!graph_.isBlank(n)) return kNoTerm;
        TermId t = translate(n);
        if (t == kNoTerm) return kNoTerm;
        TermKind k = terms_.kind(t);
        // The range test relies on the order of TermKind: each kind from DataIntersectionOf to
        // DatatypeRestriction has to be a data range, and one added between them would be accepted
        // here.
        bool isRange = k == TermKind::Datatype ||
                       (k >= TermKind::DataIntersectionOf && k <= TermKind::DatatypeRestriction);
        return isRange ? t : kNoTerm;
    }

    TermId objectProperty(RdfNodeId n) {
        if (graph_.isIri(n)) return entity(TermKind::ObjectProperty, n);
        if (!graph_.isBlank(n)) return kNoTerm;
        TermId t = translate(n);
        // Of all the terms a blank node can turn into, only the inverse of a property is itself a
        // property.
        return t != kNoTerm && terms_.kind(t) == TermKind::ObjectInverseOf ? t : kNoTerm;
    }

    // Data properties have no anonymous form in OWL 2, so anything but an IRI is refused; the same
    // goes for annotation properties below.
    TermId dataProperty(RdfNodeId n) {
        return graph_.isIri(n) ? entity(TermKind::DataProperty, n) : kNoTerm;
    }

    TermId annotationProperty(RdfNodeId n) {
        return graph_.isIri(n) ? entity(TermKind::AnnotationProperty, n) : kNoTerm;
    }

    // Does not look at the role of a blank node; callers for which a structural node would be
    // wrong must test that first, as mapType() does.
    TermId individual(RdfNodeId n) {
        if (graph_.isIri(n)) return entity(TermKind::NamedIndividual, n);
        if (graph_.isBlank(n)) return anonymousIndividual(n);
        return kNoTerm;
    }

    TermId literal(RdfNodeId n) { return graph_.isLiteral(n) ? graph_.literal(n) : kNoTerm; }

    // The subject or value of an annotation: an IRI, an anonymous individual or a literal.
    TermId annotationValue(RdfNodeId n) {
        // An IRI stays a bare IRI here: an annotation does not say whether it means a class, a
        // property or an individual of that name.
        switch (graph_.kind(n)) {
        case RdfNodeKind::Iri:
            return iriTerm(n);
        case RdfNodeKind::Blank:
            return anonymousIndividual(n);
        case RdfNodeKind::Literal:
            return graph_.literal(n);
        }
        return kNoTerm;
    }

    // Reads a count from a literal's text: surrounding white space and one leading plus sign are
    // allowed, so " +3 " gives 3, while "-1", "2.0" and an empty text give no value.
    static std::optional<std::uint64_t> parseCardinality(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                 text.front() == '\n' || text.front() == '\r'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                                 text.back() == '\r'))
            text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        // The largest 19-digit number, 9999999999999999999, is below 2^64 - 1 =
        // 18446744073709551615, so the loop below cannot overflow.
        if (text.empty() || text.size() > 19) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return value;
    }

    // ---- Class expressions, data ranges and inverse properties -----------------------------

    // The blank nodes whose translations `n` is built from; false when `n` cannot be read.
    bool dependencies(RdfNodeId n, std::vector<RdfNodeId>& out) {
        // Has to name each blank node that build() will ask translate() for, and must test the
        // forms in the same order. One that was left out would be translated by a nested call from
        // build(), which brings back the recursion that the stack in translate() avoids.
        NodeFacts f = factsOf(n);
        auto add = [&](RdfNodeId child) {
            if (child != kNoRdfNode && graph_.isBlank(child)) out.push_back(child);
        };
        if (f.isRestriction()) {
            // Owl:hasValue is not listed: its object becomes an individual or a literal, which
            // needs no translation.
            add(f.onProperty);
            add(f.someValuesFrom);
            add(f.allValuesFrom);
            add(f.onClass);
            add(f.onDataRange);
            return true;
        }
        for (RdfNodeId list : {f.intersectionOf, f.unionOf}) {
            if (list == kNoRdfNode) continue;
            // Only the members appended by this call are filtered below; what the caller had in
            // `out` stays.
            std::size_t before = out.size();
            if (!listMembers(list, out)) return false;
            out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                                     [&](RdfNodeId m) { return !graph_.isBlank(m); }),
                      out.end());
            // One list is enough, since build() also reads only one and prefers the intersection.
            return true;
        }
        // Enumerations, datatype restrictions and inverses are made of IRIs, literals, individuals
        // and facets, so they add no dependencies.
        add(f.complementOf);
        add(f.datatypeComplementOf);
        return true;
    }

    // Translates the blank node `root` and every blank node it is built from, without
    // recursion: a node is built once all its dependencies are. A node that depends on itself
    // or on a node that cannot be read cannot be read either.
    TermId translate(RdfNodeId root) {
        if (states_[root] == TranslationState::Done) return translation_[root];
        if (states_[root] == TranslationState::Failed) return kNoTerm;
        // Reached only by a nested call for a node that is still being worked on. Giving no term
        // ends the matter instead of looping.
        if (states_[root] == TranslationState::InProgress) return kNoTerm;
        std::vector<RdfNodeId> stack{root};
        std::vector<RdfNodeId> children;
        // A node with untranslated parts is looked at twice. For A, the complement of blank node
        // B, the stack goes from [A] to [A, B]; B is built and popped, and then A comes up again,
        // finds B done and is built.
        while (!stack.empty()) {
            RdfNodeId n = stack.back();
            // The reference stays good during the round, as states_ is never resized after
            // construction.
            TranslationState& state = states_[n];
            // A node shared by two parents can be on the stack twice; the second copy finds the
            // work finished and is dropped.
            if (state == TranslationState::Done || state == TranslationState::Failed) {
                stack.pop_back();
                continue;
            }
            children.clear();
            if (!dependencies(n, children)) {
                fail(n, "broken RDF list");
                stack.pop_back();
                continue;
            }
            // On the second visit the state is InProgress, so this block is skipped and the node
            // goes straight on to being built.
            if (state == TranslationState::Unvisited) {
                state = TranslationState::InProgress;
                // The index of `n` itself, noted before its children are pushed on top of it.
                const std::size_t position = stack.size() - 1;
                bool cycle = false;
                bool pushed = false;
                for (RdfNodeId child : children) {
                    // Nodes in progress are `n` and those waiting for it further down the stack,
                    // so a child in that state depends on itself.
                    if (states_[child] == TranslationState::InProgress) cycle = true;
                    if (states_[child] == TranslationState::Unvisited) {
                        stack.push_back(child);
                        pushed = true;
                    }
                }
                if (cycle) {
                    fail(n, "cycle of blank nodes");
                    // Removes `n` and the children just pushed. Those children remain unvisited
                    // and can still be translated if something else uses them.
                    stack.resize(position);
                    continue;
                }
                if (pushed) continue;
            }
            // Every dependency is done or failed now.
            bool childFailed = std::any_of(children.begin(), children.end(), [&](RdfNodeId c) {
                return states_[c] != TranslationState::Done;
            });
            stack.pop_back();
            if (childFailed) {
                // Set directly and not through fail(): the part that failed has already been
                // warned about, so one defect does not produce a warning for each expression
                // around it.
                states_[n] = TranslationState::Failed;
                continue;
            }
            std::string problem;
            TermId built = build(n, problem);
            // The parts are finished, so the calls that build() makes to translate() return at
            // once from the stored results.
            if (built == kNoTerm) {
                fail(n, problem);
            } else {
                translation_[n] = built;
                states_[n] = TranslationState::Done;
            }
        }
        return states_[root] == TranslationState::Done ? translation_[root] : kNoTerm;
    }

    // Records the failure for good and warns once. Later uses of the node get kNoTerm from
    // translate() without another message about the node.
    void fail(RdfNodeId n, std::string_view problem) {
        if (states_[n] == TranslationState::Failed) return;
        states_[n] = TranslationState::Failed;
        warn(std::string(problem) + " at blank node " + nodeText(n) + "; its axioms are dropped");
    }

    // One missing operand makes the whole term missing, so builders can collect operands without
    // checking each one. `value` carries the number of a cardinality restriction.
    TermId makeTerm(TermKind kind, std::span<const TermId> operands, std::uint64_t value = 0) {
        if (std::find(operands.begin(), operands.end(), kNoTerm) != operands.end()) return kNoTerm;
        return terms_.make(kind, operands, value);
    }

    // Builds the term of one blank node whose dependencies are all done. On kNoTerm, `problem`
    // holds the reason, which translate() turns into the warning. The forms are tried in a fixed
    // order and the first one present decides.
    TermId build(RdfNodeId n, std::string& problem) {
        NodeFacts f = factsOf(n);
        // With two different objects for one predicate there is no telling which was meant, so the
        // node is refused rather than read by its first object.
        if (f.repeated) {
            problem = "conflicting descriptions";
            return kNoTerm;
        }
        if (f.isRestriction()) return buildRestriction(f, problem);
        std::vector<RdfNodeId> members;
        if (f.intersectionOf != kNoRdfNode || f.unionOf != kNoRdfNode) {
            bool intersection = f.intersectionOf != kNoRdfNode;
            if (!listMembers(intersection ? f.intersectionOf : f.unionOf, members) ||
                members.empty()) {
                problem = "empty or broken operand list";
                return kNoTerm;
            }
            // Decided once for all operands, by the node's type or else its first member:
            // owl:unionOf (xsd:integer xsd:string) becomes a DataUnionOf. An operand that does not
            // fit the chosen reading gives kNoTerm and fails the node.
            bool data = f.typedDatatype || isDataRangeNode(members.front());
            std::vector<TermId> operands;
            for (RdfNodeId m : members)
                operands.push_back(data ? dataRange(m) : classExpression(m));
            TermKind kind =
                data ? (intersection ? TermKind::DataIntersectionOf : TermKind::DataUnionOf)
                     : (intersection ? TermKind::ObjectIntersectionOf : TermKind::ObjectUnionOf);
            TermId t = makeTerm(kind, operands);
            if (t == kNoTerm) problem = "an operand is not a class expression or data range";
            return t;
        }
        if (f.complementOf != kNoRdfNode) {
            // The operand is what separates a data complement from a class complement when the
            // node itself is not typed rdfs:Datatype.
            bool data = f.typedDatatype || isDataRangeNode(f.complementOf);
            TermId operand = data ? dataRange(f.complementOf) : classExpression(f.complementOf);
            TermId t = makeTerm(data ? TermKind::DataComplementOf : TermKind::ObjectComplementOf,
                                std::span(&operand, 1));
            if (t == kNoTerm) problem = "complement of something that is not a class expression";
            return t;
        }
        if (f.datatypeComplementOf != kNoRdfNode) {
            TermId operand = dataRange(f.datatypeComplementOf);
            TermId t = makeTerm(TermKind::DataComplementOf, std::span(&operand, 1));
            if (t == kNoTerm) problem = "complement of something that is not a data range";
            return t;
        }
        if (f.oneOf != kNoRdfNode) {
            if (!listMembers(f.oneOf, members) || members.empty()) {
                problem = "empty or broken enumeration";
                return kNoTerm;
            }
            // The first member sets the reading. As literal() refuses individuals and individual()
            // refuses literals, a mixed list always yields a missing operand.
            bool data = f.typedDatatype || graph_.isLiteral(members.front());
            std::vector<TermId> operands;
            for (RdfNodeId m : members)
                operands.push_back(data ? literal(m) : individual(m));
            TermId t = makeTerm(data ? TermKind::DataOneOf : TermKind::ObjectOneOf, operands);
            if (t == kNoTerm) problem = "enumeration mixes individuals and literals";
            return t;
        }
        if (f.onDatatype != kNoRdfNode) {
            if (!graph_.isIri(f.onDatatype) || f.withRestrictions == kNoRdfNode ||
                !listMembers(f.withRestrictions, members)) {
                problem = "malformed datatype restriction";
                return kNoTerm;
            }
            // The datatype comes first, followed by one facet term per list member: xsd:integer
            // limited by a lower and an upper bound has three operands.
            std::vector<TermId> operands{entity(TermKind::Datatype, f.onDatatype)};
            for (RdfNodeId m : members) {
                auto facet = graph_.isBlank(m) ? graph_.triplesWithSubject(m)
                                               : std::span<const std::uint32_t>{};
                // A facet node must have exactly one triple, whose predicate is the facet and
                // whose object is the bound. A second triple would leave open which of them is the
                // facet.
                if (facet.size() != 1 || !graph_.isLiteral(graph_.triple(facet[0]).object)) {
                    problem = "malformed facet restriction";
                    return kNoTerm;
                }
                const RdfTriple& t = graph_.triple(facet[0]);
                TermId value = graph_.literal(t.object);
                // The facet's IRI travels as the number of the term, by its index, and the bound
                // is the only operand.
                operands.push_back(terms_.make(TermKind::FacetRestriction, std::span(&value, 1),
                                               graph_.iri(t.predicate).index()));
            }
            return terms_.make(TermKind::DatatypeRestriction, operands);
        }
        if (f.inverseOf != kNoRdfNode) {
            if (!graph_.isIri(f.inverseOf)) {
                problem = "inverse of something that is not an object property";
                return kNoTerm;
            }
            // The property must be named; an inverse of an inverse is refused above.
            TermId property = entity(TermKind::ObjectProperty, f.inverseOf);
            return terms_.make(TermKind::ObjectInverseOf, std::span(&property, 1));
        }
        // What is left are nodes that have only a type and nothing that describes them.
        problem = f.typedRestriction ? "restriction without owl:onProperty"
                                     : "class or datatype node without a description";
        return kNoTerm;
    }

    // Settles first whether the property is an object or a data property, because that decides how
    // the filler is read and which term kind is used, and then builds the first form of
    // restriction that is present.
    TermId buildRestriction(const NodeFacts& f, std::string& problem) {
        if (f.onProperties != kNoRdfNode) return buildNaryDataRestriction(f, problem);
        RdfNodeId p = f.onProperty;
        PropertyKind kind = PropertyKind::Object;
        if (graph_.isIri(p)) {
            std::uint8_t d = declared_[p];
            bool object = d & kObjectPropertyBit;
            bool data = d & kDataPropertyBit;
            // Exactly one declared kind settles the matter. With both or neither, the filler of
            // this restriction decides, then the use elsewhere, and at last the object reading
            // stands. A property declared as both (4 | 8 = 12) with owl:someValuesFrom xsd:integer
            // is thus read as data here.
            if (object != data) {
                kind = object ? PropertyKind::Object : PropertyKind::Data;
            } else if (PropertyKind hint = fillerHint(f); hint != PropertyKind::Unknown) {
                kind = hint;
            } else if (inferred_[p] & kDataPropertyBit && !(inferred_[p] & kObjectPropertyBit)) {
                kind = PropertyKind::Data;
            }
        } else if (!graph_.isBlank(p)) {
            problem = "restriction on a literal";
            return kNoTerm;
        }
        bool object = kind == PropertyKind::Object;
        TermId property = object ? objectProperty(p) : dataProperty(p);
        // Happens when a blank property is not a readable inverse.
        if (property == kNoTerm) {
            problem = "restriction on something that is not a property";
            return kNoTerm;
        }
        auto filler = [&](RdfNodeId x) { return object ? classExpression(x) : dataRange(x); };
        auto pair = [&](TermKind objectKind, TermKind dataKind, TermId second,
                        std::uint64_t value = 0) {
            // The property is always the first operand and the filler the second. A filler of the
            // wrong kind is kNoTerm, and makeTerm() passes that on.
            TermId ops[2] = {property, second};
            return makeTerm(object ? objectKind : dataKind, ops, value);
        };
        TermId result = kNoTerm;
        if (f.someValuesFrom != kNoRdfNode) {
            result = pair(TermKind::ObjectSomeValuesFrom, TermKind::DataSomeValuesFrom,
                          filler(f.someValuesFrom));
        } else if (f.allValuesFrom != kNoRdfNode) {
            result = pair(TermKind::ObjectAllValuesFrom, TermKind::DataAllValuesFrom,
                          filler(f.allValuesFrom));
        } else if (f.hasValue != kNoRdfNode) {
            result = pair(TermKind::ObjectHasValue, TermKind::DataHasValue,
                          object ? individual(f.hasValue) : literal(f.hasValue));
        } else if (f.hasSelf != kNoRdfNode) {
            // A restriction to the individual itself makes sense only for object properties, since
            // the values of data properties are literals.
            result = object ? makeTerm(TermKind::ObjectHasSelf, std::span(&property, 1)) : kNoTerm;
        } else {
            struct Cardinality {
                RdfNodeId node;
                TermKind objectKind;
                TermKind dataKind;
                bool qualified;
            };
            // Pairs each cardinality predicate with its two term kinds. The first one present is
            // used; the others are not looked at.
            const Cardinality forms[] = {
                {f.minCardinality, TermKind::ObjectMinCardinality, TermKind::DataMinCardinality,
                 false},
                {f.maxCardinality, TermKind::ObjectMaxCardinality, TermKind::DataMaxCardinality,
                 false},
                {f.cardinality, TermKind::ObjectExactCardinality, TermKind::DataExactCardinality,
                 false},
                {f.minQualifiedCardinality, TermKind::ObjectMinCardinality,
                 TermKind::DataMinCardinality, true},
                {f.maxQualifiedCardinality, TermKind::ObjectMaxCardinality,
                 TermKind::DataMaxCardinality, true},
                {f.qualifiedCardinality, TermKind::ObjectExactCardinality,
                 TermKind::DataExactCardinality, true},
            };
            for (const Cardinality& form : forms) {
                if (form.node == kNoRdfNode) continue;
                std::optional<std::uint64_t> n;
                if (graph_.isLiteral(form.node))
                    n = parseCardinality(terms_.literalOf(graph_.literal(form.node)).lexicalForm);
                // Returns here so that the general message below does not replace this more exact
                // one.
                if (!n) {
                    problem = "cardinality that is not a non-negative integer";
                    return kNoTerm;
                }
                TermId second = kNoTerm;
                if (!form.qualified) {
                    // A plain cardinality gets the widest filler there is, so it is built just
                    // like a qualified one: at most 1 of `p` becomes at most 1 of `p` with
                    // owl:Thing.
                    second = object ? TermStore::kThingClass
                                    : terms_.entity(TermKind::Datatype, rdfsLiteral_);
                } else if (object && f.onClass != kNoRdfNode) {
                    // A qualified cardinality needs the filler that fits its property. Without one
                    // `second` stays kNoTerm and the restriction fails. With "2", owl:onClass A
                    // and the minimum form, the result is ObjectMinCardinality over {p, A} with
                    // value 2.
                    second = classExpression(f.onClass);
                } else if (!object && f.onDataRange != kNoRdfNode) {
                    second = dataRange(f.onDataRange);
                }
                result = pair(form.objectKind, form.dataKind, second, *n);
                break;
            }
            // Also covers a restriction that has a property and nothing else, for which the loop
            // above finds no form.
            if (result == kNoTerm && problem.empty())
                problem = "restriction without a filler or cardinality, or with a wrong one";
            return result;
        }
        if (result == kNoTerm) problem = "restriction with a filler of the wrong kind";
        return result;
    }

    // Restrictions over several data properties use the same term kinds as those over one. The
    // properties come in list order and the range is always the last operand, so two properties
    // make three operands.
    TermId buildNaryDataRestriction(const NodeFacts& f, std::string& problem) {
        std::vector<RdfNodeId> members;
        RdfNodeId range = f.someValuesFrom != kNoRdfNode ? f.someValuesFrom : f.allValuesFrom;
        if (!listMembers(f.onProperties, members) || members.empty() || range == kNoRdfNode) {
            problem = "malformed n-ary data restriction";
            return kNoTerm;
        }
        std::vector<TermId> operands;
        for (RdfNodeId m : members)
            operands.push_back(dataProperty(m));
        operands.push_back(dataRange(range));
        TermKind kind = f.someValuesFrom != kNoRdfNode ? TermKind::DataSomeValuesFrom
                                                       : TermKind::DataAllValuesFrom;
        TermId t = makeTerm(kind, operands);
        if (t == kNoTerm) problem = "malformed n-ary data restriction";
        return t;
    }

    // ---- Annotations -----------------------------------------------------------------------

    void collectReifications() {
        // Going through the nodes in ascending order is what gives each triple's annotating nodes
        // a fixed order in the sealed tables.
        for (RdfNodeId n = 0; n < graph_.nodeCount(); ++n) {
            if (roles_[n] != NodeRole::AxiomNode && roles_[n] != NodeRole::AnnotationNode) continue;
            NodeFacts f = factsOf(n);
            // Without all three parts the node cannot be tied to a triple, so its annotations are
            // given up with a warning.
            if (f.annotatedSource == kNoRdfNode || f.annotatedProperty == kNoRdfNode ||
                f.annotatedTarget == kNoRdfNode) {
                warn("owl:Axiom node " + nodeText(n) +
                     " without annotated source, property and target");
                continue;
            }
            TripleKey key{f.annotatedSource, f.annotatedProperty, f.annotatedTarget};
            // Lets emit() skip the table lookup for subjects that no axiom node names. Annotations
            // of annotations need no such mark, as their table is asked directly.
            if (roles_[n] == NodeRole::AxiomNode) isReifiedSubject_[f.annotatedSource] = true;
            (roles_[n] == NodeRole::AxiomNode ? reifiedAxioms_ : reifiedAnnotations_).add(key, n);
        }
        // Has to follow the last add(); until then find() returns nothing.
        reifiedAxioms_.seal();
        reifiedAnnotations_.seal();
    }

    // Predicates that say what a node describes, not what is remarked about it. annotationsOf()
    // passes over them.
    static bool isStructuralPredicate(RdfTerm p) {
        switch (p) {
        case RdfTerm::RdfType:
        case RdfTerm::OwlAnnotatedSource:
        case RdfTerm::OwlAnnotatedProperty:
        case RdfTerm::OwlAnnotatedTarget:
        case RdfTerm::OwlMembers:
        case RdfTerm::OwlDistinctMembers:
        case RdfTerm::OwlSourceIndividual:
        case RdfTerm::OwlAssertionProperty:
        case RdfTerm::OwlTargetIndividual:
        case RdfTerm::OwlTargetValue:
            return true;
        default:
            return false;
        }
    }

    // The annotations that node `n` (an owl:Axiom, owl:Annotation, owl:AllDisjointClasses, ...
    // node) carries, each with its own nested annotations.
    void annotationsOf(RdfNodeId n, std::vector<TermId>& out, int depth = 0) {
        // Appends one Annotation term per annotating triple. Its operands are the property, the
        // value and then the nested annotations, whose number is given separately. A comment that
        // itself has one annotation gives three operands with a nested count of 1.
        for (std::uint32_t index : graph_.triplesWithSubject(n)) {
            const RdfTriple& t = graph_.triple(index);
            RdfTerm p = graph_.term(t.predicate);
            // Keeps predicates that are not reserved and the built-in annotation properties; a
            // reserved predicate of another sort is no annotation.
            if (isStructuralPredicate(p) || (p != RdfTerm::None && !isBuiltInAnnotationProperty(p)))
                continue;
            std::vector<TermId> operands{annotationProperty(t.predicate),
                                         annotationValue(t.object)};
            std::size_t nested = 0;
            if (std::span<const RdfNodeId> nodes =
                    reifiedAnnotations_.find({n, t.predicate, t.object});
                !nodes.empty()) {
                // At the limit the annotation itself is still kept; only what is nested in it is
                // left out.
                if (depth >= kMaxAnnotationNesting) {
                    warn("annotations nested too deeply at " + nodeText(n));
                } else {
                    // The nested terms are appended straight to the operands of the annotation
                    // they belong to.
                    for (RdfNodeId annotationNode : nodes)
                        annotationsOf(annotationNode, operands, depth + 1);
                    // The first two operands are the property and the value; the rest are nested
                    // annotations.
                    nested = operands.size() - 2;
                }
            }
            out.push_back(
                terms_.make(TermKind::Annotation, operands, 0, static_cast<std::uint32_t>(nested)));
        }
    }

    // Lets callers pass the arguments in braces. The span only views the list, which lives until
    // the call has returned.
    void emit(TermKind kind, std::initializer_list<TermId> arguments, const TripleKey& key) {
        emit(kind, std::span<const TermId>(arguments.begin(), arguments.size()), key);
    }

    // Adds the axiom, once plainly or once per owl:Axiom node that annotates the triple `key`.
    void emit(TermKind kind, std::span<const TermId> arguments, const TripleKey& key) {
        // The single place where a missing argument stops an axiom made from one triple, so the
        // mapping methods can pass on whatever the translators return.
        if (std::find(arguments.begin(), arguments.end(), kNoTerm) != arguments.end()) {
            warn("triple " + nodeText(key.subject) + " " + nodeText(key.predicate) + " " +
                 nodeText(key.object) + " does not form an axiom; dropped");
            return;
        }
        // The bit test is cheap and answers for subjects without annotated axioms, so the hash
        // table is asked only for the others.
        std::span<const RdfNodeId> axiomNodes = isReifiedSubject_[key.subject]
                                                    ? reifiedAxioms_.find(key)
                                                    : std::span<const RdfNodeId>{};
        if (axiomNodes.empty()) {
            queue(terms_.makePending(kind, arguments));
            return;
        }
        // Two axiom nodes for one triple give two axioms, each with its own annotations; they are
        // not merged, and no plain copy is added.
        for (RdfNodeId axiomNode : axiomNodes)
            emitAnnotated(kind, arguments, axiomNode);
    }

    // Adds the axiom with the annotations that `annotationSource` carries.
    void emitAnnotated(TermKind kind, std::span<const TermId> arguments,
                       RdfNodeId annotationSource) {
        // Does no check for missing arguments, so callers must have made sure that none is
        // kNoTerm. The source is the node whose triples hold the annotations: an owl:Axiom node,
        // or the node of the axiom itself.
        std::vector<TermId> operands(arguments.begin(), arguments.end());
        annotationsOf(annotationSource, operands);
        // The annotations follow the arguments, and their number marks the border: a SubClassOf
        // with one annotation has 3 operands, of which 3 - 2 = 1 is an annotation.
        queue(terms_.makePending(kind, operands, 0,
                                 static_cast<std::uint32_t>(operands.size() - arguments.size())));
    }

    // Hands axioms on in batches. Each pending term made here must be queued, and run() adds what
    // is left at the end.
    void queue(TermId axiom) {
        ontology_.queueAxiom(axiom);
        if (terms_.pendingCount() >= TermStore::kPendingBatch) ontology_.addQueuedAxioms();
    }

    // ---- The ontology header ---------------------------------------------------------------

    void readHeader() {
        // Finds the node that stands for this ontology, then reads its IRI, version, imports and
        // annotations. A document may type other ontologies too, for example the ones it imports,
        // so being the object of some triple counts against a node.
        std::vector<bool> referenced(graph_.nodeCount(), false);
        for (const RdfTriple& t : graph_.triples())
            referenced[t.object] = true;
        RdfNodeId header = kNoRdfNode;
        for (const RdfTriple& t : graph_.triples()) {
            if (graph_.term(t.predicate) != RdfTerm::RdfType ||
                graph_.term(t.object) != RdfTerm::OwlOntology)
                continue;
            // All ontology nodes get the role, not only the chosen one, so that mapTriple() makes
            // no axioms from any of them.
            roles_[t.subject] = NodeRole::Ontology;
            // The first candidate is kept unless something refers to it and nothing refers to the
            // new one. If <b> comes first but <a> owl:imports <b>, then <b> is referenced, <a> is
            // not, and <a> becomes the header.
            if (header == kNoRdfNode || (referenced[header] && !referenced[t.subject]))
                header = t.subject;
        }
        if (header == kNoRdfNode) return;
        // A blank header leaves the ontology without an IRI, but its imports and annotations are
        // still read.
        if (graph_.isIri(header)) ontology_.setOntologyIRI(graph_.iri(header));
        for (std::uint32_t index : graph_.triplesWithSubject(header)) {
            const RdfTriple& t = graph_.triple(index);
            switch (graph_.term(t.predicate)) {
            case RdfTerm::RdfType:
                break;
            case RdfTerm::OwlImports:
                if (graph_.isIri(t.object)) ontology_.addImportsDeclaration(graph_.iri(t.object));
                break;
            case RdfTerm::OwlVersionIRI:
                if (graph_.isIri(t.object)) ontology_.setVersionIRI(graph_.iri(t.object));
                break;
            // Whatever else is said about the header is taken as an annotation of the ontology.
            default: {
                std::vector<TermId> operands{annotationProperty(t.predicate),
                                             annotationValue(t.object)};
                std::size_t nested = 0;
                if (std::span<const RdfNodeId> nodes =
                        reifiedAnnotations_.find({header, t.predicate, t.object});
                    !nodes.empty()) {
                    // Starts at depth 1, because these are already annotations of an annotation.
                    for (RdfNodeId annotationNode : nodes)
                        annotationsOf(annotationNode, operands, 1);
                    nested = operands.size() - 2;
                }
                if (operands[0] != kNoTerm)
                    ontology_.addOntologyAnnotation(terms_.make(
                        TermKind::Annotation, operands, 0, static_cast<std::uint32_t>(nested)));
                break;
            }
            }
        }
    }

    // ---- Axioms ----------------------------------------------------------------------------

    bool isStructuralSubject(RdfNodeId s) const {
        // Triples of such a node belong to the structure it encodes and are not statements about
        // an individual. For IRI subjects the answer is always false.
        return graph_.isBlank(s) && roles_[s] != NodeRole::None;
    }

    // Chooses the axiom by the predicate. Triples that only form part of a larger structure make
    // no axiom here; they are read through the axiom that refers to their node.
    void mapTriple(const RdfTriple& t) {
        const RdfNodeId s = t.subject;
        const RdfNodeId o = t.object;
        const TripleKey key{s, t.predicate, o};
        // readHeader() has dealt with these, or they describe another ontology.
        if (roles_[s] == NodeRole::Ontology) return;
        switch (graph_.term(t.predicate)) {
        case RdfTerm::RdfType:
            mapType(t);
            return;
        case RdfTerm::RdfsSubClassOf:
            // The subject may be a blank class expression, which gives a general axiom such as one
            // about all members of an intersection.
            emit(TermKind::SubClassOf, {classExpression(s), classExpression(o)}, key);
            return;
        case RdfTerm::OwlEquivalentClass:
            // One data range on either side is enough to make this a datatype definition, which
            // must have a named datatype as subject; a blank one is dropped with a warning.
            if (isDataRangeNode(s) || isDataRangeNode(o)) {
                emit(TermKind::DatatypeDefinition,
                     {graph_.isIri(s) ? entity(TermKind::Datatype, s) : kNoTerm, dataRange(o)},
                     key);
            } else {
                emit(TermKind::EquivalentClasses, {classExpression(s), classExpression(o)}, key);
            }
            return;
        case RdfTerm::OwlDisjointWith:
            emit(TermKind::DisjointClasses, {classExpression(s), classExpression(o)}, key);
            return;
        case RdfTerm::OwlDisjointUnionOf: {
            // The class being defined comes first and has to be named; the disjoint parts follow
            // in list order.
            std::vector<TermId> operands{graph_.isIri(s) ? classExpression(s) : kNoTerm};
            if (!appendList(o, operands, [&](RdfNodeId m) { return classExpression(m); })) return;
            emit(TermKind::DisjointUnion, operands, key);
            return;
        }
        case RdfTerm::OwlIntersectionOf:
        case RdfTerm::OwlUnionOf:
        case RdfTerm::OwlComplementOf:
        case RdfTerm::OwlOneOf:
            // A named class with a boolean description (as OWL 1 documents write it) is
            // equivalent to that description.
            if (graph_.isIri(s) && !isDataRangeNode(s))
                emit(TermKind::EquivalentClasses, {classExpression(s), namedClassDescription(t)},
                     key);
            // On a blank node the same triple is part of an expression, which build() reads when
            // an axiom uses that node.
            return;
        case RdfTerm::RdfsSubPropertyOf: {
            PropertyKind kind = propertyKind(s);
            // A property that nothing is known about takes its kind from the other side; if both
            // are unknown, the object reading applies.
            if (kind == PropertyKind::Unknown) kind = propertyKind(o);
            switch (kind) {
            case PropertyKind::Data:
                emit(TermKind::SubDataPropertyOf, {dataProperty(s), dataProperty(o)}, key);
                break;
            case PropertyKind::Annotation:
                emit(TermKind::SubAnnotationPropertyOf,
                     {annotationProperty(s), annotationProperty(o)}, key);
                break;
            default:
                emit(TermKind::SubObjectPropertyOf, {objectProperty(s), objectProperty(o)}, key);
                break;
            }
            return;
        }
        // The list is the chain and the subject the property it implies, so the operands are
        // swapped: `p` with the list (q r) becomes SubObjectPropertyOf(chain(q, r), p).
        case RdfTerm::OwlPropertyChainAxiom: {
            std::vector<TermId> chain;
            if (!appendList(o, chain, [&](RdfNodeId m) { return objectProperty(m); })) return;
            TermId chainTerm = makeTerm(TermKind::ObjectPropertyChain, chain);
            emit(TermKind::SubObjectPropertyOf, {chainTerm, objectProperty(s)}, key);
            return;
        }
        case RdfTerm::OwlEquivalentProperty:
        case RdfTerm::OwlPropertyDisjointWith: {
            bool equivalent = graph_.term(t.predicate) == RdfTerm::OwlEquivalentProperty;
            PropertyKind kind = propertyKind(s);
            if (kind == PropertyKind::Unknown) kind = propertyKind(o);
            if (kind == PropertyKind::Data) {
                emit(equivalent ? TermKind::EquivalentDataProperties
                                : TermKind::DisjointDataProperties,
                     {dataProperty(s), dataProperty(o)}, key);
            } else {
                emit(equivalent ? TermKind::EquivalentObjectProperties
                                : TermKind::DisjointObjectProperties,
                     {objectProperty(s), objectProperty(o)}, key);
            }
            return;
        }
        // With a blank subject the triple is the definition of an inverse expression and not an
        // axiom.
        case RdfTerm::OwlInverseOf:
            if (graph_.isIri(s))
                emit(TermKind::InverseObjectProperties, {objectProperty(s), objectProperty(o)},
                     key);
            return;
        case RdfTerm::RdfsDomain:
        case RdfTerm::RdfsRange:
            mapDomainOrRange(t);
            return;
        case RdfTerm::OwlSameAs:
            emit(TermKind::SameIndividual, {individual(s), individual(o)}, key);
            return;
        case RdfTerm::OwlDifferentFrom:
            emit(TermKind::DifferentIndividuals, {individual(s), individual(o)}, key);
            return;
        case RdfTerm::OwlHasKey:
            mapHasKey(t);
            return;
        case RdfTerm::None:
            // The triples of facets, axiom nodes and the like can have predicates that are not
            // reserved; those are read together with their node.
            if (!isStructuralSubject(s)) mapAssertion(t);
            return;
        // Built-in annotation properties such as rdfs:label give annotation assertions. The other
        // reserved predicates that come here, for example rdf:first or owl:onProperty, make no
        // axiom by themselves.
        default:
            if (isBuiltInAnnotationProperty(graph_.term(t.predicate)) && !isStructuralSubject(s))
                emit(TermKind::AnnotationAssertion,
                     {annotationProperty(t.predicate), annotationValue(s), annotationValue(o)},
                     key);
            return;
        }
    }

    // Translates the members in list order. False is returned only for a broken list, after a
    // warning and with `out` unchanged. A member of the wrong kind enters `out` as kNoTerm, and
    // makeTerm() or emit() stops it later.
    template <class Translate>
    bool appendList(RdfNodeId head, std::vector<TermId>& out, Translate translateMember) {
        std::vector<RdfNodeId> members;
        if (!listMembers(head, members)) {
            warn("broken RDF list " + nodeText(head) + "; its axiom is dropped");
            return false;
        }
        for (RdfNodeId m : members)
            out.push_back(translateMember(m));
        return true;
    }

    // The counterpart of build() for a description that hangs on a named class. It reads just the
    // one triple, so a class with two such descriptions gets two axioms. The caller has ruled out
    // datatypes, so all operands are read as classes or individuals.
    TermId namedClassDescription(const RdfTriple& t) {
        const RdfNodeId o = t.object;
        std::vector<TermId> operands;
        switch (graph_.term(t.predicate)) {
        case RdfTerm::OwlIntersectionOf:
        case RdfTerm::OwlUnionOf: {
            bool intersection = graph_.term(t.predicate) == RdfTerm::OwlIntersectionOf;
            if (!appendList(o, operands, [&](RdfNodeId m) { return classExpression(m); }))
                return kNoTerm;
            // An empty list has no meaning as a description; kNoTerm makes emit() drop the axiom.
            if (operands.empty()) return kNoTerm;
            return makeTerm(intersection ? TermKind::ObjectIntersectionOf : TermKind::ObjectUnionOf,
                            operands);
        }
        case RdfTerm::OwlComplementOf: {
            TermId operand = classExpression(o);
            return makeTerm(TermKind::ObjectComplementOf, std::span(&operand, 1));
        }
        default:
            // Only owl:oneOf is left among the predicates this is called with.
            if (!appendList(o, operands, [&](RdfNodeId m) { return individual(m); }) ||
                operands.empty())
                return kNoTerm;
            return makeTerm(TermKind::ObjectOneOf, operands);
        }
    }

    // Turns an rdf:type triple into a declaration, a property characteristic, an axiom that has a
    // node of its own, or a class assertion, depending on the type.
    void mapType(const RdfTriple& t) {
        const RdfNodeId s = t.subject;
        const RdfNodeId o = t.object;
        const TripleKey key{s, t.predicate, o};
        // Declares named entities only, and none from the reserved vocabulary that count as
        // OtherReserved; other subjects are passed over without a warning.
        auto declare = [&](TermKind kind) {
            if (graph_.isIri(s) && graph_.term(s) != RdfTerm::OtherReserved)
                emit(TermKind::Declaration, {entity(kind, s)}, key);
        };
        auto characteristic = [&](TermKind kind) { emit(kind, {objectProperty(s)}, key); };
        switch (graph_.term(o)) {
        case RdfTerm::OwlClass:
        case RdfTerm::RdfsClass:
        case RdfTerm::OwlDeprecatedClass:
            // A built-in datatype that is also typed as a class is not declared as one.
            if (graph_.term(s) != RdfTerm::BuiltInDatatype) declare(TermKind::Class);
            return;
        case RdfTerm::OwlObjectProperty:
            declare(TermKind::ObjectProperty);
            return;
        case RdfTerm::OwlDatatypeProperty:
            declare(TermKind::DataProperty);
            return;
        case RdfTerm::OwlAnnotationProperty:
            if (!isBuiltInAnnotationProperty(graph_.term(s))) declare(TermKind::AnnotationProperty);
            return;
        case RdfTerm::OwlNamedIndividual:
            declare(TermKind::NamedIndividual);
            return;
        case RdfTerm::RdfsDatatype:
            if (graph_.term(s) == RdfTerm::None) declare(TermKind::Datatype);
            return;
        case RdfTerm::OwlFunctionalProperty:
            // Functional is the one characteristic shared by both kinds of property. Unless the
            // property is known to be a data property, it is read as an object property.
            if (propertyKind(s) == PropertyKind::Data) {
                emit(TermKind::FunctionalDataProperty, {dataProperty(s)}, key);
            } else {
                characteristic(TermKind::FunctionalObjectProperty);
            }
            return;
        case RdfTerm::OwlInverseFunctionalProperty:
            characteristic(TermKind::InverseFunctionalObjectProperty);
            return;
        case RdfTerm::OwlTransitiveProperty:
            characteristic(TermKind::TransitiveObjectProperty);
            return;
        case RdfTerm::OwlSymmetricProperty:
            characteristic(TermKind::SymmetricObjectProperty);
            return;
        case RdfTerm::OwlAsymmetricProperty:
            characteristic(TermKind::AsymmetricObjectProperty);
            return;
        case RdfTerm::OwlReflexiveProperty:
            characteristic(TermKind::ReflexiveObjectProperty);
            return;
        case RdfTerm::OwlIrreflexiveProperty:
            characteristic(TermKind::IrreflexiveObjectProperty);
            return;
        case RdfTerm::OwlAllDisjointClasses:
        case RdfTerm::OwlAllDisjointProperties:
        case RdfTerm::OwlAllDifferent:
            // `key` plays no part here: the annotations of these axioms sit on the node itself.
            mapNaryAxiom(s, graph_.term(o));
            return;
        case RdfTerm::OwlNegativePropertyAssertion:
            mapNegativeAssertion(s);
            return;
        case RdfTerm::None:
        case RdfTerm::OwlThing:
        case RdfTerm::OwlNothing:
            // Nodes that encode a structure are not individuals, and a literal cannot be a class.
            if (isStructuralSubject(s) || graph_.isLiteral(o)) return;
            // A blank type is accepted only if it is a class expression, as in an individual typed
            // with a restriction.
            if (graph_.isBlank(o) && roles_[o] != NodeRole::Expression) return;
            emit(TermKind::ClassAssertion, {classExpression(o), individual(s)}, key);
            return;
        // Other reserved types, such as owl:Restriction or rdf:List, only describe how a node is
        // used.
        default:
            return;
        }
    }

    // Reads an axiom over a whole list of members. The node that holds it also carries its
    // annotations, so there is no triple to look up in the table of annotated triples.
    void mapNaryAxiom(RdfNodeId node, RdfTerm type) {
        NodeFacts f = factsOf(node);
        // Both predicates are accepted for each of the three types; owl:members wins if both are
        // there.
        RdfNodeId list = f.members != kNoRdfNode ? f.members : f.distinctMembers;
        if (list == kNoRdfNode) {
            warn(nodeText(node) + " has no owl:members; dropped");
            return;
        }
        std::vector<RdfNodeId> members;
        // Being disjoint or different takes at least two members.
        if (!listMembers(list, members) || members.size() < 2) {
            warn("broken or short member list at " + nodeText(node) + "; dropped");
            return;
        }
        std::vector<TermId> operands;
        TermKind kind = TermKind::DisjointClasses;
        if (type == RdfTerm::OwlAllDifferent) {
            kind = TermKind::DifferentIndividuals;
            for (RdfNodeId m : members)
                operands.push_back(individual(m));
        } else if (type == RdfTerm::OwlAllDisjointProperties) {
            // The first member settles the kind for the whole list.
            PropertyKind k = propertyKind(members.front());
            kind = k == PropertyKind::Data ? TermKind::DisjointDataProperties
                                           : TermKind::DisjointObjectProperties;
            for (RdfNodeId m : members)
                operands.push_back(k == PropertyKind::Data ? dataProperty(m) : objectProperty(m));
        } else {
            for (RdfNodeId m : members)
                operands.push_back(classExpression(m));
        }
        // Checked here because emitAnnotated() does not check its arguments.
        if (std::find(operands.begin(), operands.end(), kNoTerm) != operands.end()) {
            warn("a member of " + nodeText(node) + " is of the wrong kind; dropped");
            return;
        }
        emitAnnotated(kind, operands, node);
    }

    void mapNegativeAssertion(RdfNodeId node) {
        NodeFacts f = factsOf(node);
        // The last comparison is true when both targets are missing and also when both are given,
        // so exactly one of them must be present.
        if (f.sourceIndividual == kNoRdfNode || f.assertionProperty == kNoRdfNode ||
            (f.targetIndividual == kNoRdfNode) == (f.targetValue == kNoRdfNode)) {
            warn("malformed negative property assertion " + nodeText(node) + "; dropped");
            return;
        }
        std::vector<TermId> operands;
        TermKind kind;
        // The kind of target decides the reading: owl:targetValue means a data property with a
        // literal, owl:targetIndividual an object property with an individual. Declarations of the
        // property are not consulted.
        if (f.targetValue != kNoRdfNode) {
            kind = TermKind::NegativeDataPropertyAssertion;
            operands = {dataProperty(f.assertionProperty), individual(f.sourceIndividual),
                        literal(f.targetValue)};
        } else {
            kind = TermKind::NegativeObjectPropertyAssertion;
            operands = {objectProperty(f.assertionProperty), individual(f.sourceIndividual),
                        individual(f.targetIndividual)};
        }
        // Catches, for instance, an owl:targetValue that is not a literal, for which literal()
        // gives kNoTerm.
        if (std::find(operands.begin(), operands.end(), kNoTerm) != operands.end()) {
            warn("malformed negative property assertion " + nodeText(node) + "; dropped");
            return;
        }
        emitAnnotated(kind, operands, node);
    }

    void mapDomainOrRange(const RdfTriple& t) {
        const RdfNodeId s = t.subject;
        const RdfNodeId o = t.object;
        const TripleKey key{s, t.predicate, o};
        bool domain = graph_.term(t.predicate) == RdfTerm::RdfsDomain;
        // For an undeclared property the range itself can decide: `ex:age rdfs:range xsd:integer`
        // gives a DataPropertyRange. A domain is a class for both kinds and tells nothing, so the
        // object reading applies.
        PropertyKind kind = propertyKind(s);
        if (kind == PropertyKind::Unknown)
            kind = !domain && isDataRangeNode(o) ? PropertyKind::Data : PropertyKind::Object;
        switch (kind) {
        case PropertyKind::Annotation:
            // Annotation properties take a plain IRI as domain or range, not a class expression; a
            // blank node makes emit() drop the axiom.
            emit(domain ? TermKind::AnnotationPropertyDomain : TermKind::AnnotationPropertyRange,
                 {annotationProperty(s), graph_.isIri(o) ? iriTerm(o) : kNoTerm}, key);
            return;
        case PropertyKind::Data:
            // The two sides differ for data properties: the domain is a class expression, the
            // range a data range.
            emit(domain ? TermKind::DataPropertyDomain : TermKind::DataPropertyRange,
                 {dataProperty(s), domain ? classExpression(o) : dataRange(o)}, key);
            return;
        default:
            emit(domain ? TermKind::ObjectPropertyDomain : TermKind::ObjectPropertyRange,
                 {objectProperty(s), classExpression(o)}, key);
            return;
        }
    }

    void mapHasKey(const RdfTriple& t) {
        std::vector<RdfNodeId> members;
        if (!listMembers(t.object, members)) {
            warn("broken key list at " + nodeText(t.subject) + "; dropped");
            return;
        }
        // The list may mix both kinds of property, while the axiom keeps them apart as two sets.
        // An empty set is still made, so the operands are always the class, the object properties
        // and the data properties, in that order.
        std::vector<TermId> objectProperties;
        std::vector<TermId> dataProperties;
        for (RdfNodeId m : members) {
            if (propertyKind(m) == PropertyKind::Data) {
                dataProperties.push_back(dataProperty(m));
            } else {
                objectProperties.push_back(objectProperty(m));
            }
        }
        emit(TermKind::HasKey,
             {classExpression(t.subject), makeTerm(TermKind::PropertySet, objectProperties),
              makeTerm(TermKind::PropertySet, dataProperties)},
             {t.subject, t.predicate, t.object});
    }

    // A blank node counts unless it has a structural role. An IRI needs some evidence, a
    // declaration or use as an individual.
    bool isIndividualLike(RdfNodeId n) const {
        if (graph_.isBlank(n)) return roles_[n] == NodeRole::None;
        return graph_.isIri(n) && ((declared_[n] | inferred_[n]) & kIndividualBit);
    }

    // A triple whose predicate is not reserved: a property assertion or an annotation.
    void mapAssertion(const RdfTriple& t) {
        // Chooses among three kinds of assertion by the property and the value together. With
        // `ex:p` declared as object and data property (4 | 8 = 12), a literal value gives a data
        // assertion and an IRI value an object assertion.
        const RdfNodeId s = t.subject;
        const RdfNodeId p = t.predicate;
        const RdfNodeId o = t.object;
        const TripleKey key{s, p, o};
        // The value decides between the kinds a punned property has; a value that fits none
        // of them makes the triple an annotation.
        const bool literalValue = graph_.isLiteral(o);
        // What is implied by use counts only if the property has no declaration of any sort.
        const std::uint8_t bits = declared_[p] != 0 ? declared_[p] : inferred_[p];
        PropertyKind kind = PropertyKind::Annotation;
        if (literalValue && (bits & kDataPropertyBit)) {
            kind = PropertyKind::Data;
        } else if (!literalValue && (bits & kObjectPropertyBit)) {
            // An unknown property that links two individuals is taken for an object property. If
            // either side shows no sign of being an individual, the triple remains an annotation.
            kind = PropertyKind::Object;
        } else if (bits == 0 && !literalValue && isIndividualLike(s) && isIndividualLike(o)) {
            kind = PropertyKind::Object;
        }
        switch (kind) {
        case PropertyKind::Object:
            emit(TermKind::ObjectPropertyAssertion,
                 {objectProperty(p), individual(s), individual(o)}, key);
            return;
        case PropertyKind::Data:
            emit(TermKind::DataPropertyAssertion, {dataProperty(p), individual(s), literal(o)},
                 key);
            return;
        // Also takes in a known property with a value that does not fit, such as an object
        // property with a literal.
        default:
            emit(TermKind::AnnotationAssertion,
                 {annotationProperty(p), annotationValue(s), annotationValue(o)}, key);
            return;
        }
    }

    const RdfGraph& graph_;
    OWLOntology& ontology_;
    // The store of ontology_, which also has to be the one the graph's literals were put into.
    TermStore& terms_;
    // Makes blank node labels unique across documents; see anonymousIndividual().
    std::uint64_t documentNumber_;
    std::string documentName_;
    RdfMappingReport report_;
    std::size_t droppedWarnings_ = 0;

    // By node; in large arrays, whose pages a big document's mapping gets a few at a time.
    LargeArray<std::uint8_t> declared_;
    // Holds the same bits as declared_, but only concluded from use, so it is consulted second.
    LargeArray<std::uint8_t> inferred_;
    LargeArray<NodeRole> roles_;
    LargeArray<TermId> translation_; // of a blank node; of an IRI node, see entity()
    // Used for blank nodes only, to say whether translation_ holds their finished term.
    LargeArray<TranslationState> states_;
    LargeArray<std::uint8_t> entityKinds_; // by IRI node: the TermKind of translation_
    LargeArray<TermId> iriTerms_;
    // The last listMembers() call that visited each cell. Mutable because that method is const, so
    // even const calls on one Mapper must not run at the same time.
    mutable LargeArray<std::uint32_t> listStamps_;
    // Raised before each use, so the first call works with 1 and no cell, all starting at 0, looks
    // visited.
    mutable std::uint32_t stamp_ = 0;
    ReifiedTriples reifiedAxioms_;
    std::vector<bool> isReifiedSubject_; // by node: the source of some owl:Axiom
    ReifiedTriples reifiedAnnotations_;
    // The filler given to data cardinalities that name none.
    OWLIRI rdfsLiteral_ = OWLIRI::create(vocabulary::kRdfsLiteral);
    // Working buffer of anonymousIndividual(); its content means nothing between calls.
    std::string label_;
};

} // namespace

// The graph must have its subject index built and must share the term store of `ontology`.
// Documents loaded into one ontology need different numbers, or blank nodes with equal labels
// become the same individual. `documentName` only serves as the prefix of the warnings.
RdfMappingReport mapRdfGraph(const RdfGraph& graph, OWLOntology& ontology,
                             std::uint64_t documentNumber, std::string_view documentName) {
    return Mapper(graph, ontology, documentNumber, documentName).run();
}

} // namespace dozuv
