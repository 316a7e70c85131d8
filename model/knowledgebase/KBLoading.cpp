// Filling a knowledge base from an ontology: every named class becomes an entry whose told
// description conjoins what its subclass, equivalent-classes and disjoint-classes axioms say.
// Loading a class loads the classes its axioms lead to first, so that told superclasses come
// before their subclasses in the classification order. That recursion follows chains of
// superclasses of any length, so it runs on an explicit stack of suspended class loads,
// performing every step in exactly the order a recursive reading would.

#include "model/knowledgebase/KBWrapper.h"

#include "model/description/ListOperations.h"
#include "model/ids/WellKnownIds.h"
#include "model/knowledgebase/SharedFillers.h"
#include "ontology/OWLOntologyManager.h"

#include <algorithm>

namespace dozuv {
namespace {

void addConceptUnlessPresent(std::vector<AtomicConcept>& list, OWLIRI iri) {
    AtomicConcept c(iri);
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

} // namespace

/// The state of one load: the order being built and the classes met so far.
class KBLoader {
public:
    KBLoader(KBWrapper& kb, const OWLOntology& ontology) : kb_(kb), ontology_(ontology) {}

    void load() {
        std::vector<OWLClass> classes = ontology_.classesInSignature();
        alreadyLoaded_.reserve(classes.size());
        classificationOrder_.reserve(classes.size());
        classificationIndex_.reserve(classes.size());
        for (const OWLClass& cls : classes)
            load(cls);
        kb_.preprocessThing();
        kb_.preprocessNothing(ontology_);
        preprocessEquivalences();
        kb_.classificationOrder_ = std::move(classificationOrder_);
    }

private:
    /// One class whose loading has begun and waits for a class its axioms lead to.
    struct Frame {
        OWLClass cls;
        IriId w;
        std::size_t start; // length of the classification order when loading began
        SemanticDescription description;
        Entry::EquivalenceType bits;
        std::optional<std::vector<IriId>> equivalents;
        // The class's subclass, equivalent-classes and disjoint-classes axioms, a range of
        // `classAxioms_`.
        std::size_t axiomsBegin = 0;
        std::size_t axiomsEnd = 0;
        std::size_t nextAxiom = 0;
        // The axiom being handled: named classes still to record and load, or equivalent
        // class members still to handle.
        enum class Step { none, superClasses, equivalentMembers } step = Step::none;
        std::vector<OWLClass> superClassesToLoad;
        std::vector<OWLClassExpression> members;
        std::size_t cursor = 0;
    };

    void load(const OWLClass& root) {
        if (!begin(root)) return;
        while (!stack_.empty()) {
            if (std::optional<OWLClass> next = advance(stack_.back())) {
                begin(*next);
                continue;
            }
            finish(stack_.back());
            classAxioms_.resize(stack_.back().axiomsBegin);
            stack_.pop_back();
        }
    }

    // Starts loading `cls`; false when it is loaded or being loaded already.
    bool begin(const OWLClass& cls) {
        IriId w = cls.IRI().id();
        if (!alreadyLoaded_.insert(w)) {
            if (classificationIndex_.insert(w)) classificationOrder_.push_back(w);
            return false;
        }
        Frame& f = stack_.emplace_back();
        f.cls = cls;
        f.w = w;
        f.start = classificationOrder_.size();
        // A class of a large ABox occurs in a great many assertions, and only its class axioms
        // are read: they are picked out in one pass, whose reads of the axioms' kinds do not
        // wait on one another.
        constexpr OWLAxiomTypeMask kClassAxioms =
            (OWLAxiomType::SubClassOf | OWLAxiomType::EquivalentClasses) |
            static_cast<OWLAxiomTypeMask>(OWLAxiomType::DisjointClasses);
        f.axiomsBegin = classAxioms_.size();
        ontology_.enumerateAxiomsReferencingClass(cls, kClassAxioms, [&](const OWLAxiom& axiom) {
            classAxioms_.push_back(axiom.termId());
        });
        f.axiomsEnd = classAxioms_.size();
        f.nextAxiom = f.axiomsBegin;
        return true;
    }

