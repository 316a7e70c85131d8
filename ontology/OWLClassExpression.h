#pragma once

#include "OWLObject.h"
#include "OWLPropertyExpression.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace dozuv {

class OWLClass;
class OWLOntology;

/// Codes of `OWLClassExpression::classExpressionType()`, as the OWL 2 structural specification
/// orders the constructs.
enum class ClassExpressionType : int {
    OWLClass = 0,
    ObjectSomeValuesFrom = 1,
    ObjectAllValuesFrom = 2,
    ObjectMinCardinality = 3,
    ObjectMaxCardinality = 4,
    ObjectExactCardinality = 5,
    ObjectHasValue = 6,
    ObjectHasSelf = 7,
    DataSomeValuesFrom = 8,
    DataAllValuesFrom = 9,
    DataMinCardinality = 10,
    DataMaxCardinality = 11,
    DataExactCardinality = 12,
    DataHasValue = 13,
    ObjectIntersectionOf = 14,
    ObjectUnionOf = 15,
    ObjectComplementOf = 16,
    ObjectOneOf = 17,
};

/// A class expression: a named class or a construct over classes, properties and individuals.
class DOZUV_API OWLClassExpression : public OWLObject {
public:
    using OWLObject::OWLObject;

    ClassExpressionType classExpressionType() const;
    int classExpressionTypeCode() const { return static_cast<int>(classExpressionType()); }
    bool isOWLClass() const { return termKind() == TermKind::Class; }
    /// The named class, absent for any other construct.
    std::optional<OWLClass> asOWLClass() const;

    /// The restricted property of a restriction (the first one of an n-ary data restriction);
    /// absent for other constructs.
    std::optional<OWLPropertyExpression> property() const;
    /// The filler of an object quantifier or object cardinality restriction (owl:Thing for an
    /// unqualified cardinality); absent for other constructs.
    std::optional<OWLClassExpression> filler() const;
    /// The number of a cardinality restriction; 0 for other constructs.
    std::uint64_t cardinality() const;
    /// The conjuncts: for an intersection its members, nested intersections flattened, without
    /// repeats, in document order; for any other expression the expression itself.
    std::vector<OWLClassExpression> asConjunctSet() const;
    /// Appends the terms of `asConjunctSet()` to `out`, in its order, using `stack` as scratch:
    /// for callers that flatten many intersections into buffers they keep.
    void appendConjunctSet(std::vector<TermId>& out, std::vector<TermId>& stack) const;
    /// The members of an intersection or a union, as written (without repeats).
    std::vector<OWLClassExpression> operands() const;
    /// The complemented expression of a complement; absent for other constructs.
    std::optional<OWLClassExpression> operand() const;
};

/// A named class.
class DOZUV_API OWLClass : public OWLClassExpression {
public:
    using OWLClassExpression::OWLClassExpression;

    OWLIRI IRI() const { return store().iriOf(termId()); }
    bool isOWLThing() const { return termId() == TermStore::kThingClass; }
    bool isOWLNothing() const { return termId() == TermStore::kNothingClass; }

    /// Class expressions declared equivalent to this class in `ontology`, in document order.
    std::vector<OWLClassExpression> equivalentClassesInOntology(const OWLOntology& ontology) const;
    /// Class expressions declared subclasses of this class in `ontology`, in document order.
    std::vector<OWLClassExpression> subClassesInOntology(const OWLOntology& ontology) const;
    /// Class expressions declared superclasses of this class in `ontology`, in document order.
    std::vector<OWLClassExpression> superClassesInOntology(const OWLOntology& ontology) const;
};

inline std::optional<OWLClass> OWLClassExpression::asOWLClass() const {
    if (!isOWLClass()) return std::nullopt;
    return OWLClass(store(), termId());
}

} // namespace dozuv
