#pragma once

#include "OWLIRI.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dozuv {

/// Where an import was found, and how sure the match is.
struct ResolvedImport {
    std::filesystem::path file;
    /// True when the file was only guessed from its name: it counts as the import only if its
    /// ontology IRI (or version IRI) turns out to be the imported IRI.
    bool needsIriCheck = false;
};

/// Finds local files for imported ontologies, never the network: first a `catalog-v001.xml`
/// next to the importing document (as Protégé writes it), then a `file:` IRI that names an
/// existing file, then a file in the importing document's folder whose name is the last
/// segment of the imported IRI (with or without an extension such as `.owl`).
class ImportResolver {
public:
    /// The local file for `importIri`, imported by the document `importingDocument` (empty
    /// for a document held in memory: then only a `file:` IRI resolves).
    std::optional<ResolvedImport> resolve(OWLIRI importIri,
                                          const std::filesystem::path& importingDocument);

private:
    using Catalog = std::vector<std::pair<std::string, std::filesystem::path>>;
    const Catalog& catalogFor(const std::filesystem::path& folder);

    std::unordered_map<std::string, Catalog> catalogs_; // by folder
};

/// True when two ontology IRIs name the same ontology, ignoring a trailing '#' or '/'.
bool sameOntologyIri(std::string_view a, std::string_view b);

} // namespace dozuv