    // Handles the class's axioms until one leads to a class to load (returned) or none is left.
    std::optional<OWLClass> advance(Frame& f) {
        while (true) {
            switch (f.step) {
            case Frame::Step::superClasses:
                if (f.cursor < f.superClassesToLoad.size()) {
                    const OWLClass& s = f.superClassesToLoad[f.cursor++];
                    IriId sid = s.IRI().id();
                    kb_.setCache(f.w, sid, true);
                    kb_.superClasses_.insert(sid);
                    return s;
                }
                f.step = Frame::Step::none;
                break;
            case Frame::Step::equivalentMembers:
                if (std::optional<OWLClass> named = nextEquivalentMember(f)) return named;
                f.step = Frame::Step::none;
                break;
            case Frame::Step::none:
                if (f.nextAxiom == f.axiomsEnd) return std::nullopt;
                handleAxiom(f, OWLAxiom(ontology_.terms(), classAxioms_[f.nextAxiom++]));
                break;
            }
        }
    }

    void handleAxiom(Frame& f, const OWLAxiom& axiom) {
        if (auto sub = axiom.asSubClassOfAxiom()) {
            OWLClassExpression subClass = sub->subClass();
            if (!subClass.isOWLClass() || subClass.termId() != f.cls.termId()) return;
            OWLClassExpression superClass = sub->superClass();
            if (auto named = superClass.asOWLClass()) {
                if (named->IRI().id() == f.w) return;
                addConceptUnlessPresent(f.description.atomicConcepts, named->IRI());
                f.superClassesToLoad.assign(1, *named);
            } else {
                f.superClassesToLoad = kb_.translate(superClass, f.description, true, 0);
            }
            f.step = Frame::Step::superClasses;
            f.cursor = 0;
        } else if (auto equivalent = axiom.asEquivalentClassesAxiom()) {
            if (!equivalent->contains(f.cls)) return;
            f.members = equivalent->classExpressions();
            f.step = Frame::Step::equivalentMembers;
            f.cursor = 0;
        } else if (auto disjoint = axiom.asDisjointClassesAxiom()) {
            if (!disjoint->contains(f.cls)) return;
            kb_.features_.insert(KBFeatures::hasNegation);
            for (const OWLClassExpression& member : disjoint->classExpressions()) {
                auto named = member.asOWLClass();
                if (!named) continue;
                IriId d = named->IRI().id();
                if (d == f.w) continue;
                addConceptUnlessPresent(f.description.negatedConcepts, named->IRI());
                kb_.setCache(f.w, d, false);
                kb_.setCache(d, f.w, false);
            }
        }
    }

    std::optional<OWLClass> nextEquivalentMember(Frame& f) {
        while (f.cursor < f.members.size()) {
            const OWLClassExpression member = f.members[f.cursor++];
            if (auto named = member.asOWLClass()) {
                IriId e = named->IRI().id();
                if (e == f.w) continue;
                addConceptUnlessPresent(f.description.atomicConcepts, named->IRI());
                f.bits.insert(Entry::EquivalenceType::namedEquivalence);
                if (!f.equivalents) f.equivalents.emplace();
                f.equivalents->push_back(e);
                return *named;
            }
            // A member that says nothing in the supported logic (a union, a nominal, a value
            // restriction, ...) must not define the class: it would make it equivalent to
            // owl:Thing. It is skipped like an unsupported superclass.
            SemanticDescription alone;
            kb_.translate(member, alone, false, 0);
            if (alone.isThing()) continue;
            f.bits.insert(Entry::EquivalenceType::complexEquivalence);
            kb_.translate(member, f.description, true, 0);
        }
        return std::nullopt;
    }

    void finish(Frame& f) {
        if (f.bits.rawValue() != 0) equivalentClasses_.insert(f.w);
        if (auto cycle = moveToTopInClassificationOrder(f.w, f.start))
            for (IriId c : *cycle)
                kb_.conceptsInCycle_.insert(c);
        Entry& e = kb_.createEntry(std::move(f.description), f.bits, std::move(f.equivalents));
        kb_.ontology_.assign(f.w, &e);
    }

