#pragma once

#include "ontology/OWLIRI.h"

#include <cstdint>
#include <string>

namespace dozuv {

/// An at-least number restriction (≥ n R).
class DOZUV_API GreaterThanRole {
public:
    GreaterThanRole(OWLIRI name, std::uint64_t cardinality) : name_(name), cardinality_(cardinality) {}

    OWLIRI name() const { return name_; }
    std::uint64_t cardinality() const { return cardinality_; }
    IriId iriId() const { return name_.id(); }
    /// "≥", the cardinality and the role's local name, e.g. "≥2hasChild".
    std::string description() const;

    /// Equal when on the same role with the same number.
    friend bool operator==(const GreaterThanRole& a, const GreaterThanRole& b) {
        return a.name_ == b.name_ && a.cardinality_ == b.cardinality_;
    }

private:
    OWLIRI name_;
    std::uint64_t cardinality_;
};

/// An at-most number restriction (≤ n R).
class DOZUV_API LessThanRole {
public:
    LessThanRole(OWLIRI name, std::uint64_t cardinality) : name_(name), cardinality_(cardinality) {}

    OWLIRI name() const { return name_; }
    std::uint64_t cardinality() const { return cardinality_; }
    IriId iriId() const { return name_.id(); }
    /// "≤", the cardinality and the role's local name, e.g. "≤0hasPet".
    std::string description() const;

    /// Equal when on the same role with the same number.
    friend bool operator==(const LessThanRole& a, const LessThanRole& b) {
        return a.name_ == b.name_ && a.cardinality_ == b.cardinality_;
    }

private:
    OWLIRI name_;
    std::uint64_t cardinality_;
};

} // namespace dozuv
