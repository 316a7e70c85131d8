#pragma once

#include "ontology/DocumentSource.h"
#include "ontology/LoadError.h"
#include "ontology/OWLOntology.h"

#include <optional>
#include <string>
#include <vector>

namespace dozuv {

/// Reads an OWL/XML document into `ontology` (not finished), streaming it from `source` with
/// libxml2's pull parser: memory stays proportional to the nesting depth, not to the file.
/// XML errors stop the reading and come back with their line and column; unsupported or
/// malformed elements (rules, an axiom missing an operand) are skipped with a warning.
/// Imports are recorded, not followed; nothing is fetched from the network.
std::optional<LoadError> readOwlXmlDocument(DocumentSource& source, OWLOntology& ontology,
                                            std::vector<std::string>& warnings);

} // namespace dozuv
