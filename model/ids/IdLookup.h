#pragma once

#include "model/description/AtomicConcept.h"

#include <vector>

namespace dozuv {

/// The first element of `list` whose `iriId` is `id` (a concept, or a restriction on that
/// role), or null. Description lists are short, so a scan of contiguous memory is the fastest
/// lookup they have.
template <class Element> const Element* findId(const std::vector<Element>& list, IriId id) {
    for (const Element& e : list)
        if (e.iriId() == id) return &e;
    return nullptr;
}

template <class Element> Element* findId(std::vector<Element>& list, IriId id) {
    for (Element& e : list)
        if (e.iriId() == id) return &e;
    return nullptr;
}

/// True when some element of `list` has the `iriId` `id`.
template <class Element> bool holdsId(const std::vector<Element>& list, IriId id) {
    return findId(list, id) != nullptr;
}

} // namespace dozuv
