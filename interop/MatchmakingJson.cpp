/*
 * Builds JSON objects whose keys keep the order written here, since ordered_json does not sort
 * them. Descriptions and IRIs go in as text, and only penalties stay numbers.
 */
#include "MatchmakingJson.h"

namespace dozuv {

nlohmann::ordered_json jsonOf(const Item& item) {
    return {{"iri", std::string(item.iri().string())},
            {"description", item.semanticDescription().description()}};
}

nlohmann::ordered_json jsonOf(const Abduction& abduction) {
    return {{"hypotesis", abduction.hypotesis.description()}, {"penalty", abduction.penalty}};
}

nlohmann::ordered_json jsonOf(const Contraction& contraction) {
    return {{"keep", contraction.keep.description()},
            {"giveUp", contraction.giveUp.description()},
            {"penalty", contraction.penalty}};
}

nlohmann::ordered_json jsonOf(const Composition& composition) {
    // Starting from an explicit array makes an empty cover come out as [] rather than null.
    nlohmann::ordered_json covered = nlohmann::ordered_json::array();
    for (const ItemPtr& resource : composition.coverResources)
        covered.push_back(std::string(resource->iri().string()));
    return {{"covered", std::move(covered)},
            {"uncovered", composition.uncoveredRequest.description()}};
}

} // namespace dozuv
