#pragma once

#include "ontology/DocumentSource.h"

#include <string>

namespace dozuv {

/// The IRI that relative IRIs of an RDF document resolve against: the `file:` IRI of its
/// absolute path (or of its name, for text held in memory).
std::string documentBaseIri(const DocumentSource& source);

} // namespace dozuv
