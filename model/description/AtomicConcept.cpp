/*
 * Supplies the two built-in OWL classes as shared instances and turns IRIs into short names.
 */
#include "model/description/AtomicConcept.h"

namespace dozuv {

const AtomicConcept& AtomicConcept::thing() {
    // Built once, on the first call, even when several threads race.
    static const AtomicConcept instance(OWLRDFVocabulary::OWLThing.IRI());
    return instance;
}

const AtomicConcept& AtomicConcept::nothing() {
    static const AtomicConcept instance(OWLRDFVocabulary::OWLNothing.IRI());
    return instance;
}

std::string AtomicConcept::description() const { return std::string(localName(name_)); }

std::string_view localName(OWLIRI iri) { return iri.remainder().value_or(std::string_view{}); }

} // namespace dozuv
