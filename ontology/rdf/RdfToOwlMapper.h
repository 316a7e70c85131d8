#pragma once

#include "ontology/OWLOntology.h"
#include "ontology/rdf/RdfGraph.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

/// What the reverse mapping made of one graph, besides the axioms it added.
struct RdfMappingReport {
    /// One line per structure that could not be read (a broken list, a restriction without a
    /// property, a cycle of blank nodes, ...); the axioms built on it were dropped.
    std::vector<std::string> warnings;
};

/// Reads the OWL 2 ontology that an RDF graph encodes (the reverse of the W3C mapping of OWL 2
/// to RDF graphs) into `ontology`: its header (IRI, version IRI, imports, annotations) and its
/// axioms, in the order of the triples that state them. IRIs without a declaration are typed
/// by how they are used. Blank nodes labelled `x` become anonymous individuals labelled
/// "_:<documentNumber>-x". `documentName` names the document in warnings.
RdfMappingReport mapRdfGraph(const RdfGraph& graph, OWLOntology& ontology,
                             std::uint64_t documentNumber, std::string_view documentName);

} // namespace dozuv
