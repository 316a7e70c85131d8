/*
 * Holds the grammar of the OWL functional-style syntax as a constant table and answers questions
 * about it. Each row gives a construct's operand slots, how they repeat, how many operands it
 * needs and how they are assembled; its index is the id by which other code refers to it. A
 * keyword is turned into an id through a small hash table built on the first lookup, and the id
 * then leads to the row. Two further functions tell which constructs a slot admits and how to name
 * a slot in a message. Nothing here changes after that first lookup, and much of the table's
 * consistency is checked at compile time.
 */
#include "Grammar.h"

#include <algorithm>

namespace dozuv::fss {
namespace {

// Stands for "nothing repeats" in a Shape only; make() replaces it by the slot count, so it does
// not reach a Production.
constexpr std::uint8_t kNoRepeat = 0xFF;

// The operand part of a table row, before its defaults are resolved. The minimum counts operands,
// not slots, so it can exceed the slot count when slots repeat: DisjointUnion has two slots,
// repeats from slot 1 and has minimum 3, which asks for one class and at least two class
// expressions. DatatypeRestriction also repeats from slot 1, but as a pair of facet and literal,
// so it closes after 3, 5, 7 and so on operands.
struct Shape {
    std::array<Slot, 3> slots;
    std::uint8_t count;
    std::uint8_t repeatFrom = kNoRepeat;
    std::uint8_t minimum = 0xFF; // all slots
};

// Builds one row and resolves the defaults of its shape. For two(a, b), which gives neither a
// repeat nor a minimum, both repeatFrom and minimum become 2: exactly two operands. For atLeast(2,
// a) the slot count is 1, repeatFrom 0 and minimum 2.
constexpr Production make(std::string_view name, TermKind kind, Category category, Shape shape,
                          Assembly assembly = Assembly::Plain) {
    Production p{};
    p.name = name;
    p.kind = kind;
    p.category = category;
    p.assembly = assembly;
    // Derived from the category, so a new axiom row takes annotations without saying so. An
    // Annotation takes them too, which lets annotations nest.
    p.annotated = category == Category::Axiom || category == Category::Annotation;
    p.slotCount = shape.count;
    p.slots = shape.slots;
    // A repeatFrom equal to the slot count leaves an empty repeating group, so readers need no
    // special value for constructs of fixed length.
    p.repeatFrom = shape.repeatFrom == kNoRepeat ? p.slotCount : shape.repeatFrom;
    p.minimum = shape.minimum == 0xFF ? p.slotCount : shape.minimum;
    return p;
}

using S = Slot;
using K = TermKind;
using C = Category;

// The array entries left out here are zero, which is Slot::ClassExpression and not a neutral
// value. Slots at or past the count must therefore not be read.
constexpr Shape one(Slot a) {
    return {{a}, 1};
}
constexpr Shape two(Slot a, Slot b) {
    return {{a, b}, 2};
}
constexpr Shape three(Slot a, Slot b, Slot c) {
    return {{a, b, c}, 3};
}
// One slot that repeats from the start. The minimum may be 0, as for the property lists of HasKey,
// which may be empty.
constexpr Shape atLeast(std::uint8_t n, Slot a) {
    return {{a}, 1, 0, n};
}
// Three slots without repetition but a minimum of 2, so the filler may be left out: both "2
// property" and "2 property filler" are complete. The Assembly given in the row tells which
// default filler then applies.
constexpr Shape cardinality(Slot property, Slot filler) {
    return {{Slot::Cardinality, property, filler}, 3, kNoRepeat, 2};
}

// A row's position is its ProductionId, so the first three rows must stay where they are, in step
// with the constants in Grammar.h. The others may move or grow in number, within the limits
// asserted below. The names of the two property lists are phrases for people, not keywords; their
// category keeps them out of the keyword index.
constexpr Production kProductions[] = {
    // Fixed ids first (see Grammar.h).
    make("Annotation", K::Annotation, C::Annotation,
         two(S::AnnotationProperty, S::AnnotationValue)),
    make("the object properties of HasKey", K::PropertySet, C::PropertyList,
         atLeast(0, S::ObjectPropertyExpression)),
    make("the data properties of HasKey", K::PropertySet, C::PropertyList,
         atLeast(0, S::DataProperty)),

    // Entities of declarations.
    make("Class", K::Class, C::Entity, one(S::Class), Assembly::Entity),
    make("Datatype", K::Datatype, C::Entity, one(S::Datatype), Assembly::Entity),
    make("ObjectProperty", K::ObjectProperty, C::Entity, one(S::ObjectProperty), Assembly::Entity),
    make("DataProperty", K::DataProperty, C::Entity, one(S::DataProperty), Assembly::Entity),
    make("AnnotationProperty", K::AnnotationProperty, C::Entity, one(S::AnnotationProperty),
         Assembly::Entity),
    make("NamedIndividual", K::NamedIndividual, C::Entity, one(S::NamedIndividual),
         Assembly::Entity),

    // Property expressions.
    make("ObjectInverseOf", K::ObjectInverseOf, C::InverseObjectProperty, one(S::ObjectProperty)),
    make("ObjectPropertyChain", K::ObjectPropertyChain, C::PropertyChain,
         atLeast(2, S::ObjectPropertyExpression)),

    // Data ranges.
    make("DataIntersectionOf", K::DataIntersectionOf, C::DataRange, atLeast(2, S::DataRange)),
    make("DataUnionOf", K::DataUnionOf, C::DataRange, atLeast(2, S::DataRange)),
    make("DataComplementOf", K::DataComplementOf, C::DataRange, one(S::DataRange)),
    make("DataOneOf", K::DataOneOf, C::DataRange, atLeast(1, S::Literal)),
    make("DatatypeRestriction", K::DatatypeRestriction, C::DataRange,
         {{S::Datatype, S::Facet, S::Literal}, 3, 1, 3}, Assembly::DatatypeRestriction),

    // Class expressions.
    make("ObjectIntersectionOf", K::ObjectIntersectionOf, C::ClassExpression,
         atLeast(2, S::ClassExpression)),
    make("ObjectUnionOf", K::ObjectUnionOf, C::ClassExpression, atLeast(2, S::ClassExpression)),
    make("ObjectComplementOf", K::ObjectComplementOf, C::ClassExpression, one(S::ClassExpression)),
    make("ObjectOneOf", K::ObjectOneOf, C::ClassExpression, atLeast(1, S::Individual)),
    make("ObjectSomeValuesFrom", K::ObjectSomeValuesFrom, C::ClassExpression,
         two(S::ObjectPropertyExpression, S::ClassExpression)),
    make("ObjectAllValuesFrom", K::ObjectAllValuesFrom, C::ClassExpression,
         two(S::ObjectPropertyExpression, S::ClassExpression)),
    make("ObjectHasValue", K::ObjectHasValue, C::ClassExpression,
         two(S::ObjectPropertyExpression, S::Individual)),
    make("ObjectHasSelf", K::ObjectHasSelf, C::ClassExpression, one(S::ObjectPropertyExpression)),
    make("ObjectMinCardinality", K::ObjectMinCardinality, C::ClassExpression,
         cardinality(S::ObjectPropertyExpression, S::ClassExpression), Assembly::ObjectCardinality),
    make("ObjectMaxCardinality", K::ObjectMaxCardinality, C::ClassExpression,
         cardinality(S::ObjectPropertyExpression, S::ClassExpression), Assembly::ObjectCardinality),
    make("ObjectExactCardinality", K::ObjectExactCardinality, C::ClassExpression,
         cardinality(S::ObjectPropertyExpression, S::ClassExpression), Assembly::ObjectCardinality),
    make("DataSomeValuesFrom", K::DataSomeValuesFrom, C::ClassExpression,
         atLeast(2, S::DataPropertyOrRange), Assembly::DataQuantifier),
    make("DataAllValuesFrom", K::DataAllValuesFrom, C::ClassExpression,
         atLeast(2, S::DataPropertyOrRange), Assembly::DataQuantifier),
    make("DataHasValue", K::DataHasValue, C::ClassExpression, two(S::DataProperty, S::Literal)),
    make("DataMinCardinality", K::DataMinCardinality, C::ClassExpression,
         cardinality(S::DataProperty, S::DataRange), Assembly::DataCardinality),
    make("DataMaxCardinality", K::DataMaxCardinality, C::ClassExpression,
         cardinality(S::DataProperty, S::DataRange), Assembly::DataCardinality),
    make("DataExactCardinality", K::DataExactCardinality, C::ClassExpression,
         cardinality(S::DataProperty, S::DataRange), Assembly::DataCardinality),

    // Axioms.
    make("Declaration", K::Declaration, C::Axiom, one(S::Entity)),
    make("SubClassOf", K::SubClassOf, C::Axiom, two(S::ClassExpression, S::ClassExpression)),
    make("EquivalentClasses", K::EquivalentClasses, C::Axiom, atLeast(2, S::ClassExpression)),
    make("DisjointClasses", K::DisjointClasses, C::Axiom, atLeast(2, S::ClassExpression)),
    make("DisjointUnion", K::DisjointUnion, C::Axiom, {{S::Class, S::ClassExpression}, 2, 1, 3}),
    make("SubObjectPropertyOf", K::SubObjectPropertyOf, C::Axiom,
         two(S::SubObjectProperty, S::ObjectPropertyExpression)),
    make("EquivalentObjectProperties", K::EquivalentObjectProperties, C::Axiom,
         atLeast(2, S::ObjectPropertyExpression)),
    make("DisjointObjectProperties", K::DisjointObjectProperties, C::Axiom,
         atLeast(2, S::ObjectPropertyExpression)),
    make("InverseObjectProperties", K::InverseObjectProperties, C::Axiom,
         two(S::ObjectPropertyExpression, S::ObjectPropertyExpression)),
    make("ObjectPropertyDomain", K::ObjectPropertyDomain, C::Axiom,
         two(S::ObjectPropertyExpression, S::ClassExpression)),
    make("ObjectPropertyRange", K::ObjectPropertyRange, C::Axiom,
         two(S::ObjectPropertyExpression, S::ClassExpression)),
    make("FunctionalObjectProperty", K::FunctionalObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("InverseFunctionalObjectProperty", K::InverseFunctionalObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("ReflexiveObjectProperty", K::ReflexiveObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("IrreflexiveObjectProperty", K::IrreflexiveObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("SymmetricObjectProperty", K::SymmetricObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("AsymmetricObjectProperty", K::AsymmetricObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("TransitiveObjectProperty", K::TransitiveObjectProperty, C::Axiom,
         one(S::ObjectPropertyExpression)),
    make("SubDataPropertyOf", K::SubDataPropertyOf, C::Axiom,
         two(S::DataProperty, S::DataProperty)),
    make("EquivalentDataProperties", K::EquivalentDataProperties, C::Axiom,
         atLeast(2, S::DataProperty)),
    make("DisjointDataProperties", K::DisjointDataProperties, C::Axiom,
         atLeast(2, S::DataProperty)),
    make("DataPropertyDomain", K::DataPropertyDomain, C::Axiom,
         two(S::DataProperty, S::ClassExpression)),
    make("DataPropertyRange", K::DataPropertyRange, C::Axiom, two(S::DataProperty, S::DataRange)),
    make("FunctionalDataProperty", K::FunctionalDataProperty, C::Axiom, one(S::DataProperty)),
    make("DatatypeDefinition", K::DatatypeDefinition, C::Axiom, two(S::Datatype, S::DataRange)),
    make("HasKey", K::HasKey, C::Axiom,
         three(S::ClassExpression, S::ObjectPropertyList, S::DataPropertyList)),
    make("SameIndividual", K::SameIndividual, C::Axiom, atLeast(2, S::Individual)),
    make("DifferentIndividuals", K::DifferentIndividuals, C::Axiom, atLeast(2, S::Individual)),
    make("ClassAssertion", K::ClassAssertion, C::Axiom, two(S::ClassExpression, S::Individual)),
    make("ObjectPropertyAssertion", K::ObjectPropertyAssertion, C::Axiom,
         three(S::ObjectPropertyExpression, S::Individual, S::Individual)),
    make("NegativeObjectPropertyAssertion", K::NegativeObjectPropertyAssertion, C::Axiom,
         three(S::ObjectPropertyExpression, S::Individual, S::Individual)),
    make("DataPropertyAssertion", K::DataPropertyAssertion, C::Axiom,
         three(S::DataProperty, S::Individual, S::Literal)),
    make("NegativeDataPropertyAssertion", K::NegativeDataPropertyAssertion, C::Axiom,
         three(S::DataProperty, S::Individual, S::Literal)),
    make("AnnotationAssertion", K::AnnotationAssertion, C::Axiom,
         three(S::AnnotationProperty, S::AnnotationSubject, S::AnnotationValue)),
    make("SubAnnotationPropertyOf", K::SubAnnotationPropertyOf, C::Axiom,
         two(S::AnnotationProperty, S::AnnotationProperty)),
    make("AnnotationPropertyDomain", K::AnnotationPropertyDomain, C::Axiom,
         two(S::AnnotationProperty, S::Iri)),
    make("AnnotationPropertyRange", K::AnnotationPropertyRange, C::Axiom,
         two(S::AnnotationProperty, S::Iri)),
};

constexpr std::size_t kProductionCount = sizeof(kProductions) / sizeof(kProductions[0]);
// Ids are stored in a std::uint8_t; a longer table would make two rows share an id.
static_assert(kProductionCount < 256);
// These checks catch a row inserted before or among the fixed ones.
static_assert(kProductions[kAnnotationProduction].kind == TermKind::Annotation);
// Both property lists have the kind PropertySet, so the kind could not tell them apart if they
// were swapped; their slot does.
static_assert(kProductions[kObjectPropertyListProduction].slots[0] ==
              Slot::ObjectPropertyExpression);
static_assert(kProductions[kDataPropertyListProduction].slots[0] == Slot::DataProperty);

// Evaluated at compile time, to check the length limit that findProduction relies on. Property
// lists are skipped because their names are not looked up.
constexpr std::size_t longestKeyword() {
    std::size_t longest = 0;
    for (const Production& p : kProductions)
        if (p.category != Category::PropertyList) longest = std::max(longest, p.name.size());
    return longest;
}

/// Where a keyword's search starts in KeywordIndex: from its length and three of its bytes,
/// which keep the keywords of the grammar almost all apart.
std::size_t keywordSlot(std::string_view keyword) {
    // Through unsigned char, since a plain char may be negative and would then turn into a huge
    // index when widened.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(keyword[i]); };
    const std::size_t n = keyword.size();
    // The keyword must not be empty, or the first and last byte would be read out of range. For
    // "Class" the sum is 5 * 151 + 67 * 3 + 97 * 17 + 115 * 5 = 3180, and its low eight bits give
    // slot 108. The mask matches the 256 entries of the table.
    return (n * 151 + byte(0) * 3 + byte(n / 2) * 17 + byte(n - 1) * 5) & 255;
}

/// Keyword productions in an open-addressing table: a lookup mostly compares one name.
struct KeywordIndex {
    // An upper bound for keywords, so that longer input can be turned down before it is hashed.
    // The constructor checks it against the table at compile time.
    static constexpr std::size_t kLongest = 32;
    std::array<std::uint8_t, 256> slots{}; ///< production id + 1; 0 is free

    // Enters every production that has a keyword. Collisions go to the next free entry, wrapping
    // from 255 to 0, the same path that findProduction follows.
    KeywordIndex() {
        static_assert(longestKeyword() <= kLongest);
        // Free entries are what ends both the loop below and a failed lookup; a full table would
        // make them run forever. The bound also keeps id + 1 within a byte.
        static_assert(kProductionCount < 128); // the table stays at most half full
        for (std::size_t i = 0; i < kProductionCount; ++i) {
            const Production& p = kProductions[i];
            if (p.category == Category::PropertyList) continue;
            std::size_t slot = keywordSlot(p.name);
            while (slots[slot] != 0)
                slot = (slot + 1) & 255;
            // Adding one keeps production 0, Annotation, distinct from a free entry.
            slots[slot] = static_cast<std::uint8_t>(i + 1);
        }
    }
};

} // namespace

std::size_t productionCount() {
    return kProductionCount;
}

// The id is not checked: it must be below productionCount(). The reference points into a constant
// table and stays valid for the whole run.
const Production& production(ProductionId id) {
    return kProductions[id];
}

// Hashes the keyword, then walks the entries from there until a name matches or a free entry is
// met. The match is exact, including case. On false, id keeps its old value.
bool findProduction(std::string_view keyword, ProductionId& id) {
    // Built once, on the first call; C++ makes that initialization safe when several threads call
    // at the same time.
    static const KeywordIndex index;
    // keywordSlot needs at least one byte.
    if (keyword.empty() || keyword.size() > KeywordIndex::kLongest) return false;
    // Entries are not removed, so a free one proves that the keyword is absent: insertion would
    // have used it.
    for (std::size_t slot = keywordSlot(keyword); index.slots[slot] != 0; slot = (slot + 1) & 255) {
        const ProductionId candidate = static_cast<ProductionId>(index.slots[slot] - 1);
        if (kProductions[candidate].name == keyword) {
            id = candidate;
            return true;
        }
    }
    return false;
}

// Concerns nested constructs only. An IRI, literal, number or blank node has no category and has
// to be matched to the slot elsewhere, so false does not mean that the slot rejects those.
bool acceptsCategory(Slot slot, Category category) {
    switch (slot) {
    case Slot::ClassExpression:
        return category == Category::ClassExpression;
    case Slot::ObjectPropertyExpression:
        // A named property is a plain IRI; the one construct that fits here is ObjectInverseOf.
        return category == Category::InverseObjectProperty;
    case Slot::SubObjectProperty:
        return category == Category::InverseObjectProperty || category == Category::PropertyChain;
    case Slot::DataRange:
    // The answer does not depend on the operand's position, so it does not tell that in a data
    // quantifier the range comes last.
    case Slot::DataPropertyOrRange:
        return category == Category::DataRange;
    case Slot::Entity:
        return category == Category::Entity;
    // These slots take no construct introduced by a keyword of a fitting category. That includes
    // the two list slots of HasKey, whose lists open with a bare parenthesis.
    default:
        return false;
    }
}

// Each result carries its own article or quotes, so it can follow a word such as "expected" as it
// is. The views refer to string literals and do not expire.
std::string_view describeSlot(Slot slot) {
    switch (slot) {
    case Slot::ClassExpression:
        return "a class expression";
    case Slot::ObjectPropertyExpression:
        return "an object property expression";
    case Slot::SubObjectProperty:
        return "an object property expression or ObjectPropertyChain";
    case Slot::DataProperty:
        return "a data property";
    case Slot::AnnotationProperty:
        return "an annotation property";
    case Slot::DataRange:
        return "a data range";
    case Slot::Individual:
        return "an individual";
    case Slot::Literal:
        return "a literal";
    case Slot::Iri:
        return "an IRI";
    case Slot::AnnotationSubject:
        return "an IRI or anonymous individual";
    case Slot::AnnotationValue:
        return "an IRI, anonymous individual or literal";
    case Slot::Class:
        return "a class IRI";
    case Slot::Datatype:
        return "a datatype IRI";
    case Slot::ObjectProperty:
        return "an object property IRI";
    case Slot::NamedIndividual:
        return "an individual IRI";
    case Slot::Entity:
        return "an entity (Class, Datatype, ObjectProperty, DataProperty, AnnotationProperty or "
               "NamedIndividual)";
    case Slot::Cardinality:
        return "a non-negative integer";
    case Slot::Facet:
        return "a facet IRI";
    case Slot::ObjectPropertyList:
        return "'(' opening the object properties";
    case Slot::DataPropertyList:
        return "'(' opening the data properties";
    case Slot::DataPropertyOrRange:
        return "a data property or data range";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, compilers
    // can warn when a new slot lacks a description.
    return "?";
}

} // namespace dozuv::fss
