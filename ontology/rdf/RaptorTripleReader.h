#pragma once

#include "ontology/DocumentSource.h"
#include "ontology/LoadError.h"
#include "ontology/OntologySyntax.h"
#include "ontology/rdf/RdfGraph.h"

#include <optional>
#include <string>
#include <vector>

namespace dozuv {

/// Parses an RDF/XML, Turtle or N-Triples document with Raptor, streaming it chunk by chunk
/// from `source` and adding each triple to `graph` as it is parsed. Relative IRIs resolve
/// against the document's file IRI. Returns the first error (with Raptor's line and column);
/// Raptor's warnings are appended to `warnings`. Never touches the network.
std::optional<LoadError> readRdfTriples(DocumentSource& source, OntologySyntax syntax,
                                        RdfGraph& graph, std::vector<std::string>& warnings);

} // namespace dozuv
