#pragma once

#include "LoadError.h"
#include "OWLDataFactory.h"
#include "OWLOntology.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

class DocumentSource;

/// How documents are read.
struct LoadOptions {
    /// Follow `Import(...)` / `owl:imports` to local files (a `catalog-v001.xml` next to the
    /// importing document, a `file:` IRI, or a file of the same folder named after the
    /// imported IRI), never to the network. The imported axioms join the loaded ontology.
    bool followImports = true;
};

/// The outcome of reading a document: the ontology, or the error that stopped the parser
/// (then no ontology at all), plus warnings about what was read past.
struct LoadResult {
    std::shared_ptr<OWLOntology> ontology;
    std::optional<LoadError> error;
    std::vector<std::string> warnings;

    explicit operator bool() const { return ontology != nullptr; }
};

/// Reads ontologies and owns the term store that their structures live in. Ontologies keep
/// their manager alive. A manager and its ontologies are used by one thread at a time; two
/// managers are independent.
class DOZUV_API OWLOntologyManager : public std::enable_shared_from_this<OWLOntologyManager> {
public:
    static std::shared_ptr<OWLOntologyManager> create();

    /// Reads an ontology document from a file, detecting its syntax from the content; gzip and
    /// xz files are decompressed as they are read.
    LoadResult loadOntologyFromDocument(const std::filesystem::path& path,
                                        const LoadOptions& options = {});
    /// Reads an ontology document held in memory; `name` stands for the file in messages.
    LoadResult loadOntologyFromText(std::string_view text, std::string_view name = "<memory>",
                                    const LoadOptions& options = {});

    OWLDataFactory dataFactory() const { return OWLDataFactory(terms_); }
    const TermStore& terms() const { return terms_; }
    TermStore& mutableTerms() { return terms_; }

    /// A fresh number, for keeping the blank-node labels of different documents apart.
    std::uint64_t nextDocumentNumber() { return ++documents_; }

private:
    OWLOntologyManager() = default;
    LoadResult load(DocumentSource& source, const LoadOptions& options);
    std::optional<LoadError> readDocument(DocumentSource& source, OWLOntology& ontology,
                                          std::vector<std::string>& warnings, bool isRoot);
    std::optional<LoadError> readSyntax(DocumentSource& source, OWLOntology& ontology,
                                        std::vector<std::string>& warnings, bool isRoot);
    void loadImports(OWLOntology& root, const std::filesystem::path& rootPath,
                     const std::string& rootName, std::vector<std::string>& warnings);

    TermStore terms_;
    std::uint64_t documents_ = 0;
};

} // namespace dozuv
