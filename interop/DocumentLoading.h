#pragma once

#include "ontology/OWLOntologyManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

/// A document read for an application: the ontology, the name it was read under (the file, or
/// the name given to text in memory), which messages name it by, and the warnings about what
/// was read past.
struct LoadedOntology {
    std::shared_ptr<OWLOntology> ontology;
    std::string name;
    std::vector<std::string> warnings;
};

/// Reads the document `path` with `manager`. Throws an InteropError (input) with the message
/// the `dozuv` program prints when the document cannot be read: "FILE:LINE:COLUMN: message".
LoadedOntology loadOntologyFile(OWLOntologyManager& manager, const std::string& path,
                                bool followImports);

/// Reads a document held in memory, called `name` in messages, as `loadOntologyFile` does.
LoadedOntology loadOntologyText(OWLOntologyManager& manager, std::string_view text,
                                const std::string& name, bool followImports);

} // namespace dozuv