    // Places `w` after everything loaded while it was loading; returns the classes of a
    // detected cycle (w first), if any.
    std::optional<std::vector<IriId>> moveToTopInClassificationOrder(IriId w, std::size_t start) {
        if (classificationIndex_.insert(w)) {
            classificationOrder_.push_back(w);
            return std::nullopt;
        }
        auto from = classificationOrder_.begin() + static_cast<std::ptrdiff_t>(start);
        auto found = std::find(from, classificationOrder_.end(), w);
        if (found != classificationOrder_.end()) {
            std::vector<IriId> cycle(found, classificationOrder_.end());
            classificationOrder_.erase(found);
            classificationOrder_.push_back(w);
            return cycle;
        }
        auto anywhere = std::find(classificationOrder_.begin(), classificationOrder_.end(), w);
        if (anywhere != classificationOrder_.end()) classificationOrder_.erase(anywhere);
        classificationOrder_.push_back(w);
        return std::nullopt;
    }

    // Classes declared equivalent to one another end up sharing one entry holding the union
    // of their told definitions.
    void preprocessEquivalences() {
        for (IriId r : equivalentClasses_.items()) {
            Entry* e = kb_.entry(r);
            if (e == nullptr || !e->equivalents || e->equivalents->empty()) continue;
            const std::vector<IriId> list = *e->equivalents;
            for (IriId other : list) {
                if (other == r) continue;
                Entry* m = kb_.entry(other);
                if (m == nullptr || m == e) continue;
                appendUnique(e->description.atomicConcepts, m->description.atomicConcepts);
                appendUnique(e->description.negatedConcepts, m->description.negatedConcepts);
                appendUnique(e->description.greaterThanRoles, m->description.greaterThanRoles);
                appendUnique(e->description.lessThanRoles, m->description.lessThanRoles);
                e->description.universalRoles.insert(e->description.universalRoles.end(),
                                                     m->description.universalRoles.begin(),
                                                     m->description.universalRoles.end());
                e->equivalenceType.insert(m->equivalenceType.rawValue());
                if (m->equivalents) appendUnique(*e->equivalents, *m->equivalents);
            }
            bool wasSuperClass = kb_.superClasses_.contains(r);
            for (IriId other : list) {
                if (other == r) continue;
                kb_.ontology_.assign(other, e);
                if (wasSuperClass) kb_.superClasses_.insert(other);
                kb_.setCache(r, other, true);
                kb_.setCache(other, r, true);
            }
        }
    }

