#pragma once

#include "OWLClassExpression.h"
#include "OWLIndividual.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace dozuv {

/// Codes of `OWLAxiom::axiomType()`. Every kind has its own bit, so that a set of kinds is a
/// mask: SubClassOf | EquivalentClasses | DisjointClasses is 28.
enum class OWLAxiomType : std::uint64_t {
    Declaration = 1ULL << 0,
    ClassAssertion = 1ULL << 1,
    EquivalentClasses = 1ULL << 2,
    SubClassOf = 1ULL << 3,
    DisjointClasses = 1ULL << 4,
    DisjointUnion = 1ULL << 5,
    SubObjectPropertyOf = 1ULL << 6,
    EquivalentObjectProperties = 1ULL << 7,
    DisjointObjectProperties = 1ULL << 8,
    InverseObjectProperties = 1ULL << 9,
    ObjectPropertyDomain = 1ULL << 10,
    ObjectPropertyRange = 1ULL << 11,
    FunctionalObjectProperty = 1ULL << 12,
    InverseFunctionalObjectProperty = 1ULL << 13,
    ReflexiveObjectProperty = 1ULL << 14,
    IrreflexiveObjectProperty = 1ULL << 15,
    SymmetricObjectProperty = 1ULL << 16,
    AsymmetricObjectProperty = 1ULL << 17,
    TransitiveObjectProperty = 1ULL << 18,
    SubDataPropertyOf = 1ULL << 19,
    EquivalentDataProperties = 1ULL << 20,
    DisjointDataProperties = 1ULL << 21,
    DataPropertyDomain = 1ULL << 22,
    DataPropertyRange = 1ULL << 23,
    FunctionalDataProperty = 1ULL << 24,
    DatatypeDefinition = 1ULL << 25,
    HasKey = 1ULL << 26,
    SameIndividual = 1ULL << 27,
    DifferentIndividuals = 1ULL << 28,
    ObjectPropertyAssertion = 1ULL << 29,
    NegativeObjectPropertyAssertion = 1ULL << 30,
    DataPropertyAssertion = 1ULL << 31,
    NegativeDataPropertyAssertion = 1ULL << 32,
    AnnotationAssertion = 1ULL << 33,
    SubAnnotationPropertyOf = 1ULL << 34,
    AnnotationPropertyDomain = 1ULL << 35,
    AnnotationPropertyRange = 1ULL << 36,
};

/// A set of axiom kinds.
using OWLAxiomTypeMask = std::uint64_t;

constexpr OWLAxiomTypeMask operator|(OWLAxiomType a, OWLAxiomType b) {
    return static_cast<OWLAxiomTypeMask>(a) | static_cast<OWLAxiomTypeMask>(b);
}

/// The code of an axiom kind of the term store.
OWLAxiomType axiomTypeOf(TermKind kind);

class OWLSubClassOfAxiom;
class OWLEquivalentClassesAxiom;
class OWLDisjointClassesAxiom;
class OWLClassAssertionAxiom;

/// An axiom of an ontology.
class DOZUV_API OWLAxiom : public OWLObject {
public:
    using OWLObject::OWLObject;

    OWLAxiomType axiomType() const { return axiomTypeOf(termKind()); }
    std::uint64_t axiomTypeCode() const { return static_cast<std::uint64_t>(axiomType()); }
    /// The annotations on the axiom.
    std::size_t annotationCount() const { return store().annotations(termId()).size(); }

    std::optional<OWLSubClassOfAxiom> asSubClassOfAxiom() const;
    std::optional<OWLEquivalentClassesAxiom> asEquivalentClassesAxiom() const;
    std::optional<OWLDisjointClassesAxiom> asDisjointClassesAxiom() const;
    std::optional<OWLClassAssertionAxiom> asClassAssertionAxiom() const;
};

/// SubClassOf(sub super).
class OWLSubClassOfAxiom : public OWLAxiom {
public:
    using OWLAxiom::OWLAxiom;
    OWLClassExpression subClass() const { return {store(), store().arguments(termId())[0]}; }
    OWLClassExpression superClass() const { return {store(), store().arguments(termId())[1]}; }
};

/// EquivalentClasses(...) or DisjointClasses(...): a set of class expressions.
class DOZUV_API OWLNaryClassAxiom : public OWLAxiom {
public:
    using OWLAxiom::OWLAxiom;
    /// The members, in document order, without repeats.
    std::vector<OWLClassExpression> classExpressions() const;
    /// True when `expression` is a member.
    bool contains(const OWLClassExpression& expression) const;
};

class OWLEquivalentClassesAxiom : public OWLNaryClassAxiom {
public:
    using OWLNaryClassAxiom::OWLNaryClassAxiom;
};

class OWLDisjointClassesAxiom : public OWLNaryClassAxiom {
public:
    using OWLNaryClassAxiom::OWLNaryClassAxiom;
};

/// ClassAssertion(type individual).
class OWLClassAssertionAxiom : public OWLAxiom {
public:
    using OWLAxiom::OWLAxiom;
    OWLClassExpression classExpression() const { return {store(), store().arguments(termId())[0]}; }
    /// The asserted individual (a named or an anonymous one).
    OWLObject individual() const { return {store(), store().arguments(termId())[1]}; }
};

} // namespace dozuv
