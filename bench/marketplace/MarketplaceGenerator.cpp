/*
 * Builds the text of a marketplace and of its requests from a seed, by gluing random class
 * expressions onto parts of the example documents. A Draw supplies the random numbers, and part
 * and filler turn them into restrictions that offer and request join into intersections.
 * writeMarketplace cuts nothing itself: it expects a prefix that marketplaceTBox has already left
 * open, while writeRequests removes the closing parenthesis of its example. Both then close the
 * document themselves. Because each number comes from one running engine, adding, removing or
 * reordering a draw changes the text generated after it.
 */
#include "MarketplaceGenerator.h"

#include <array>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace dozuv::bench {
namespace {

// std::uniform_int_distribution differs between standard libraries; a plain modulo of a
// fixed generator keeps the text the same everywhere.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    // `n` must not be zero. The modulo favours low values very slightly, which does not matter for
    // the small ranges used here.
    std::uint64_t below(std::uint64_t n) { return engine_() % n; }
    // Both ends are included: between(1, 7) is 1 + below(7), so 1 to 7. `low` must not exceed
    // `high`, or the unsigned subtraction wraps.
    std::uint64_t between(std::uint64_t low, std::uint64_t high) {
        return low + below(high - low + 1);
    }
    // below(100) gives 0 to 99, so chance(40) holds for the 40 values 0 to 39.
    bool chance(std::uint64_t percent) { return below(100) < percent; }
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& from) {
        return from[below(N)];
    }

private:
    std::mt19937_64 engine_;
};

// These names are written into the output as they stand, so the example's text must declare the
// prefix and the classes. Changing the length of a list changes the modulo in pick, and with it
// the text for a given seed.
constexpr std::array<std::string_view, 10> kProducts{
    ":Laptop",      ":Notebook", ":Ultrabook",  ":GamingLaptop",  ":Desktop",
    ":Workstation", ":Tablet",   ":Smartphone", ":BargainLaptop", ":Computer"};
constexpr std::array<std::string_view, 4> kConditions{":New", ":Used", ":Refurbished",
                                                      ":SecondHand"};
constexpr std::array<std::string_view, 2> kDrives{":SolidStateDrive", ":HardDiskDrive"};
constexpr std::array<std::string_view, 2> kGpus{":DedicatedGPU", ":IntegratedGPU"};
constexpr std::array<std::string_view, 2> kDeliveries{":Courier", ":Pickup"};

/// A filler for a universal restriction, `depth` levels of nesting at most.
std::string filler(Draw& draw, std::string_view base, int depth) {
    // At depth 0 the test stops before chance is called, so no number is consumed. Otherwise 40
    // percent of the calls end here, and each recursion passes depth - 1, so a start at 3 nests at
    // most three intersections.
    if (depth == 0 || draw.chance(40)) return std::string(base);
    std::string out = "ObjectIntersectionOf(" + std::string(base);
    out += " ObjectMinCardinality(" + std::to_string(draw.between(0, 40)) + " :hasWarranty)";
    if (draw.chance(60))
        out += " ObjectAllValuesFrom(:deliveredBy " +
               filler(draw, draw.pick(kDeliveries), depth - 1) + ")";
    if (draw.chance(40))
        out += " ObjectMaxCardinality(" + std::to_string(draw.between(0, 9)) + " :previousOwner)";
    return out + ")";
}

/// One optional part of an offer or a request. `wide` draws cardinalities and fillers from wide
/// ranges (nearly every offer distinct); otherwise from a handful of values.
std::string part(Draw& draw, bool wide) {
    // Depth 0 makes filler return the bare class, which keeps the narrow shape to few different
    // texts.
    const int nesting = wide ? 3 : 0;
    // Values 0 to 5 have their own case and 6 falls to the default, so each kind comes up about
    // once in seven draws.
    switch (draw.below(7)) {
    case 0:
        return "ObjectAllValuesFrom(:hasStorage " + filler(draw, draw.pick(kDrives), nesting) + ")";
    case 1:
        return "ObjectSomeValuesFrom(:hasGraphicsCard " + std::string(draw.pick(kGpus)) + ")";
    case 2:
        return "ObjectAllValuesFrom(:deliveredBy " + filler(draw, draw.pick(kDeliveries), nesting) +
               ")";
    case 3:
        return "ObjectMaxCardinality(" + std::to_string(draw.between(0, wide ? 500 : 2)) +
               " :previousOwner)";
    case 4:
        return "ObjectMinCardinality(" + std::to_string(draw.between(1, wide ? 100 : 3)) +
               " :hasWarranty)";
    case 5:
        return "ObjectExactCardinality(" + std::to_string(draw.between(1, wide ? 8 : 2)) +
               " :hasStorage)";
    default:
        return ":PickupOnly";
    }
}

