#pragma once

#include "model/description/SemanticDescription.h"

#include <memory>
#include <ostream>
#include <string>

namespace dozuv {

/// A named individual (or an exported class) with its description. Shared and immutable:
/// a normalised version is a new item.
class DOZUV_API Item {
public:
    Item(OWLIRI name, SemanticDescription description)
        : iri_(name), semanticDescription_(std::move(description)) {}

    /// A new shared item.
    static std::shared_ptr<const Item> create(OWLIRI name, SemanticDescription description) {
        return std::make_shared<const Item>(name, std::move(description));
    }

    OWLIRI iri() const { return iri_; }
    const SemanticDescription& semanticDescription() const { return semanticDescription_; }
    IriId iriId() const { return iri_.id(); }
    /// The full IRI text.
    std::string description() const { return std::string(iri_.string()); }

    /// Equal when they stand for the same IRI.
    friend bool operator==(const Item& a, const Item& b) { return a.iri_ == b.iri_; }
    /// Ordered by the text order of their full IRIs.
    friend bool operator<(const Item& a, const Item& b);
    friend bool operator<=(const Item& a, const Item& b) { return !(b < a); }
    friend bool operator>(const Item& a, const Item& b) { return b < a; }
    friend bool operator>=(const Item& a, const Item& b) { return !(a < b); }

private:
    OWLIRI iri_;
    SemanticDescription semanticDescription_;
};

using ItemPtr = std::shared_ptr<const Item>;

/// Debugging view: `Item(iri: <...>, iriId: N, semanticDescription: ...)`.
DOZUV_API std::ostream& operator<<(std::ostream& out, const Item& item);

} // namespace dozuv
