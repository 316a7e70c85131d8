#pragma once

// Generated marketplaces (the classes of the bundled example with many offers), loaded through
// the real parser.

#include "MarketplaceGenerator.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace dozuv::testing {

inline std::string exampleText(const std::string& file) {
    std::ifstream in(std::string(DOZUV_EXAMPLES_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

using bench::MarketplaceText;

inline MarketplaceText generatedMarketplace(bench::MarketplaceShape shape, std::size_t offers,
                                            std::uint64_t seed) {
    bench::MarketplaceOptions options;
    options.offers = offers;
    options.shape = shape;
    options.seed = seed;
    return bench::generateMarketplaceText(exampleText("marketplace.ofn"),
                                          exampleText("marketplace-requests.ofn"), options);
}

/// `text` read as an ontology document of `manager`.
inline std::shared_ptr<OWLOntology> parsed(OWLOntologyManager& manager, const std::string& text,
                                           const std::string& name) {
    LoadResult result = manager.loadOntologyFromText(text, name);
    if (!result) ADD_FAILURE() << result.error->toString();
    return result.ontology;
}

} // namespace dozuv::testing
