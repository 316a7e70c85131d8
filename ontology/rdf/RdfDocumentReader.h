#pragma once

#include "ontology/DocumentSource.h"
#include "ontology/LoadError.h"
#include "ontology/OWLOntology.h"
#include "ontology/OntologySyntax.h"

#include <optional>
#include <string>
#include <vector>

namespace dozuv {

/// Reads an ontology written as RDF (RDF/XML, Turtle or N-Triples) into `ontology` (not
/// finished): the triples are streamed from `source` into a graph, which is then mapped to
/// OWL. Returns the parser's first error; malformed OWL structures only add to `warnings`.
/// Imports are recorded, not followed.
std::optional<LoadError> readRdfDocument(DocumentSource& source, OntologySyntax syntax,
                                         OWLOntology& ontology, std::vector<std::string>& warnings);

} // namespace dozuv
