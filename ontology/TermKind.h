#pragma once

#include <cstdint>
#include <string_view>

namespace dozuv {

/// Every kind of OWL 2 structure the ontology layer stores: entities, literals, expressions,
/// annotations and axioms. Internal to the ontology layer; the public handles expose codes of
/// their own (`classExpressionType()`, `axiomType()`).
enum class TermKind : std::uint8_t {
    // Entities: `value` is the IRI index.
    Class,
    Datatype,
    ObjectProperty,
    DataProperty,
    AnnotationProperty,
    NamedIndividual,
    // Other leaves.
    AnonymousIndividual, ///< `value`: string id of the node label
    Literal,             ///< see TermStore::literal()
    IRI,                 ///< a bare IRI (annotation subjects and values); `value`: IRI index
    // Property expressions.
    ObjectInverseOf,     ///< [property]
    ObjectPropertyChain, ///< [property...] (ordered)
    PropertySet,         ///< {property...}: the two property lists of HasKey
    // Data ranges.
    DataIntersectionOf,  ///< {range...}
    DataUnionOf,         ///< {range...}
    DataComplementOf,    ///< [range]
    DataOneOf,           ///< {literal...}
    DatatypeRestriction, ///< [datatype, FacetRestriction...]
    FacetRestriction,    ///< `value`: facet IRI index; [literal]
    // Class expressions.
    ObjectIntersectionOf,   ///< {class expression...}
    ObjectUnionOf,          ///< {class expression...}
    ObjectComplementOf,     ///< [class expression]
    ObjectOneOf,            ///< {individual...}
    ObjectSomeValuesFrom,   ///< [property, filler]
    ObjectAllValuesFrom,    ///< [property, filler]
    ObjectHasValue,         ///< [property, individual]
    ObjectHasSelf,          ///< [property]
    ObjectMinCardinality,   ///< `value`: n; [property, filler]
    ObjectMaxCardinality,   ///< `value`: n; [property, filler]
    ObjectExactCardinality, ///< `value`: n; [property, filler]
    DataSomeValuesFrom,     ///< [property..., range]
    DataAllValuesFrom,      ///< [property..., range]
    DataHasValue,           ///< [property, literal]
    DataMinCardinality,     ///< `value`: n; [property, range]
    DataMaxCardinality,     ///< `value`: n; [property, range]
    DataExactCardinality,   ///< `value`: n; [property, range]
    // Annotations: [property, value, {annotation...}]; `aux` counts the nested annotations.
    Annotation,
    // Axioms: the arguments, then the axiom's annotations; `aux` counts the annotations.
    Declaration,               ///< [entity]
    SubClassOf,                ///< [sub, super]
    EquivalentClasses,         ///< {class expression...}
    DisjointClasses,           ///< {class expression...}
    DisjointUnion,             ///< [class, {class expression...}]
    SubObjectPropertyOf,       ///< [sub or chain, super]
    EquivalentObjectProperties,///< {property...}
    DisjointObjectProperties,  ///< {property...}
    InverseObjectProperties,   ///< {property, property}
    ObjectPropertyDomain,      ///< [property, class expression]
    ObjectPropertyRange,       ///< [property, class expression]
    FunctionalObjectProperty,  ///< [property]
    InverseFunctionalObjectProperty,
    ReflexiveObjectProperty,
    IrreflexiveObjectProperty,
    SymmetricObjectProperty,
    AsymmetricObjectProperty,
    TransitiveObjectProperty,
    SubDataPropertyOf,          ///< [sub, super]
    EquivalentDataProperties,   ///< {property...}
    DisjointDataProperties,     ///< {property...}
    DataPropertyDomain,         ///< [property, class expression]
    DataPropertyRange,          ///< [property, range]
    FunctionalDataProperty,     ///< [property]
    DatatypeDefinition,         ///< [datatype, range]
    HasKey,                     ///< [class expression, PropertySet, PropertySet]
    SameIndividual,             ///< {individual...}
    DifferentIndividuals,       ///< {individual...}
    ClassAssertion,             ///< [class expression, individual]
    ObjectPropertyAssertion,    ///< [property, subject, object]
    NegativeObjectPropertyAssertion,
    DataPropertyAssertion,      ///< [property, subject, literal]
    NegativeDataPropertyAssertion,
    AnnotationAssertion,        ///< [property, subject, value]
    SubAnnotationPropertyOf,    ///< [sub, super]
    AnnotationPropertyDomain,   ///< [property, IRI]
    AnnotationPropertyRange,    ///< [property, IRI]
};

constexpr TermKind kFirstAxiomKind = TermKind::Declaration;
constexpr TermKind kLastAxiomKind = TermKind::AnnotationPropertyRange;
constexpr int kAxiomKindCount =
    static_cast<int>(kLastAxiomKind) - static_cast<int>(kFirstAxiomKind) + 1;

constexpr bool isAxiomKind(TermKind k) { return k >= kFirstAxiomKind && k <= kLastAxiomKind; }
constexpr bool isEntityKind(TermKind k) { return k <= TermKind::NamedIndividual; }
constexpr bool isClassExpressionKind(TermKind k) {
    return k == TermKind::Class ||
           (k >= TermKind::ObjectIntersectionOf && k <= TermKind::DataExactCardinality);
}
constexpr bool isCardinalityKind(TermKind k) {
    return (k >= TermKind::ObjectMinCardinality && k <= TermKind::ObjectExactCardinality) ||
           (k >= TermKind::DataMinCardinality && k <= TermKind::DataExactCardinality);
}

/// Index of the first operand that belongs to an unordered set, or -1 when the operands are
/// all ordered. Annotations that follow an axiom's or annotation's arguments always form a set.
constexpr int setStartOf(TermKind k) {
    switch (k) {
    case TermKind::PropertySet:
    case TermKind::DataIntersectionOf:
    case TermKind::DataUnionOf:
    case TermKind::DataOneOf:
    case TermKind::ObjectIntersectionOf:
    case TermKind::ObjectUnionOf:
    case TermKind::ObjectOneOf:
    case TermKind::EquivalentClasses:
    case TermKind::DisjointClasses:
    case TermKind::EquivalentObjectProperties:
    case TermKind::DisjointObjectProperties:
    case TermKind::InverseObjectProperties:
    case TermKind::EquivalentDataProperties:
    case TermKind::DisjointDataProperties:
    case TermKind::SameIndividual:
    case TermKind::DifferentIndividuals:
        return 0;
    case TermKind::DisjointUnion:
        return 1;
    default:
        return -1;
    }
}

/// The Functional-Syntax keyword of a kind ("SubClassOf", "ObjectSomeValuesFrom", ...).
std::string_view termKindName(TermKind k);

} // namespace dozuv
