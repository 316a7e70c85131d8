/*
 * Translates the term store's axiom kinds into public one-bit codes and gives typed views of
 * axioms. A view is just a store and a term id: the conversions check the kind and then wrap the
 * same pair in the narrower class, whose accessors read the term's arguments from the store. The
 * n-ary class axioms list and search those arguments directly, so membership comes down to
 * comparing term ids.
 */
#include "OWLAxiom.h"

#include <algorithm>

namespace dozuv {

// The mapping is spelled out case by case because the codes are single bits meant for masks, not
// positions in a list: SubClassOf gives 8 and ClassAssertion gives 2. A kind added to the store
// needs a case here as well, or it falls through to 0.
OWLAxiomType axiomTypeOf(TermKind kind) {
    switch (kind) {
    case TermKind::Declaration: return OWLAxiomType::Declaration;
    case TermKind::SubClassOf: return OWLAxiomType::SubClassOf;
    case TermKind::EquivalentClasses: return OWLAxiomType::EquivalentClasses;
    case TermKind::DisjointClasses: return OWLAxiomType::DisjointClasses;
    case TermKind::DisjointUnion: return OWLAxiomType::DisjointUnion;
    case TermKind::SubObjectPropertyOf: return OWLAxiomType::SubObjectPropertyOf;
    case TermKind::EquivalentObjectProperties: return OWLAxiomType::EquivalentObjectProperties;
    case TermKind::DisjointObjectProperties: return OWLAxiomType::DisjointObjectProperties;
    case TermKind::InverseObjectProperties: return OWLAxiomType::InverseObjectProperties;
    case TermKind::ObjectPropertyDomain: return OWLAxiomType::ObjectPropertyDomain;
    case TermKind::ObjectPropertyRange: return OWLAxiomType::ObjectPropertyRange;
    case TermKind::FunctionalObjectProperty: return OWLAxiomType::FunctionalObjectProperty;
    case TermKind::InverseFunctionalObjectProperty:
        return OWLAxiomType::InverseFunctionalObjectProperty;
    case TermKind::ReflexiveObjectProperty: return OWLAxiomType::ReflexiveObjectProperty;
    case TermKind::IrreflexiveObjectProperty: return OWLAxiomType::IrreflexiveObjectProperty;
    case TermKind::SymmetricObjectProperty: return OWLAxiomType::SymmetricObjectProperty;
    case TermKind::AsymmetricObjectProperty: return OWLAxiomType::AsymmetricObjectProperty;
    case TermKind::TransitiveObjectProperty: return OWLAxiomType::TransitiveObjectProperty;
    case TermKind::SubDataPropertyOf: return OWLAxiomType::SubDataPropertyOf;
    case TermKind::EquivalentDataProperties: return OWLAxiomType::EquivalentDataProperties;
    case TermKind::DisjointDataProperties: return OWLAxiomType::DisjointDataProperties;
    case TermKind::DataPropertyDomain: return OWLAxiomType::DataPropertyDomain;
    case TermKind::DataPropertyRange: return OWLAxiomType::DataPropertyRange;
    case TermKind::FunctionalDataProperty: return OWLAxiomType::FunctionalDataProperty;
    case TermKind::DatatypeDefinition: return OWLAxiomType::DatatypeDefinition;
    case TermKind::HasKey: return OWLAxiomType::HasKey;
    case TermKind::SameIndividual: return OWLAxiomType::SameIndividual;
    case TermKind::DifferentIndividuals: return OWLAxiomType::DifferentIndividuals;
    case TermKind::ClassAssertion: return OWLAxiomType::ClassAssertion;
    case TermKind::ObjectPropertyAssertion: return OWLAxiomType::ObjectPropertyAssertion;
    case TermKind::NegativeObjectPropertyAssertion:
        return OWLAxiomType::NegativeObjectPropertyAssertion;
    case TermKind::DataPropertyAssertion: return OWLAxiomType::DataPropertyAssertion;
    case TermKind::NegativeDataPropertyAssertion:
        return OWLAxiomType::NegativeDataPropertyAssertion;
    case TermKind::AnnotationAssertion: return OWLAxiomType::AnnotationAssertion;
    case TermKind::SubAnnotationPropertyOf: return OWLAxiomType::SubAnnotationPropertyOf;
    case TermKind::AnnotationPropertyDomain: return OWLAxiomType::AnnotationPropertyDomain;
    case TermKind::AnnotationPropertyRange: return OWLAxiomType::AnnotationPropertyRange;
    // Kinds that are not axioms get 0, which has no bit set and so matches no mask.
    default: return OWLAxiomType{0};
    }
}

std::optional<OWLSubClassOfAxiom> OWLAxiom::asSubClassOfAxiom() const {
    // The kind is checked before wrapping because subClass() and superClass() read arguments 0 and
    // 1 without checking anything themselves.
    if (termKind() != TermKind::SubClassOf) return std::nullopt;
    return OWLSubClassOfAxiom(store(), termId());
}
std::optional<OWLEquivalentClassesAxiom> OWLAxiom::asEquivalentClassesAxiom() const {
    if (termKind() != TermKind::EquivalentClasses) return std::nullopt;
    return OWLEquivalentClassesAxiom(store(), termId());
}
std::optional<OWLDisjointClassesAxiom> OWLAxiom::asDisjointClassesAxiom() const {
    if (termKind() != TermKind::DisjointClasses) return std::nullopt;
    return OWLDisjointClassesAxiom(store(), termId());
}
std::optional<OWLClassAssertionAxiom> OWLAxiom::asClassAssertionAxiom() const {
    if (termKind() != TermKind::ClassAssertion) return std::nullopt;
    return OWLClassAssertionAxiom(store(), termId());
}

std::vector<OWLClassExpression> OWLNaryClassAxiom::classExpressions() const {
    std::vector<OWLClassExpression> out;
    // The order is that of the stored arguments; each result refers to the same store as the
    // axiom.
    for (TermId t : store().arguments(termId())) out.emplace_back(store(), t);
    return out;
}

bool OWLNaryClassAxiom::contains(const OWLClassExpression& expression) const {
    // Term ids have meaning only within their own store, so an equal number from another store
    // proves nothing. An expression held in a different store is therefore never a member, even if
    // it is written the same way.
    if (&expression.store() != &store()) return false;
    std::span<const TermId> members = store().arguments(termId());
    // Only whole members count: for EquivalentClasses(A ObjectUnionOf(B C)), A and the union are
    // found but B is not.
    return std::find(members.begin(), members.end(), expression.termId()) != members.end();
}

} // namespace dozuv
