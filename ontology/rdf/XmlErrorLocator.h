#pragma once

#include "ontology/DocumentSource.h"
#include "ontology/LoadError.h"

#include <optional>

namespace dozuv {

/// Reads an XML document from `source` only to find its first well-formedness error, with
/// its line and column; absent when the document is well-formed. Used where a parser reports
/// an XML error without saying where.
std::optional<LoadError> locateXmlError(DocumentSource& source);

} // namespace dozuv
