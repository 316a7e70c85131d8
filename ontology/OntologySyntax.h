#pragma once

#include <string_view>

namespace dozuv {

/// The concrete syntaxes ontologies are read from.
enum class OntologySyntax {
    FunctionalSyntax,
    RDFXML,
    Turtle,
    NTriples,
    OWLXML,
};

/// The usual name of a syntax ("OWL Functional Syntax", "RDF/XML", ...).
std::string_view syntaxName(OntologySyntax syntax);

} // namespace dozuv
