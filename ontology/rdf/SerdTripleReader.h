#pragma once

#include "ontology/DocumentSource.h"
#include "ontology/LoadError.h"
#include "ontology/OntologySyntax.h"
#include "ontology/rdf/RdfGraph.h"

#include <optional>
#include <string>
#include <vector>

namespace dozuv {

/// Parses a Turtle or N-Triples document with serd, streaming it from `source` and adding
/// each triple to `graph` as it is parsed; time and memory stay linear however long a token
/// is. Relative IRIs resolve against @base or the document's file IRI. Returns the first
/// error with its line and column.
std::optional<LoadError> readSerdTriples(DocumentSource& source, OntologySyntax syntax,
                                         RdfGraph& graph);

} // namespace dozuv
