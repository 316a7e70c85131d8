#pragma once

#include "model/reasoner/DozuvIdavovid.h"
#include "ontology/LargeArrayAllocator.h"

#include <nlohmann/json.hpp>

#include <cstdint>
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

/// The resources of a reasoner in load order, grouped by the descriptions they share (offers
/// of the same kind share one normal form), so that each description is evaluated once. Built once
/// and used for every request, so that what depends on the resources alone is not redone per
/// request. Valid while the reasoner's resources are not reloaded.
class RankingIndex {
public:
    explicit RankingIndex(const DozuvIdavovid& reasoner);

    std::size_t size() const { return descriptionOf_.size(); }
    const ItemPtr& resource(std::size_t i) const { return items_->atRank(rankOf(i)); }
    /// The IRI of resource `i`, at hand without reaching for the resource.
    OWLIRI iri(std::size_t i) const { return OWLIRI::fromId(items_->idAtRank(rankOf(i))); }
    /// What `iri(i).string()` reads, in the order it reads it: each step's memory can be asked
    /// for once the step before has arrived.
    enum class IriStep { mapEntry, iriEntry, text };
    /// Asks for the memory of one step of `iri(i).string()`, ahead of the call.
    void prefetchIri(std::size_t i, IriStep step) const {
        switch (step) {
        case IriStep::mapEntry:
            items_->prefetchRank(rankOf(i));
            break;
        case IriStep::iriEntry:
            iri(i).prefetch();
            break;
        case IriStep::text:
            __builtin_prefetch(iri(i).string().data());
            break;
        }
    }
    /// The number of descriptions, numbered in order of first use. Resources that share a
    /// description nearly always share its number; one met again after many others may get a
    /// second number.
    std::size_t descriptionCount() const { return descriptions_.size(); }
    const SemanticDescription& description(std::uint32_t d) const { return *descriptions_[d]; }
    /// The number of the description of resource `i`.
    std::uint32_t descriptionOf(std::size_t i) const { return descriptionOf_[i]; }

private:
    template <class T> using Column = std::vector<T, LargeArrayAllocator<T>>;

    /// The rank in the map of resource `i`.
    std::uint32_t rankOf(std::size_t i) const {
        return ranks_.empty() ? static_cast<std::uint32_t>(i) : ranks_[i];
    }

    // The resources and their IRIs are read from the map by rank: every column built here is
    // fresh memory, whose first touch costs more than reading what is already there. A map with
    // gaps left by erased entries needs a column of ranks; one without, none.
    const DozuvIdavovid::ItemMap* items_;
    Column<std::uint32_t> ranks_;
    Column<std::uint32_t> descriptionOf_;
    Column<const SemanticDescription*> descriptions_;
};

/// Called now and then while ranking, with the resources done and their total.
using RankingProgress = std::function<void(std::size_t done, std::size_t total)>;

/// The first `top` resources (every one when `top` is 0) of `index` ranked for `request` (a
/// loaded request of `reasoner`): compatible resources first, by abduction penalty; then
/// incompatible ones, by contraction penalty and then the abduction penalty of what the
/// request keeps; ties by IRI (text order). The ranking is the same as that of all resources
/// cut after `top`; only the resources shown get their full explanations.
std::vector<RankedResource> rankResources(DozuvIdavovid& reasoner, const RankingIndex& index,
                                          const Item& request, std::size_t top = 0,
                                          const RankingProgress& progress = {});

/// Every resource of `reasoner` ranked for `request`.
std::vector<RankedResource> rankResources(DozuvIdavovid& reasoner, const Item& request);

/// The ranking as a table, one resource a line: rank, resource IRI, compatible, the penalties
/// of contraction and abduction, and what the request gives up and what is hypothesised.
std::string rankingTableOf(const std::vector<RankedResource>& ranking);

/// Prints `rankingTableOf(ranking)` on standard output.
void printRankingTable(const std::vector<RankedResource>& ranking);

/// `{"request", "description", "ranking": [{"rank", "resource", "compatible", "abduction": {…},
/// "contraction": {…}}, …]}`, the contraction only for incompatible resources.
nlohmann::ordered_json jsonOf(const Item& request, const std::vector<RankedResource>& ranking);

} // namespace dozuv
