#pragma once

#include "model/description/SemanticDescription.h"

namespace dozuv {

/// The answer of concept contraction: the part of a request that stays compatible with a
/// resource (`keep`), the part it must give up (`giveUp`), and what giving up costs (`penalty`).
struct Contraction {
    SemanticDescription keep;
    SemanticDescription giveUp;
    double penalty = 0.0;
};

} // namespace dozuv
