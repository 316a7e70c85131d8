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

/// How documents are read.
struct LoadOptions {
    /// Follow `Import(...)` / `owl:imports` to local files.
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
class OWLOntologyManager : public std::enable_shared_from_this<OWLOntologyManager> {
public:
    static std::shared_ptr<OWLOntologyManager> create();

    /// Reads an ontology document from a file, detecting its syntax from the content.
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
    TermStore terms_;
    std::uint64_t documents_ = 0;
};

} // namespace dozuv
