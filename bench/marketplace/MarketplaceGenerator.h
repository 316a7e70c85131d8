#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace dozuv::bench {

/// How the offers of a generated marketplace are drawn.
enum class MarketplaceShape {
    /// From a small catalogue of product types: many offers have identical descriptions.
    catalogue,
    /// Nearly all distinct: wide cardinalities, varied classes and restrictions, nested fillers.
    distinct,
};

/// What to generate. The same options give the same text.
struct MarketplaceOptions {
    std::size_t offers = 10000;
    MarketplaceShape shape = MarketplaceShape::catalogue;
    std::uint64_t seed = 1;
    std::size_t requests = 10; ///< generated requests, besides those of the example file
};

/// The classes and properties of the bundled marketplace example: `exampleText` (the example
/// document) up to its offers, without the closing parenthesis.
std::string marketplaceTBox(std::string_view exampleText);

/// Writes a marketplace in Functional Syntax: `tbox` (see `marketplaceTBox`) followed by the
/// offers, one class assertion each, named `offer-1`, `offer-2`, ...
void writeMarketplace(std::ostream& out, std::string_view tbox, const MarketplaceOptions& options);

/// Writes a request document: `exampleRequests` (the bundled request document) with
/// `options.requests` generated requests, named `request-1`, ..., added before its end.
void writeRequests(std::ostream& out, std::string_view exampleRequests,
                   const MarketplaceOptions& options);

/// A generated marketplace and its request document, as text.
struct MarketplaceText {
    std::string offers;
    std::string requests;
};

/// What `writeMarketplace` and `writeRequests` write for `options`, from the bundled example
/// document `example` and request document `exampleRequests`.
MarketplaceText generateMarketplaceText(std::string_view example, std::string_view exampleRequests,
                                        const MarketplaceOptions& options);

} // namespace dozuv::bench
