/*
 * Turns a syntax value into the name shown to people; a value outside the enumeration leaves the
 * switch and gives "unknown".
 */
#include "OntologySyntax.h"

namespace dozuv {

std::string_view syntaxName(OntologySyntax syntax) {
    switch (syntax) {
    case OntologySyntax::FunctionalSyntax: return "OWL Functional Syntax";
    case OntologySyntax::RDFXML: return "RDF/XML";
    case OntologySyntax::Turtle: return "Turtle";
    case OntologySyntax::NTriples: return "N-Triples";
    case OntologySyntax::OWLXML: return "OWL/XML";
    }
    return "unknown";
}

} // namespace dozuv
