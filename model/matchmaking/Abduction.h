#pragma once

#include "model/description/SemanticDescription.h"

namespace dozuv {

/// The answer of concept abduction: what a resource lacks to satisfy a request (`hypotesis`)
/// and what assuming it costs (`penalty`, 0 or more).
struct Abduction {
    SemanticDescription hypotesis;
    double penalty = 0.0;
};

/// The penalty of `resource.abduce(request)`, the very same number, without building the
/// hypothesis: what ranking many resources needs for all of them, where only a few rankings
/// are printed.
double abductionPenalty(const SemanticDescription& resource, const SemanticDescription& request);

} // namespace dozuv
