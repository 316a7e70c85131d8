#pragma once

#include "TermStore.h"

#include <functional>

namespace dozuv {

/// Base of every handle the ontology layer hands out: one structure (entity, expression,
/// axiom) of the term store of an OWLOntologyManager. Handles are small values; two handles
/// are equal exactly when they name the same structure. A handle stays valid as long as its
/// manager lives.
class OWLObject {
public:
    OWLObject() = default;
    OWLObject(const TermStore& store, TermId id) : store_(&store), id_(id) {}

    bool isNull() const { return store_ == nullptr; }
    TermId termId() const { return id_; }
    const TermStore& store() const { return *store_; }
    TermKind termKind() const { return store_->kind(id_); }

    friend bool operator==(const OWLObject& a, const OWLObject& b) {
        return a.store_ == b.store_ && a.id_ == b.id_;
    }

protected:
    const TermStore* store_ = nullptr;
    TermId id_ = kNoTerm;
};

} // namespace dozuv

template <> struct std::hash<dozuv::OWLObject> {
    std::size_t operator()(const dozuv::OWLObject& o) const noexcept {
        return std::hash<std::uint32_t>{}(o.termId());
    }
};
