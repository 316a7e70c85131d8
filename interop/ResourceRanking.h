#pragma once

#include "model/reasoner/DozuvIdavovid.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dozuv {

/// One resource's place in the ranking for a request.
struct RankedResource {
    ItemPtr resource;
    /// Whether the resource and the request can hold together.
    bool compatible = false;
    /// For a compatible resource, what it would have to be assumed to have to satisfy the
    /// request; for an incompatible one, the same for what the request keeps after contraction.
    Abduction abduction;
    /// For an incompatible resource, what the request gives up to become compatible with it.
    std::optional<Contraction> contraction;
};

/// Every resource of `reasoner` ranked for `request` (a loaded request): compatible resources
/// first, by abduction penalty; then incompatible ones, by contraction penalty and then the
/// abduction penalty of what the request keeps; ties by IRI (text order). `ranked`, when
/// given, is called after each resource, for a progress line.
std::vector<RankedResource> rankResources(DozuvIdavovid& reasoner, const Item& request,
                                          const std::function<void()>& ranked = {});

/// The ranking as a table, one resource a line: rank, resource IRI, compatible, the penalties
/// of contraction and abduction, and what the request gives up and what is hypothesised.
std::string rankingTableOf(const std::vector<RankedResource>& ranking);

/// Prints `rankingTableOf(ranking)` on standard output.
void printRankingTable(const std::vector<RankedResource>& ranking);

/// `{"request", "description", "ranking": [{"rank", "resource", "compatible", "abduction": {…},
/// "contraction": {…}}, …]}`, the contraction only for incompatible resources.
nlohmann::ordered_json jsonOf(const Item& request, const std::vector<RankedResource>& ranking);

} // namespace dozuv
