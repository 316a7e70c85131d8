#pragma once

#include "ontology/HashIndex.h"
#include "ontology/LargeArray.h"
#include "ontology/OWLIRI.h"
#include "ontology/TermStore.h"
#include "ontology/TextArena.h"
#include "ontology/rdf/RdfVocabulary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

/// Dense index of a node (IRI, blank node or literal) of one RdfGraph.
using RdfNodeId = std::uint32_t;
constexpr RdfNodeId kNoRdfNode = UINT32_MAX;

enum class RdfNodeKind : std::uint8_t {
    Iri,
    Blank,
    Literal,
};

/// One statement, by node ids.
struct RdfTriple {
    RdfNodeId subject;
    RdfNodeId predicate;
    RdfNodeId object;
};

/// The triples of one RDF document, in the order they were read, over interned nodes: each
/// distinct IRI, blank node label and literal is one node. Literals are stored in the term
/// store straight away. After `buildIndex()` the triples of each subject can be listed.
class RdfGraph {
public:
    explicit RdfGraph(TermStore& terms) : terms_(terms) {}

    RdfNodeId iriNode(std::string_view iri);
    RdfNodeId blankNode(std::string_view label);
    /// A blank node the document does not name (an RDF/XML node element without rdf:about or
    /// rdf:nodeID, a collection cell). Its label is a decimal number, which no RDF/XML
    /// rdf:nodeID can be, so it never meets a labelled one.
    RdfNodeId freshBlankNode();
    /// A literal; an empty `datatype` means xsd:string, or rdf:langString with a `language`.
    RdfNodeId literalNode(std::string_view lexicalForm, std::string_view datatype,
                          std::string_view language);
    void addTriple(RdfNodeId subject, RdfNodeId predicate, RdfNodeId object) {
        triples_.push_back({subject, predicate, object});
    }
    /// Says that the document being read has about `bytes` bytes: once a reader says (by
    /// `passed`) that it has read the first part of a large one, the graph and the term store
    /// make room for what the rest will add, judged from what that part added.
    void expectDocumentSize(std::size_t bytes);
    /// Says that the reader has read `bytes` bytes of the document.
    void passed(std::size_t bytes) {
        if (bytes >= estimateAt_) reserveForTheRest(bytes);
    }
    /// Indexes the triples by subject. Called once, after the last triple: it also lets go of
    /// the tables that find nodes by their text, so no node can be added after it.
    void buildIndex();

    std::size_t nodeCount() const { return kinds_.size(); }
    std::span<const RdfTriple> triples() const { return triples_; }
    const RdfTriple& triple(std::uint32_t index) const { return triples_[index]; }
    /// Indexes (into `triples()`) of the triples whose subject is `node`, in document order.
    std::span<const std::uint32_t> triplesWithSubject(RdfNodeId node) const {
        return {bySubject_.data() + subjectOffsets_[node],
                subjectOffsets_[node + 1] - subjectOffsets_[node]};
    }

    RdfNodeKind kind(RdfNodeId node) const { return kinds_[node]; }
    bool isIri(RdfNodeId node) const { return kinds_[node] == RdfNodeKind::Iri; }
    bool isBlank(RdfNodeId node) const { return kinds_[node] == RdfNodeKind::Blank; }
    bool isLiteral(RdfNodeId node) const { return kinds_[node] == RdfNodeKind::Literal; }
    /// The IRI of an IRI node.
    OWLIRI iri(RdfNodeId node) const { return OWLIRI::fromId(values_[node]); }
    /// The reserved-vocabulary meaning of an IRI node (RdfTerm::None for others).
    RdfTerm term(RdfNodeId node) const { return termsByNode_[node]; }
    /// The term-store literal of a literal node.
    TermId literal(RdfNodeId node) const { return values_[node]; }
    /// The label of a blank node, as written in the document (or as the parser made it up).
    std::string_view blankLabel(RdfNodeId node) const { return blankLabels_[values_[node]]; }

private:
    void reserveForTheRest(std::size_t bytesRead);
    RdfNodeId addNode(RdfNodeKind kind, std::uint32_t value, RdfTerm term);

    // The IRI nodes met last, by the low bits of their hash: documents name the same subject,
    // predicates and types triple after triple, and a hit here touches no large table.
    struct RecentIri {
        std::uint64_t hash = 0;
        RdfNodeId node = kNoRdfNode;
    };
    static constexpr std::size_t kRecentIris = 1024;

    TermStore& terms_;
    // Smaller documents let the tables grow as they fill: it costs them little.
    static constexpr std::size_t kEstimateMinimum = std::size_t{4} << 20;
    static constexpr std::size_t kEstimateFraction = 16; // of the document read before estimating
    std::size_t documentSize_ = 0;
    std::size_t estimateAt_ = SIZE_MAX;
    const std::size_t structuresBefore_ = terms_.size();
    const std::size_t operandsBefore_ = terms_.operandCount();
    LargeArray<RdfNodeKind> kinds_;
    LargeArray<std::uint32_t> values_;
    LargeArray<RdfTerm> termsByNode_;
    LargeArray<RdfTriple> triples_;
    // The tables that find nodes while the document is read; the mapping needs none of them.
    // IRI nodes by the index of their IRI: those the IRI table took in since the graph began,
    // in a flat array; those it knew before (the vocabulary, other documents), in a table.
    std::uint32_t firstNewIri_ = static_cast<std::uint32_t>(OWLIRI::internedCount());
    LargeArray<RdfNodeId> nodesOfNewIris_;
    std::optional<HashIndex> nodesOfOldIris_{std::in_place};
    std::unique_ptr<RecentIri[]> recentIris_ = std::make_unique<RecentIri[]>(kRecentIris);
    std::optional<HashIndex> blankNodes_{std::in_place}; // texts live in labels_
    std::vector<std::string_view> blankLabels_;
    TextArena labels_;
    std::uint32_t freshBlankCount_ = 0;
    LargeArray<RdfNodeId> literalNodes_; // by term id; kNoRdfNode where not a node yet
    OWLIRI xsdString_ = OWLIRI::create(vocabulary::kXsdString);
    OWLIRI rdfLangString_ = OWLIRI::create(vocabulary::kRdfLangString);
    std::string datatypeText_;
    OWLIRI lastDatatype_ = xsdString_;
    LargeArray<std::uint32_t> subjectOffsets_;
    LargeArray<std::uint32_t> bySubject_;
};

} // namespace dozuv
