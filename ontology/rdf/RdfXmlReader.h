#pragma once

#include "ontology/DocumentSource.h"
#include "ontology/LoadError.h"
#include "ontology/rdf/RdfGraph.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dozuv {

/// Elements may nest this deep in an RDF/XML document (libxml2's own bound for documents it
/// does not treat as huge); real ontologies nest a few dozen levels.
constexpr std::size_t kMaxRdfXmlDepth = 256;

/// Parses an RDF/XML document with libxml2's streaming (SAX) parser, chunk by chunk from
/// `source`, and adds each triple to `graph` as its element is read: time and memory grow
/// with the document, not with how deep it nests. Relative IRIs resolve against xml:base or
/// the document's file IRI. Internal entities are expanded within libxml2's amplification
/// limits; external entities and DTDs are never read. Returns the first error with its line
/// and column; warnings are appended to `warnings`.
std::optional<LoadError> readRdfXmlTriples(DocumentSource& source, RdfGraph& graph,
                                           std::vector<std::string>& warnings);

} // namespace dozuv
