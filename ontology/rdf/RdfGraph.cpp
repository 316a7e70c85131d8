#include "RdfGraph.h"

#include <cstdint>

namespace dozuv {

RdfNodeId RdfGraph::addNode(RdfNodeKind kind, std::uint32_t value, RdfTerm term) {
    auto id = static_cast<RdfNodeId>(kinds_.size());
    kinds_.push_back(kind);
    values_.push_back(value);
    termsByNode_.push_back(term);
    return id;
}

void RdfGraph::expectDocumentSize(std::size_t bytes) {
    documentSize_ = bytes;
    estimateAt_ = bytes >= kEstimateMinimum ? bytes / kEstimateFraction : SIZE_MAX;
}

void RdfGraph::reserveForTheRest(std::size_t bytesRead) {
    estimateAt_ = SIZE_MAX;
    if (bytesRead >= documentSize_) return;
    const double rest =
        static_cast<double>(documentSize_ - bytesRead) / static_cast<double>(bytesRead) * 1.1;
    auto more = [&](std::size_t sofar) {
        return static_cast<std::size_t>(static_cast<double>(sofar) * rest);
    };
    // The literals, in the term store: its index doubles as it grows, hashing each literal
    // again, and the mapping's structures follow them into it.
    terms_.reserve(more(terms_.size() - structuresBefore_),
                   more(terms_.operandCount() - operandsBefore_));
    OWLIRI::reserve(more(OWLIRI::internedCount() - firstNewIri_));
    triples_.reserve(triples_.size() + more(triples_.size()));
    const std::size_t nodes = kinds_.size() + more(kinds_.size());
    kinds_.reserve(nodes);
    values_.reserve(nodes);
    termsByNode_.reserve(nodes);
}

RdfNodeId RdfGraph::iriNode(std::string_view text) {
    const std::uint64_t hash = hashBytes(text);
    RecentIri& recent = recentIris_[hash % kRecentIris];
    if (recent.hash == hash && recent.node != kNoRdfNode && iri(recent.node).string() == text)
        return recent.node;
    // The IRI table is asked first, as it must be for a new IRI: its index then finds the node
    // without a second lookup by text.
    const std::uint32_t index = OWLIRI::create(text).index();
    RdfNodeId node;
    if (index >= firstNewIri_) {
        const std::size_t at = index - firstNewIri_;
        if (at >= nodesOfNewIris_.size()) nodesOfNewIris_.resize(at + 1, kNoRdfNode);
        node = nodesOfNewIris_[at];
        if (node == kNoRdfNode) {
            node = addNode(RdfNodeKind::Iri, index, rdfTermOf(text));
            nodesOfNewIris_[at] = node;
        }
    } else {
        // The table keeps the top half of a hash as the tag of each entry: an odd multiple of
        // the index, taken modulo 2^32, is a different tag for each index, so a matching tag
        // is the same IRI and no entry needs reading.
        const std::uint32_t tag = index * 0x9E3779B1U;
        node = nodesOfOldIris_->findOrAdd(
            std::uint64_t{tag} << 32, [](RdfNodeId) { return true; },
            [&] { return addNode(RdfNodeKind::Iri, index, rdfTermOf(text)); });
    }
    recent = {hash, node};
    return node;
}

RdfNodeId RdfGraph::blankNode(std::string_view label) {
    return blankNodes_->findOrAdd(
        hashBytes(label), [&](RdfNodeId node) { return blankLabel(node) == label; },
        [&] {
            std::string_view stored = labels_.store(label);
            RdfNodeId id = addNode(RdfNodeKind::Blank,
                                   static_cast<std::uint32_t>(blankLabels_.size()), RdfTerm::None);
            blankLabels_.push_back(stored);
            return id;
        });
}

RdfNodeId RdfGraph::freshBlankNode() {
    char digits[16];
    char* end = digits + sizeof digits;
    char* begin = end;
    std::uint32_t n = ++freshBlankCount_;
    do {
        *--begin = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    std::string_view stored = labels_.store({begin, static_cast<std::size_t>(end - begin)});
    RdfNodeId id =
        addNode(RdfNodeKind::Blank, static_cast<std::uint32_t>(blankLabels_.size()), RdfTerm::None);
    blankLabels_.push_back(stored);
    return id;
}

RdfNodeId RdfGraph::literalNode(std::string_view lexicalForm, std::string_view datatype,
                                std::string_view language) {
    OWLIRI type = xsdString_;
    if (!language.empty()) {
        type = rdfLangString_;
    } else if (!datatype.empty()) {
        // Documents use few datatypes, mostly one after the other: skip the intern table then.
        if (datatype != datatypeText_) {
            datatypeText_.assign(datatype);
            lastDatatype_ = OWLIRI::create(datatype);
        }
        type = lastDatatype_;
    }
    TermId literal = terms_.literal(lexicalForm, type, language);
    if (literal >= literalNodes_.size()) literalNodes_.resize(literal + 1, kNoRdfNode);
    RdfNodeId& node = literalNodes_[literal];
    if (node == kNoRdfNode) node = addNode(RdfNodeKind::Literal, literal, RdfTerm::None);
    return node;
}

void RdfGraph::buildIndex() {
    // subjectOffsets_[n + 2] counts node n's triples; after the sums, subjectOffsets_[n + 1] is
    // where n's next triple goes; once all are filed, where n's list ends.
    subjectOffsets_.assign(kinds_.size() + 2, 0);
    for (const RdfTriple& t : triples_)
        ++subjectOffsets_[t.subject + 2];
    for (std::size_t i = 2; i < subjectOffsets_.size(); ++i)
        subjectOffsets_[i] += subjectOffsets_[i - 1];
    bySubject_.resize(triples_.size());
    for (std::uint32_t i = 0; i < triples_.size(); ++i)
        bySubject_[subjectOffsets_[triples_[i].subject + 1]++] = i;
    subjectOffsets_.resize(kinds_.size() + 1);
    nodesOfNewIris_ = {};
    nodesOfOldIris_.reset();
    recentIris_.reset();
    blankNodes_.reset();
    literalNodes_ = {};
}

} // namespace dozuv
