#pragma once

#include "ontology/TermKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dozuv::fss {

/// What may stand at one position of a construct, and what entity an IRI there names.
enum class Slot : std::uint8_t {
    ClassExpression,          ///< IRI: class
    ObjectPropertyExpression, ///< IRI: object property; or ObjectInverseOf
    SubObjectProperty,        ///< an object property expression or ObjectPropertyChain
    DataProperty,             ///< IRI: data property
    AnnotationProperty,       ///< IRI: annotation property
    DataRange,                ///< IRI: datatype; or a data range construct
    Individual,               ///< IRI: named individual; or `_:label`
    Literal,
    Iri,                 ///< a bare IRI
    AnnotationSubject,   ///< a bare IRI or `_:label`
    AnnotationValue,     ///< a bare IRI, `_:label` or a literal
    Class,               ///< IRI only
    Datatype,            ///< IRI only
    ObjectProperty,      ///< IRI only
    NamedIndividual,     ///< IRI only
    Entity,              ///< Class(...), Datatype(...), ... of a declaration
    Cardinality,         ///< a non-negative integer
    Facet,               ///< the IRI of a constraining facet
    ObjectPropertyList,  ///< `(` object property expressions `)` of HasKey
    DataPropertyList,    ///< `(` data properties `)` of HasKey
    DataPropertyOrRange, ///< the operands of an n-ary data quantifier: properties, then a range
};

/// Where a construct may stand.
enum class Category : std::uint8_t {
    Axiom,
    Annotation,
    Entity,
    ClassExpression,
    DataRange,
    InverseObjectProperty,
    PropertyChain,
    PropertyList,
};

/// How the operands of a construct become its term when it closes.
enum class Assembly : std::uint8_t {
    Plain,               ///< the operands as they are
    Entity,              ///< the construct is its only operand, an entity
    ObjectCardinality,   ///< an unqualified restriction gets the filler owl:Thing
    DataCardinality,     ///< an unqualified restriction gets the range rdfs:Literal
    DataQuantifier,      ///< the last operand is the range, the others data properties
    DatatypeRestriction, ///< facet IRIs and literals pair up into facet restrictions
};

/// One construct of the grammar: `keyword ( annotations? operands )`. Its operands fill
/// `slots` in order; the slots from `repeatFrom` on repeat as a group. It closes after at
/// least `minimum` operands, at the end of a group.
struct Production {
    std::string_view name;
    TermKind kind;
    Category category;
    Assembly assembly;
    bool annotated; ///< Annotation(...)s may come before the operands
    std::uint8_t slotCount;
    std::array<Slot, 3> slots;
    std::uint8_t repeatFrom; ///< `slotCount` when nothing repeats
    std::uint8_t minimum;
};

using ProductionId = std::uint8_t;

/// How many productions the grammar has; their ids are 0 to that number less one.
std::size_t productionCount();
/// The production with the given id.
const Production& production(ProductionId id);
/// The production introduced by `keyword`; false when no construct has that keyword.
bool findProduction(std::string_view keyword, ProductionId& id);

/// `Annotation(...)`.
constexpr ProductionId kAnnotationProduction = 0;
/// The keyword-less property lists of HasKey.
constexpr ProductionId kObjectPropertyListProduction = 1;
constexpr ProductionId kDataPropertyListProduction = 2;

/// True when a construct of `category` may fill `slot`.
bool acceptsCategory(Slot slot, Category category);
/// What `slot` expects, for messages: "a class expression", "an individual", ...
std::string_view describeSlot(Slot slot);

} // namespace dozuv::fss
