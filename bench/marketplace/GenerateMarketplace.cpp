// Writes a generated marketplace and its requests, for timed runs of `dozuv rank` and `match`:
//
//   dozuv-generate-marketplace --offers 1000000 --shape distinct --seed 1
//       --example examples/marketplace.ofn --example-requests examples/marketplace-requests.ofn
//       --out /tmp/market.ofn --requests-out /tmp/requests.ofn

#include "MarketplaceGenerator.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Reads in binary mode, so line endings reach the generator unchanged. A failed open throws and
// ends in main's handler; an empty file gives an empty string, which marketplaceTBox later rejects
// because its marker is absent.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    using dozuv::bench::MarketplaceShape;
    CLI::App app("Writes a generated marketplace (offers) and a request document");
    dozuv::bench::MarketplaceOptions options;
    std::string shape = "catalogue";
    std::string example = DOZUV_EXAMPLES_DIR "/marketplace.ofn";
    std::string exampleRequests = DOZUV_EXAMPLES_DIR "/marketplace-requests.ofn";
    std::string out;
    std::string requestsOut;
    app.add_option("--offers", options.offers, "Number of offers")->capture_default_str();
    // The check stops the run on any other word, so the conversion to the enum below can treat
    // everything that is not "distinct" as "catalogue".
    app.add_option("--shape", shape, "catalogue or distinct")
        ->check(CLI::IsMember({"catalogue", "distinct"}))
        ->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the generator")->capture_default_str();
    app.add_option("--requests", options.requests, "Number of generated requests")
        ->capture_default_str();
    app.add_option("--example", example, "The marketplace example whose classes are used");
    app.add_option("--example-requests", exampleRequests, "The example request document");
    app.add_option("--out", out, "Marketplace file to write")->required();
    app.add_option("--requests-out", requestsOut, "Request file to write");
    // The macro returns from main itself on --help or a bad option, so no output file has been
    // opened, and so emptied, at that point.
    CLI11_PARSE(app, argc, argv);
    options.shape = shape == "distinct" ? MarketplaceShape::distinct : MarketplaceShape::catalogue;
    try {
        std::ofstream market(out, std::ios::binary);
        dozuv::bench::writeMarketplace(market, dozuv::bench::marketplaceTBox(readFile(example)),
                                       options);
        // Tested after the writing: a stream that failed to open stays in its failed state and
        // ignores output, so one check covers the open as well as the writes made so far.
        if (!market) throw std::runtime_error(out + ": cannot be written");
        // An empty path means the option was not given; then only the marketplace is written and
        // --requests has no effect.
        if (!requestsOut.empty()) {
            std::ofstream requests(requestsOut, std::ios::binary);
            dozuv::bench::writeRequests(requests, readFile(exampleRequests), options);
            if (!requests) throw std::runtime_error(requestsOut + ": cannot be written");
        }
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
