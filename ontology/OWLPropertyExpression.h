#pragma once

#include "OWLObject.h"

#include <optional>

namespace dozuv {

class OWLObjectProperty;

/// An object property, an inverse object property, a data property or an annotation property.
class OWLPropertyExpression : public OWLObject {
public:
    using OWLObject::OWLObject;

    /// The named object property, absent for an inverse property expression or a data property.
    std::optional<OWLObjectProperty> asOWLObjectProperty() const;
    bool isObjectPropertyExpression() const {
        return termKind() == TermKind::ObjectProperty || termKind() == TermKind::ObjectInverseOf;
    }
    bool isDataProperty() const { return termKind() == TermKind::DataProperty; }
};

/// A named object property.
class OWLObjectProperty : public OWLPropertyExpression {
public:
    using OWLPropertyExpression::OWLPropertyExpression;
    OWLIRI IRI() const { return store().iriOf(termId()); }
};

/// A named data property.
class OWLDataProperty : public OWLPropertyExpression {
public:
    using OWLPropertyExpression::OWLPropertyExpression;
    OWLIRI IRI() const { return store().iriOf(termId()); }
};

inline std::optional<OWLObjectProperty> OWLPropertyExpression::asOWLObjectProperty() const {
    if (termKind() != TermKind::ObjectProperty) return std::nullopt;
    return OWLObjectProperty(store(), termId());
}

} // namespace dozuv
