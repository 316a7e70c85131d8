#pragma once

#include "ontology/OWLIRI.h"

#include <string>

namespace dozuv {

/// A named class A; inside a description's negated list it stands for ¬A.
class DOZUV_API AtomicConcept {
public:
    explicit AtomicConcept(OWLIRI name) : name_(name) {}

    /// owl:Thing.
    static const AtomicConcept& thing();
    /// owl:Nothing.
    static const AtomicConcept& nothing();

    OWLIRI name() const { return name_; }
    IriId iriId() const { return name_.id(); }
    /// The class's local name (empty when its IRI has none).
    std::string description() const;

    /// Equal when they name the same class.
    friend bool operator==(const AtomicConcept& a, const AtomicConcept& b) {
        return a.name_ == b.name_;
    }

private:
    OWLIRI name_;
};

/// The local name of `iri`, or the empty text when it has none.
DOZUV_API std::string_view localName(OWLIRI iri);

} // namespace dozuv
