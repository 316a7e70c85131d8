#pragma once

#include "model/description/Item.h"
#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/matchmaking/Contraction.h"

#include <nlohmann/json.hpp>

namespace dozuv {

// The JSON forms of the library's matchmaking values. Descriptions appear as their text form
// ("(Laptop ∧ ≥8hasRamGB)", "Thing" when empty), penalties as numbers, items as full IRIs.

/// `{"iri", "description"}`.
nlohmann::ordered_json jsonOf(const Item& item);
/// `{"hypotesis", "penalty"}`.
nlohmann::ordered_json jsonOf(const Abduction& abduction);
/// `{"keep", "giveUp", "penalty"}`.
nlohmann::ordered_json jsonOf(const Contraction& contraction);
/// `{"covered": [IRIs in the order chosen], "uncovered"}`.
nlohmann::ordered_json jsonOf(const Composition& composition);

} // namespace dozuv
