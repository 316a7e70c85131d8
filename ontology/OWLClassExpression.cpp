/*
 * Reads class expressions out of the term store and answers questions about classes and
 * individuals from an ontology's axioms. The accessors look at the term's kind first and then pick
 * arguments or operands by position, giving an empty result when the construct has no such part.
 * The ontology queries take the axioms that reference a term, keep those where it stands in the
 * wanted position, and collect the other side without repeats. They read the ontology's term ids
 * through this object's store, so both must use the same store.
 */
#include "OWLClassExpression.h"

#include "OWLAxiom.h"
#include "OWLOntology.h"

#include <algorithm>

namespace dozuv {

ClassExpressionType OWLClassExpression::classExpressionType() const {
    switch (termKind()) {
    case TermKind::Class: return ClassExpressionType::OWLClass;
    case TermKind::ObjectSomeValuesFrom: return ClassExpressionType::ObjectSomeValuesFrom;
    case TermKind::ObjectAllValuesFrom: return ClassExpressionType::ObjectAllValuesFrom;
    case TermKind::ObjectMinCardinality: return ClassExpressionType::ObjectMinCardinality;
    case TermKind::ObjectMaxCardinality: return ClassExpressionType::ObjectMaxCardinality;
    case TermKind::ObjectExactCardinality: return ClassExpressionType::ObjectExactCardinality;
    case TermKind::ObjectHasValue: return ClassExpressionType::ObjectHasValue;
    case TermKind::ObjectHasSelf: return ClassExpressionType::ObjectHasSelf;
    case TermKind::DataSomeValuesFrom: return ClassExpressionType::DataSomeValuesFrom;
    case TermKind::DataAllValuesFrom: return ClassExpressionType::DataAllValuesFrom;
    case TermKind::DataMinCardinality: return ClassExpressionType::DataMinCardinality;
    case TermKind::DataMaxCardinality: return ClassExpressionType::DataMaxCardinality;
    case TermKind::DataExactCardinality: return ClassExpressionType::DataExactCardinality;
    case TermKind::DataHasValue: return ClassExpressionType::DataHasValue;
    case TermKind::ObjectIntersectionOf: return ClassExpressionType::ObjectIntersectionOf;
    case TermKind::ObjectUnionOf: return ClassExpressionType::ObjectUnionOf;
    case TermKind::ObjectComplementOf: return ClassExpressionType::ObjectComplementOf;
    case TermKind::ObjectOneOf: return ClassExpressionType::ObjectOneOf;
    // Any other kind is reported as OWLClass too; isOWLClass() tests the term's kind itself and is
    // the stricter check.
    default: return ClassExpressionType::OWLClass;
    }
}

std::optional<OWLPropertyExpression> OWLClassExpression::property() const {
    TermKind k = termKind();
    // This relies on the order of TermKind: every kind between these two must be a restriction
    // with its property as argument 0. A kind inserted into that run would pass the test.
    if (k < TermKind::ObjectSomeValuesFrom || k > TermKind::DataExactCardinality) return std::nullopt;
    return OWLPropertyExpression(store(), store().arguments(termId())[0]);
}

std::optional<OWLClassExpression> OWLClassExpression::filler() const {
    switch (termKind()) {
    case TermKind::ObjectSomeValuesFrom:
    case TermKind::ObjectAllValuesFrom:
    case TermKind::ObjectMinCardinality:
    case TermKind::ObjectMaxCardinality:
    case TermKind::ObjectExactCardinality:
        return OWLClassExpression(store(), store().arguments(termId())[1]);
    // Data restrictions end here as well, since their fillers are data ranges and not class
    // expressions.
    default:
        return std::nullopt;
    }
}

std::uint64_t OWLClassExpression::cardinality() const {
    return isCardinalityKind(termKind()) ? store().cardinalityOf(termId()) : 0;
}

std::vector<OWLClassExpression> OWLClassExpression::asConjunctSet() const {
    std::vector<TermId> ids;
    std::vector<TermId> stack;
    appendConjunctSet(ids, stack);
    std::vector<OWLClassExpression> out;
    out.reserve(ids.size());
    for (TermId id : ids)
        out.emplace_back(store(), id);
    return out;
}

void OWLClassExpression::appendConjunctSet(std::vector<TermId>& out,
                                           std::vector<TermId>& stack) const {
    // Repeats are looked for only from here on, so conjuncts that earlier calls left in `out`
    // neither suppress new ones nor get changed.
    const std::size_t start = out.size();
    if (termKind() != TermKind::ObjectIntersectionOf) {
        out.push_back(termId());
        return;
    }
    // Flatten nested intersections with an explicit stack: nesting depth is unbounded.
    stack.clear();
    // Operands go on in reverse so that the first is popped first, which keeps document order. For
    // A, (B and A), C: A is popped and kept, the nested intersection then puts B and A above C, B
    // is kept, the second A is dropped, and C comes last, giving A, B, C.
    auto pushOperands = [&](TermId t) {
        std::span<const TermId> ops = store().operands(t);
        stack.insert(stack.end(), ops.rbegin(), ops.rend());
    };
    pushOperands(termId());
    while (!stack.empty()) {
        const TermId t = stack.back();
        stack.pop_back();
        if (store().kind(t) == TermKind::ObjectIntersectionOf) {
            pushOperands(t);
            continue;
        }
        // The iterator is taken afresh each round because push_back may move the buffer.
        const auto from = out.begin() + static_cast<std::ptrdiff_t>(start);
        if (std::find(from, out.end(), t) == out.end()) out.push_back(t);
    }
}

std::vector<OWLClassExpression> OWLClassExpression::operands() const {
    std::vector<OWLClassExpression> out;
    TermKind k = termKind();
    // Only one level is read: a nested intersection stays a single operand here, unlike in
    // asConjunctSet().
    if (k != TermKind::ObjectIntersectionOf && k != TermKind::ObjectUnionOf) return out;
    for (TermId t : store().operands(termId())) out.emplace_back(store(), t);
    return out;
}

std::optional<OWLClassExpression> OWLClassExpression::operand() const {
    if (termKind() != TermKind::ObjectComplementOf) return std::nullopt;
    return OWLClassExpression(store(), store().operands(termId())[0]);
}

std::vector<OWLClassExpression>
OWLClass::equivalentClassesInOntology(const OWLOntology& ontology) const {
    std::vector<OWLClassExpression> out;
    for (TermId axiom : ontology.axiomsReferencing(termId())) {
        if (store().kind(axiom) != TermKind::EquivalentClasses) continue;
        std::span<const TermId> members = store().arguments(axiom);
        // The class may be mentioned only inside a member, as in EquivalentClasses(A
        // ObjectComplementOf(C)) asked about C; such an axiom says nothing direct about C and is
        // passed over.
        if (std::find(members.begin(), members.end(), termId()) == members.end()) continue;
        for (TermId m : members) {
            OWLClassExpression e(store(), m);
            // The class itself is left out, and an expression found in several axioms is listed
            // once, at its first place.
            if (m != termId() && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        }
    }
    return out;
}

namespace {
// `matchedSide` is the argument index where `cls` must stand, 0 for the subclass and 1 for the
// superclass; 1 - matchedSide is then the side returned. No other value is valid. Only stated
// axioms are read, so nothing is followed transitively.
std::vector<OWLClassExpression> subClassAxiomSide(const OWLClass& cls, const OWLOntology& ontology,
                                                  int matchedSide) {
    const TermStore& store = cls.store();
    std::vector<OWLClassExpression> out;
    for (TermId axiom : ontology.axiomsReferencing(cls.termId())) {
        if (store.kind(axiom) != TermKind::SubClassOf) continue;
        std::span<const TermId> args = store.arguments(axiom);
        if (args[matchedSide] != cls.termId()) continue;
        OWLClassExpression e(store, args[1 - matchedSide]);
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}
} // namespace

std::vector<OWLClassExpression> OWLClass::subClassesInOntology(const OWLOntology& ontology) const {
    // For SubClassOf(A B) asked about B, argument 1 matches and A is returned.
    return subClassAxiomSide(*this, ontology, 1);
}

std::vector<OWLClassExpression> OWLClass::superClassesInOntology(const OWLOntology& ontology) const {
    return subClassAxiomSide(*this, ontology, 0);
}

std::vector<OWLClassExpression>
OWLNamedIndividual::typesInOntology(const OWLOntology& ontology) const {
    std::vector<OWLClassExpression> out;
    for (TermId axiom : ontology.axiomsReferencing(termId())) {
        if (store().kind(axiom) != TermKind::ClassAssertion) continue;
        std::span<const TermId> args = store().arguments(axiom);
        // Argument 1 is the individual and argument 0 its type, so an axiom that mentions this
        // individual only within the type expression is skipped.
        if (args[1] != termId()) continue;
        OWLClassExpression e(store(), args[0]);
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}

} // namespace dozuv
