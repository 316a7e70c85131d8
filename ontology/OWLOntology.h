#pragma once

#include "LargeArray.h"
#include "OWLAxiom.h"
#include "OWLClassExpression.h"
#include "OWLIndividual.h"
#include "OntologySyntax.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace dozuv {

class HashIndex;
class OWLOntologyManager;

/// An ontology: a set of axioms over the structures of its manager's term store, with the
/// indexes the reasoner reads. Every list it hands out is in document order, so everything
/// built on it is deterministic. An ontology is filled by a parser, then `finish()`ed; after
/// that it does not change.
class DOZUV_API OWLOntology {
public:
    explicit OWLOntology(std::shared_ptr<OWLOntologyManager> manager);
    OWLOntology(const OWLOntology&) = delete;
    OWLOntology& operator=(const OWLOntology&) = delete;
    ~OWLOntology();

    /// The manager whose term store holds this ontology's structures.
    OWLOntologyManager& manager() const { return *manager_; }
    const TermStore& terms() const;

    std::optional<OWLIRI> ontologyIRI() const { return ontologyIRI_; }
    std::optional<OWLIRI> versionIRI() const { return versionIRI_; }
    /// The IRIs of `Import(...)` / `owl:imports`, as written.
    const std::vector<OWLIRI>& importsDeclarations() const { return imports_; }
    /// The annotations of the ontology itself, in document order.
    const std::vector<TermId>& ontologyAnnotations() const { return annotations_; }
    /// The syntax the root document was written in.
    OntologySyntax syntax() const { return syntax_; }

    /// Named classes in the signature, in order of first appearance (owl:Thing and owl:Nothing
    /// included when they occur).
    std::vector<OWLClass> classesInSignature() const;
    std::vector<OWLNamedIndividual> namedIndividualsInSignature() const;
    std::vector<OWLObjectProperty> objectPropertiesInSignature() const;
    std::vector<OWLDataProperty> dataPropertiesInSignature() const;
    /// Number of named classes in the signature, owl:Thing and owl:Nothing not counted.
    std::size_t classCountExcludingBuiltIns() const;

    /// All axioms, each once, in document order.
    std::span<const TermId> axiomIds() const { return axioms_; }
    std::size_t axiomCount() const { return axioms_.size(); }
    std::size_t axiomCount(OWLAxiomType type) const;
    OWLAxiom axiom(std::size_t index) const { return {terms(), axioms_[index]}; }

    /// Calls `handler` for each axiom, in document order, whose kind is in `typeMask` and in
    /// which `cls` occurs anywhere. The handler may start further enumerations.
    void enumerateAxiomsReferencingClass(const OWLClass& cls, OWLAxiomTypeMask typeMask,
                                         const std::function<void(const OWLAxiom&)>& handler) const;
    /// The axioms in which the entity `entity` occurs, in document order.
    std::span<const TermId> axiomsReferencing(TermId entity) const;

    // Building, for parsers.
    TermStore& mutableTerms();
    void setOntologyIRI(OWLIRI iri) { ontologyIRI_ = iri; }
    void setVersionIRI(OWLIRI iri) { versionIRI_ = iri; }
    void addImportsDeclaration(OWLIRI iri) { imports_.push_back(iri); }
    void addOntologyAnnotation(TermId annotation) { annotations_.push_back(annotation); }
    void setSyntax(OntologySyntax syntax) { syntax_ = syntax; }
    /// Adds an axiom unless the ontology already holds it.
    void addAxiom(TermId axiom);
    /// Adds an axiom that may still be pending in the term store (TermStore::makePending) at
    /// the next `addQueuedAxioms`, in the order queued.
    void queueAxiom(TermId axiom) { queued_.push_back(axiom); }
    /// Builds the store's pending structures and adds the queued axioms.
    void addQueuedAxioms();
    /// Builds the signature and the indexes. Called once, after the last axiom.
    void finish();

private:
    std::shared_ptr<OWLOntologyManager> manager_;
    std::optional<OWLIRI> ontologyIRI_;
    std::optional<OWLIRI> versionIRI_;
    std::vector<OWLIRI> imports_;
    std::vector<TermId> annotations_;
    std::vector<TermId> queued_; // axioms queued, pending or built, not yet added
    OntologySyntax syntax_ = OntologySyntax::FunctionalSyntax;

    LargeArray<TermId> axioms_;  // grows in place: a big document's list is never held twice
    std::vector<bool> isMember_; // by term id: the axiom is in `axioms_`
    std::vector<std::size_t> countByKind_;

    // Signature, by entity kind, in order of first appearance.
    std::vector<TermId> classes_;
    std::vector<TermId> objectProperties_;
    std::vector<TermId> dataProperties_;
    std::vector<TermId> individuals_;

    // The structures this ontology uses, numbered densely, when they are few of the store's:
    // an ontology read into a manager that already holds a much larger one then costs what
    // its own size says. Without them an entity's number is the one the store gave it.
    std::unique_ptr<HashIndex> localIndex_;
    std::vector<TermId> localTerms_;
    std::uint32_t localNumber(TermId term) const;
    std::uint32_t addLocalNumber(TermId term);

    // Axioms referencing each entity: offsets_[n] .. offsets_[n + 1] in referencing_, where n
    // is the entity's number.
    LargeArray<std::uint32_t> offsets_;
    LargeArray<TermId> referencing_;
};

} // namespace dozuv
