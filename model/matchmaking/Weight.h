#pragma once

#include "model/description/FillerMemo.h"
#include "model/description/SemanticDescription.h"

namespace dozuv {

/// The size of a description as matchmaking counts it: its abduction penalty against the empty
/// description. One for each atomic concept, negated concept, at-least and at-most restriction,
/// plus the weights of the universal restrictions' fillers; a whole number.
double weight(const SemanticDescription& description);

/// The same, with the weights of fillers remembered in `fillerWeights` across calls that share
/// fillers.
double weight(const SemanticDescription& description, FillerMemo<double>& fillerWeights);

/// The weight of what `resource` leaves open of `request`: the weight of the hypothesis of
/// `resource.abduce(request)`, without building that hypothesis.
double hypothesisWeight(const SemanticDescription& resource, const SemanticDescription& request);

} // namespace dozuv