/// An offer: a product class, a condition, an exact amount of memory and 0-3 other parts.
std::string offer(Draw& draw, bool wide) {
    std::string out = "ObjectIntersectionOf(" + std::string(draw.pick(kProducts));
    out += ' ';
    out += draw.pick(kConditions);
    // `wide` is tested first, so catalogue offers spend no draw here. The second condition may
    // also repeat the first.
    if (wide && draw.chance(30)) {
        out += ' ';
        out += draw.pick(kConditions); // sometimes a second, possibly clashing, condition
    }
    // The narrow form takes powers of two from 1 << 1 = 2 to 1 << 7 = 128; the wide one any whole
    // number up to a million, which alone makes most offers differ.
    const std::uint64_t ram =
        wide ? draw.between(1, 1000000) : (std::uint64_t{1} << draw.between(1, 7));
    out += " ObjectExactCardinality(" + std::to_string(ram) + " :hasRamGB)";
    // Gives 0 to 3 parts. They are drawn independently, so one offer can hold the same kind twice,
    // even with different numbers.
    const std::uint64_t parts = draw.below(4);
    for (std::uint64_t i = 0; i < parts; ++i)
        out += ' ' + part(draw, wide);
    return out + ")";
}

/// A request: a product class, at least some memory and 0-3 other parts.
std::string request(Draw& draw) {
    std::string out = "ObjectIntersectionOf(" + std::string(draw.pick(kProducts));
    if (draw.chance(50)) {
        out += ' ';
        out += draw.pick(kConditions);
    }
    // From 1 << 2 = 4 to 1 << 7 = 128: a lower bound, where an offer states an exact amount.
    out += " ObjectMinCardinality(" + std::to_string(std::uint64_t{1} << draw.between(2, 7)) +
           " :hasRamGB)";
    const std::uint64_t parts = draw.below(4);
    for (std::uint64_t i = 0; i < parts; ++i)
        out += ' ' + part(draw, false);
    return out + ")";
}

/// Cuts `document` before its last closing parenthesis (the end of the ontology).
std::string_view withoutEnd(std::string_view document) {
    // Searches from the end, so whatever follows the last parenthesis is dropped too. The result
    // is a view into `document`, which must outlive it.
    const std::size_t end = document.rfind(')');
    if (end == std::string_view::npos) throw std::invalid_argument("not an ontology document");
    return document.substr(0, end);
}

} // namespace

std::string marketplaceTBox(std::string_view exampleText) {
    // The marker is a comment line in the example document; rewording it there makes this throw.
    const std::size_t offers = exampleText.find("# The offers.");
    if (offers == std::string_view::npos)
        throw std::invalid_argument("the marketplace example has no offers section");
    return std::string(exampleText.substr(0, offers));
}

void writeMarketplace(std::ostream& out, std::string_view tbox, const MarketplaceOptions& options) {
    Draw draw(options.seed);
    out << tbox << "# Generated offers.\n";
    const bool wide = options.shape == MarketplaceShape::distinct;
    std::vector<std::string> catalogue;
    // The 64 descriptions are drawn before any offer, from the same engine. Each offer then costs
    // a single draw, the index into this list.
    if (!wide)
        for (int i = 0; i < 64; ++i)
            catalogue.push_back(offer(draw, false));
    for (std::size_t i = 1; i <= options.offers; ++i) {
        if (wide)
            out << "ClassAssertion(" << offer(draw, true) << " :offer-" << i << ")\n";
        else
            out << "ClassAssertion(" << catalogue[draw.below(catalogue.size())] << " :offer-" << i
                << ")\n";
    }
    // Closes the ontology that `tbox` leaves open, also when no offers are asked for.
    out << ")\n";
}

void writeRequests(std::ostream& out, std::string_view exampleRequests,
                   const MarketplaceOptions& options) {
    // Requests come from their own stream, so that they do not change with the offers.
    Draw draw(options.seed ^ 0x5265717565737473ULL);
    // The example's own requests stay in front, and the parenthesis cut off here is written again
    // after the generated ones.
    out << withoutEnd(exampleRequests) << "\n# Generated requests.\n";
    for (std::size_t i = 1; i <= options.requests; ++i)
        out << "ClassAssertion(" << request(draw) << " :request-" << i << ")\n";
    out << ")\n";
}

MarketplaceText generateMarketplaceText(std::string_view example, std::string_view exampleRequests,
                                        const MarketplaceOptions& options) {
    std::ostringstream market;
    std::ostringstream requests;
    writeMarketplace(market, marketplaceTBox(example), options);
    writeRequests(requests, exampleRequests, options);
    // The braces fill MarketplaceText by position, offers first and requests second.
    return {std::move(market).str(), std::move(requests).str()};
}

} // namespace dozuv::bench
