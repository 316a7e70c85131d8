#include "OWLOntologyManager.h"

#include "FunctionalSyntaxParser.h"
#include "SyntaxDetection.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace dozuv {
namespace {

std::optional<LoadError> readWholeFile(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return LoadError{path.string(), 0, 0, "is a directory"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadError{path.string(), 0, 0, std::strerror(errno)};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return LoadError{path.string(), 0, 0, "read error"};
    out = std::move(buffer).str();
    return std::nullopt;
}

} // namespace

std::shared_ptr<OWLOntologyManager> OWLOntologyManager::create() {
    return std::shared_ptr<OWLOntologyManager>(new OWLOntologyManager());
}

LoadResult OWLOntologyManager::loadOntologyFromDocument(const std::filesystem::path& path,
                                                        const LoadOptions& options) {
    std::string text;
    if (auto error = readWholeFile(path, text)) return LoadResult{nullptr, std::move(error), {}};
    return loadOntologyFromText(text, path.string(), options);
}

LoadResult OWLOntologyManager::loadOntologyFromText(std::string_view text, std::string_view name,
                                                    const LoadOptions& /*options*/) {
    LoadResult result;
    std::optional<OntologySyntax> syntax = detectSyntax(text, name);
    if (!syntax) {
        result.error = LoadError{std::string(name), 0, 0, "not an ontology document in a supported syntax"};
        return result;
    }
    auto ontology = std::make_shared<OWLOntology>(shared_from_this());
    ontology->setSyntax(*syntax);
    std::optional<LoadError> error;
    switch (*syntax) {
    case OntologySyntax::FunctionalSyntax:
        error = parseFunctionalSyntax(text, name, *ontology);
        break;
    default:
        error = LoadError{std::string(name), 0, 0,
                          std::string("reading ") + std::string(syntaxName(*syntax)) +
                              " is not supported"};
        break;
    }
    if (error) {
        result.error = std::move(error);
        return result;
    }
    ontology->finish();
    result.ontology = std::move(ontology);
    return result;
}

} // namespace dozuv
