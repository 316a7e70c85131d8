#pragma once

#include "model/description/Item.h"

#include <vector>

namespace dozuv {

/// The answer of concept covering: the resources chosen, in the order chosen, and what of the
/// request they leave uncovered.
struct Composition {
    std::vector<ItemPtr> coverResources;
    SemanticDescription uncoveredRequest;
};

} // namespace dozuv
