#pragma once

#include "model/description/AtomicConcept.h"
#include "model/description/NumberRestriction.h"

#include <memory>
#include <string>
#include <vector>

namespace dozuv {

class UniversalRole;
class KBWrapper;
struct Abduction;
struct Contraction;
struct Composition;
class Item;
class NormalizationMemo;

/// A concept description in normal-form shape: the conjunction of its atomic concepts, negated
/// atomic concepts, at-least, at-most and universal restrictions. The empty description is
/// owl:Thing. A value: copies never share later changes. The lists are public; nothing is
/// enforced about their content until `normalized()` brings the description into normal form.
class DOZUV_API SemanticDescription {
public:
    std::vector<AtomicConcept> atomicConcepts;
    std::vector<AtomicConcept> negatedConcepts;
    std::vector<GreaterThanRole> greaterThanRoles;
    std::vector<LessThanRole> lessThanRoles;
    std::vector<UniversalRole> universalRoles;

    SemanticDescription();
    SemanticDescription(std::vector<AtomicConcept> atomicConcepts,
                        std::vector<AtomicConcept> negatedConcepts,
                        std::vector<GreaterThanRole> greaterThanRoles,
                        std::vector<LessThanRole> lessThanRoles,
                        std::vector<UniversalRole> universalRoles);
    SemanticDescription(const SemanticDescription&);
    SemanticDescription(SemanticDescription&&) noexcept;
    SemanticDescription& operator=(const SemanticDescription&);
    SemanticDescription& operator=(SemanticDescription&&) noexcept;
    ~SemanticDescription();

    /// The empty description (owl:Thing).
    static const SemanticDescription& thing();
    /// The description holding only the concept owl:Nothing.
    static const SemanticDescription& nothing();

    /// The number of elements of the five lists (fillers not counted).
    std::ptrdiff_t count() const;
    /// True when all five lists are empty.
    bool isThing() const;
    /// True when the atomic concepts are exactly [owl:Nothing].
    bool isNothing() const;
    /// False when some atomic concept is owl:Nothing.
    bool isConsistent() const;
    /// Conjoins `from` into this description, list by list, without normalising.
    void addAll(const SemanticDescription& from);
    /// The text form, e.g. "(A ∧ ¬B ∧ ≥1R ∧ ∀S.C)"; "Thing" when empty.
    std::string description() const;

    /// The normal form: clashes reduced to `nothing()`, owl:Thing dropped, number restrictions
    /// merged per role, universal restrictions merged per role with normalised fillers.
    SemanticDescription normalized() const;
    /// The normal form, reusing (and extending) what `memo` remembers of shared fillers.
    SemanticDescription normalized(NormalizationMemo& memo) const;
    /// True when this description (the more specific one) is subsumed by `other`.
    bool isSubsumedBy(const SemanticDescription& other) const;
    /// True when this description (a resource) and `request` can hold together.
    bool isCompatible(const SemanticDescription& request) const;
    /// What this description (a resource) would have to be assumed to have to satisfy
    /// `request`, and the penalty of that hypothesis.
    Abduction abduce(const SemanticDescription& request) const;
    /// What `request` must give up to become compatible with this description (a resource),
    /// what it keeps, and the penalty; consults `kb` for named concepts.
    Contraction contract(const SemanticDescription& request, KBWrapper& kb) const;
    /// Which of `resources`, taken together, cover this description (a request), and what stays
    /// uncovered.
    Composition cover(const std::vector<std::shared_ptr<const Item>>& resources) const;
    /// The parts of this description that `other` does not account for.
    SemanticDescription subtract(const SemanticDescription& other) const;

private:
    /// True when this description (a resource) provides some part of the open `request`.
    bool covers(const SemanticDescription& request) const;
};

/// A universal restriction ∀R.C. Immutable; the filler C is shared between copies, so copying
/// a restriction never copies its nested description.
class DOZUV_API UniversalRole {
public:
    UniversalRole(OWLIRI name, SemanticDescription filler)
        : name_(name), filler_(std::make_shared<const SemanticDescription>(std::move(filler))) {}
    UniversalRole(OWLIRI name, std::shared_ptr<const SemanticDescription> filler)
        : name_(name), filler_(std::move(filler)) {}

    OWLIRI name() const { return name_; }
    const SemanticDescription& filler() const { return *filler_; }
    /// The filler, shared.
    const std::shared_ptr<const SemanticDescription>& sharedFiller() const { return filler_; }
    IriId iriId() const { return name_.id(); }
    /// "∀", the role's local name, "." and the filler's text form, e.g. "∀hasChild.Doctor".
    std::string description() const;

private:
    OWLIRI name_;
    std::shared_ptr<const SemanticDescription> filler_;
};

} // namespace dozuv
