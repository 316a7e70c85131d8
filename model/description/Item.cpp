/*
 * Orders items by IRI text and prints them for debugging.
 */
#include "model/description/Item.h"

#include "model/description/TextOrder.h"

namespace dozuv {

// The operators <=, > and >= call this, so it must stay a strict order.
bool operator<(const Item& a, const Item& b) { return textLess(a.iri_.string(), b.iri_.string()); }

std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << "Item(iri: <" << item.iri().string() << ">, iriId: " << item.iriId()
               << ", semanticDescription: " << item.semanticDescription().description() << ")";
}

} // namespace dozuv
