#pragma once

#include "OWLClassExpression.h"

#include <vector>

namespace dozuv {

class OWLOntology;

/// A named individual.
class DOZUV_API OWLNamedIndividual : public OWLObject {
public:
    using OWLObject::OWLObject;

    OWLIRI IRI() const { return store().iriOf(termId()); }
    /// The class expressions asserted as types of this individual in `ontology`, in document
    /// order.
    std::vector<OWLClassExpression> typesInOntology(const OWLOntology& ontology) const;
};

} // namespace dozuv
