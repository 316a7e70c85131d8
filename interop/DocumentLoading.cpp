/*
 * Turns the manager's load results into either a LoadedOntology or a thrown InteropError, so
 * callers never have to check a result themselves. Both entry points build their options from
 * followImports and pass the result through the same conversion.
 */
#include "DocumentLoading.h"

#include "InteropError.h"

namespace dozuv {
namespace {

LoadedOntology loaded(LoadResult result, const std::string& name) {
    if (!result) {
        // The fallback text covers a failed result that carries no error, so the exception still
        // names the document.
        throw InteropError(InteropError::Kind::input,
                           result.error ? result.error->toString() : name + ": cannot be read");
    }
    return {std::move(result.ontology), name, std::move(result.warnings)};
}

LoadOptions optionsOf(bool followImports) {
    LoadOptions options;
    options.followImports = followImports;
    return options;
}

} // namespace

LoadedOntology loadOntologyFile(OWLOntologyManager& manager, const std::string& path,
                                bool followImports) {
    return loaded(manager.loadOntologyFromDocument(path, optionsOf(followImports)), path);
}

LoadedOntology loadOntologyText(OWLOntologyManager& manager, std::string_view text,
                                const std::string& name, bool followImports) {
    return loaded(manager.loadOntologyFromText(text, name, optionsOf(followImports)), name);
}

} // namespace dozuv
