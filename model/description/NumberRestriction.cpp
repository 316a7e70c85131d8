/*
 * Joins sign, decimal cardinality and the role's local name without separators, so equal
 * restrictions on roles sharing a local name read alike.
 */
#include "model/description/NumberRestriction.h"

#include "model/description/AtomicConcept.h"

namespace dozuv {

std::string GreaterThanRole::description() const {
    std::string out = "\u2265" + std::to_string(cardinality_);
    out += localName(name_);
    return out;
}

std::string LessThanRole::description() const {
    std::string out = "\u2264" + std::to_string(cardinality_);
    out += localName(name_);
    return out;
}

} // namespace dozuv
