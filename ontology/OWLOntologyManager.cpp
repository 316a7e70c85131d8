/*
 * Loads an ontology from a file or from text, choosing the reader by the syntax detected at the
 * head of the document. `load` reads the root, optionally merges the axioms of its imports into
 * it, and then finishes it. Each document goes through `readDocument`, root and imports alike, and
 * all of them build their structures in this manager's one term store, so a term id from an import
 * is valid in the root as it stands. A root that cannot be read fails the load, while an import
 * that cannot be read only adds a warning.
 */
#include "OWLOntologyManager.h"

#include "DocumentSource.h"
#include "FunctionalSyntaxParser.h"
#include "ImportResolver.h"
#include "SyntaxDetection.h"
#include "owlxml/OwlXmlReader.h"
#include "rdf/RdfDocumentReader.h"

#include <unordered_set>

namespace dozuv {
namespace {

// Enough of a document to see past an XML prolog with a long DOCTYPE or leading comments.
constexpr std::size_t kDetectionWindow = 1 << 16;

// Makes different spellings of one path compare equal, such as `a/../b.owl` and `b.owl`. If the
// path cannot be resolved, it serves as its own key, and the error_code overload keeps that
// failure from throwing.
std::string canonicalKey(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return (ec ? path : canonical).string();
}

} // namespace

std::shared_ptr<OWLOntologyManager> OWLOntologyManager::create() {
    // The manager must be owned by a shared_ptr, because loading calls shared_from_this().
    return std::shared_ptr<OWLOntologyManager>(new OWLOntologyManager());
}

LoadResult OWLOntologyManager::loadOntologyFromDocument(const std::filesystem::path& path,
                                                        const LoadOptions& options) {
    std::optional<LoadError> error;
    std::unique_ptr<DocumentSource> source = DocumentSource::openFile(path, error);
    if (!source) return LoadResult{nullptr, std::move(error), {}};
    return load(*source, options);
}

LoadResult OWLOntologyManager::loadOntologyFromText(std::string_view text, std::string_view name,
                                                    const LoadOptions& options) {
    std::unique_ptr<DocumentSource> source = DocumentSource::fromText(text, name);
    return load(*source, options);
}

LoadResult OWLOntologyManager::load(DocumentSource& source, const LoadOptions& options) {
    LoadResult result;
    auto ontology = std::make_shared<OWLOntology>(shared_from_this());
    if (auto error = readDocument(source, *ontology, result.warnings, true)) {
        result.error = std::move(error);
        return result;
    }
    if (options.followImports)
        loadImports(*ontology, source.path(), source.name(), result.warnings);
    // Must follow the imports: `finish` indexes the axioms present at that point and clears the
    // membership bits by which `addAxiom` drops duplicates.
    ontology->finish();
    result.ontology = std::move(ontology);
    return result;
}

std::optional<LoadError> OWLOntologyManager::readDocument(DocumentSource& source,
                                                          OWLOntology& ontology,
                                                          std::vector<std::string>& warnings,
                                                          bool isRoot) {
    // The term store outlives each load, so an overflow left by an earlier document would
    // otherwise be reported against this one.
    terms_.clearOverflow();
    std::optional<LoadError> error = readSyntax(source, ontology, warnings, isRoot);
    if (!error && terms_.overflowed())
        error = LoadError{source.name(), 0, 0,
                          "more than 16777215 annotations on one axiom or distinct language "
                          "tags, more than 2147483648 structures, or a text of 4 GiB or more"};
    return error;
}

std::optional<LoadError> OWLOntologyManager::readSyntax(DocumentSource& source,
                                                        OWLOntology& ontology,
                                                        std::vector<std::string>& warnings,
                                                        bool isRoot) {
    std::string_view head = source.peek(kDetectionWindow);
    // Checked before detection, so that a failed read is not reported as an unsupported syntax.
    if (source.error()) return source.error();
    std::optional<OntologySyntax> syntax = detectSyntax(head, source.name());
    if (!syntax)
        return LoadError{source.name(), 0, 0, "not an ontology document in a supported syntax"};
    if (isRoot) ontology.setSyntax(*syntax);
    switch (*syntax) {
    case OntologySyntax::FunctionalSyntax: {
        // A mapped document is parsed in place, and the part the parser has passed is released as
        // it goes. Otherwise the whole text is read into memory first.
        if (std::optional<std::string_view> mapped = source.mapWhole())
            return parseFunctionalSyntax(
                *mapped, source.name(), ontology, &warnings,
                [&](std::size_t passed) { source.releaseMappedBefore(passed); });
        std::string text;
        if (!source.readAll(text)) return source.error();
        return parseFunctionalSyntax(text, source.name(), ontology, &warnings);
    }
    case OntologySyntax::RDFXML:
    case OntologySyntax::Turtle:
    case OntologySyntax::NTriples:
        return readRdfDocument(source, *syntax, ontology, warnings);
    case OntologySyntax::OWLXML:
        return readOwlXmlDocument(source, ontology, warnings);
    }
    return LoadError{source.name(), 0, 0, "unsupported syntax"};
}

void OWLOntologyManager::loadImports(OWLOntology& root, const std::filesystem::path& rootPath,
                                     const std::string& rootName,
                                     std::vector<std::string>& warnings) {
    // Breadth first, each document at most once: import cycles end, and a deep chain of
    // imports costs no stack.
    struct Pending {
        OWLIRI iri;
        std::filesystem::path importedBy; // empty for a document held in memory
        std::string importedByName;
    };
    std::vector<Pending> queue;
    std::unordered_set<IriId> handled;
    std::unordered_set<std::string> loadedFiles;
    auto enqueue = [&](const OWLOntology& ontology, const std::filesystem::path& file,
                       const std::string& name) {
        for (OWLIRI iri : ontology.importsDeclarations())
            queue.push_back({iri, file, name});
    };
    // Records both IRIs, so a later import by either one is skipped. An ontology without IRIs is
    // recognised only by its file.
    auto markLoaded = [&](const OWLOntology& ontology) {
        if (auto iri = ontology.ontologyIRI()) handled.insert(iri->id());
        if (auto iri = ontology.versionIRI()) handled.insert(iri->id());
    };
    if (!rootPath.empty()) loadedFiles.insert(canonicalKey(rootPath));
    markLoaded(root);
    enqueue(root, rootPath, rootName);
    ImportResolver resolver;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // A copy, because `enqueue` at the end of the pass may reallocate the queue.
        const Pending pending = queue[i];
        // Marked before resolving, so an IRI that fails is tried and warned about once, however
        // many documents import it.
        if (!handled.insert(pending.iri.id()).second) continue;
        const std::string& from = pending.importedByName;
        std::optional<ResolvedImport> found = resolver.resolve(pending.iri, pending.importedBy);
        if (!found) {
            warnings.push_back(from + ": unresolved import <" + std::string(pending.iri.string()) +
                               ">: no local file for it; not followed");
            continue;
        }
        std::string key = canonicalKey(found->file);
        if (loadedFiles.count(key) != 0) continue;
        std::optional<LoadError> error;
        std::unique_ptr<DocumentSource> source = DocumentSource::openFile(found->file, error);
        // A scratch ontology keeps the import's own IRIs out of the root and lets a failed or
        // rejected document be dropped without leaving axioms behind. It is never finished, since
        // only its lists are read.
        OWLOntology imported(shared_from_this());
        std::vector<std::string> importWarnings;
        if (source) error = readDocument(*source, imported, importWarnings, false);
        if (error) {
            warnings.push_back(from + ": import <" + std::string(pending.iri.string()) +
                               "> not loaded: " + error->toString());
            continue;
        }
        if (found->needsIriCheck) {
            auto matches = [&](std::optional<OWLIRI> iri) {
                return iri && sameOntologyIri(iri->string(), pending.iri.string());
            };
            // Either IRI will do, but an absent one never matches, so a document with neither is
            // rejected.
            if (!matches(imported.ontologyIRI()) && !matches(imported.versionIRI())) {
                warnings.push_back(
                    from + ": unresolved import <" + std::string(pending.iri.string()) +
                    ">: " + found->file.string() + " holds another ontology; not followed");
                continue;
            }
        }
        // Recorded only on acceptance: a file rejected for one IRI can still be loaded when
        // another import, whose IRI it does hold, resolves to it.
        loadedFiles.insert(key);
        warnings.insert(warnings.end(), importWarnings.begin(), importWarnings.end());
        markLoaded(imported);
        // Axioms the root already holds are skipped; new ones follow its own, in the order the
        // imports are reached. The import's annotations and import declarations are not copied.
        for (TermId axiom : imported.axiomIds())
            root.addAxiom(axiom);
        enqueue(imported, found->file, found->file.string());
    }
}

} // namespace dozuv
