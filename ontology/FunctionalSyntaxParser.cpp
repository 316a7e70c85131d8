#include "FunctionalSyntaxParser.h"

namespace dozuv {

std::optional<LoadError> parseFunctionalSyntax(std::string_view, std::string_view fileName,
                                               OWLOntology&) {
    return LoadError{std::string(fileName), 0, 0, "the Functional-Syntax reader is not built yet"};
}

} // namespace dozuv
