#pragma once

#include "model/description/SemanticDescription.h"

namespace dozuv {

/// The answer of concept abduction: what a resource lacks to satisfy a request (`hypotesis`)
/// and what assuming it costs (`penalty`, 0 or more).
struct Abduction {
    SemanticDescription hypotesis;
    double penalty = 0.0;
};

} // namespace dozuv
