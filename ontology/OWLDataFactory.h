#pragma once

#include "OWLClassExpression.h"

namespace dozuv {

/// Hands out the built-in entities of a manager's term store.
class OWLDataFactory {
public:
    explicit OWLDataFactory(const TermStore& store) : store_(&store) {}

    OWLClass thing() const { return {*store_, TermStore::kThingClass}; }
    OWLClass nothing() const { return {*store_, TermStore::kNothingClass}; }

private:
    const TermStore* store_;
};

} // namespace dozuv