    KBWrapper& kb_;
    const OWLOntology& ontology_;
    IdOrderedSet alreadyLoaded_;
    std::vector<IriId> classificationOrder_;
    IdOrderedSet classificationIndex_;
    IdOrderedSet equivalentClasses_;
    std::vector<Frame> stack_;
    std::vector<TermId> classAxioms_; // the class axioms of the classes on the stack
};

KBWrapper::KBWrapper(const OWLOntology& ontology) {
    KBLoader(*this, ontology).load();
}

std::vector<OWLClass> KBWrapper::load(const OWLClassExpression& expression,
                                      SemanticDescription& into, bool collectFeatures) {
    return translate(expression, into, collectFeatures, 0);
}

std::vector<OWLClass> KBWrapper::translate(const OWLClassExpression& expression,
                                           SemanticDescription& into, bool collectFeatures,
                                           int depth) {
    std::vector<OWLClass> named;
    translateInto(expression, into, collectFeatures, depth, &named, nullptr);
    return named;
}

void KBWrapper::loadType(const OWLClassExpression& expression, SemanticDescription& into,
                         SharedFillers& fillers) {
    translateInto(expression, into, false, 0, nullptr, &fillers);
}

// `named` (when given) collects the named classes at the top level; `fillers` (when given)
// shares the filler of each universal restriction with every other one of the same expression.
void KBWrapper::translateInto(const OWLClassExpression& expression, SemanticDescription& into,
                              bool collectFeatures, int depth, std::vector<OWLClass>* named,
                              SharedFillers* fillers) {
    auto objectProperty = [&]() -> std::optional<OWLObjectProperty> {
        auto property = expression.property();
        return property ? property->asOWLObjectProperty() : std::nullopt;
    };
    switch (expression.classExpressionType()) {
    case ClassExpressionType::OWLClass: {
        OWLClass cls = *expression.asOWLClass();
        addConceptUnlessPresent(into.atomicConcepts, cls.IRI());
        if (named != nullptr) named->push_back(cls);
        break;
    }
    case ClassExpressionType::ObjectSomeValuesFrom:
        if (auto p = objectProperty()) into.greaterThanRoles.emplace_back(p->IRI(), 1);
        break;
    case ClassExpressionType::ObjectAllValuesFrom:
        if (auto p = objectProperty(); p && depth < kMaxUniversalNesting) {
            const OWLClassExpression filler = *expression.filler();
            if (fillers != nullptr) {
                into.universalRoles.emplace_back(
                    p->IRI(),
                    fillers->told(filler.termId(), depth + 1, [&](SemanticDescription& d) {
                        translateInto(filler, d, collectFeatures, depth + 1, nullptr, fillers);
                    }));
            } else {
                SemanticDescription d;
                translateInto(filler, d, collectFeatures, depth + 1, nullptr, nullptr);
                into.universalRoles.emplace_back(p->IRI(), std::move(d));
            }
        }
        break;
    case ClassExpressionType::ObjectMinCardinality:
        if (auto p = objectProperty())
            into.greaterThanRoles.emplace_back(p->IRI(), expression.cardinality());
        break;
    case ClassExpressionType::ObjectMaxCardinality:
        if (auto p = objectProperty())
            into.lessThanRoles.emplace_back(p->IRI(), expression.cardinality());
        break;
    case ClassExpressionType::ObjectExactCardinality:
        if (auto p = objectProperty()) {
            into.lessThanRoles.emplace_back(p->IRI(), expression.cardinality());
            into.greaterThanRoles.emplace_back(p->IRI(), expression.cardinality());
        }
        break;
    case ClassExpressionType::ObjectIntersectionOf: {
        // The conjuncts, nested intersections flattened and repeats left out, go to a buffer
        // shared by the whole recursion: nearly every individual's type is an intersection,
        // and a list of its conjuncts made for each was a fair share of building.
        const TermStore& store = expression.store();
        const std::size_t start = conjuncts_.size();
        expression.appendConjunctSet(conjuncts_, conjunctStack_);
        const std::size_t end = conjuncts_.size();
        for (std::size_t i = start; i < end; ++i)
            translateInto(OWLClassExpression(store, conjuncts_[i]), into, collectFeatures, depth,
                          named, fillers);
        conjuncts_.resize(start);
        break;
    }
    case ClassExpressionType::ObjectComplementOf:
        if (auto operand = expression.operand()->asOWLClass())
            addConceptUnlessPresent(into.negatedConcepts, operand->IRI());
        break;
    default:
        break;
    }
    if (collectFeatures) collectFeaturesOf(into);
}

void KBWrapper::collectFeaturesOf(const SemanticDescription& description) {
    if (!description.negatedConcepts.empty()) features_.insert(KBFeatures::hasNegation);
    if (!description.greaterThanRoles.empty()) features_.insert(KBFeatures::hasGreaterThanRoles);
    if (!description.lessThanRoles.empty()) features_.insert(KBFeatures::hasLessThanRoles);
}

void KBWrapper::preprocessThing() {
    if (!ontology_.contains(thing)) return;
    std::shared_ptr<const SemanticDescription> n = normalizedDescription(thing);
    if (n->isThing()) return;
    features_.insert(KBFeatures::hasThingDefinition);
    const Entry* e = entry(thing);
    if (e->description.isThing() || e->onlyContainsNamedEquivalences()) return;
    for (const AtomicConcept& c : n->atomicConcepts)
        conceptsInCycle_.insert(c.iriId());
    conceptsInCycle_.insert(thing);
}

void KBWrapper::preprocessNothing(const OWLOntology& ontology) {
    OWLClass nothingClass = ontology.manager().dataFactory().nothing();
    std::vector<OWLClassExpression> members = nothingClass.equivalentClassesInOntology(ontology);
    for (const OWLClassExpression& e : nothingClass.subClassesInOntology(ontology))
        members.push_back(e);
    for (const OWLClassExpression& e : members) {
        if (e == nothingClass) continue;
        if (e.isOWLClass()) {
            features_.insert(KBFeatures::hasUnsatisfiableClass);
            return;
        }
    }
}

} // namespace dozuv
