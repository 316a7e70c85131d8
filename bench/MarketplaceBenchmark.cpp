// Matchmaking at marketplace scale, stage by stage: reading a generated marketplace, building
// the knowledge base with its resources, ranking one request and ranking every request. Each
// stage reports its time per offer ("per_offer", in seconds) and the process's peak memory so
// far ("peak_MB"); run one size at a time for a clean peak:
//
//   dozuv_bench --benchmark_filter='Marketplace.*/100000/'
//
// The million-offer sizes are registered too, for runs by hand; they take minutes. A single
// cold run of a stage swings by a fifth or more on a busy machine; with
// --benchmark_repetitions=N each stage also reports the fastest of its N runs ("_min").

#include "MarketplaceGenerator.h"
#include "interop/ResourceRanking.h"
#include "model/reasoner/DozuvIdavovid.h"
#include "ontology/OWLOntologyManager.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

using namespace dozuv;

namespace {

std::string readExample(const std::string& file) {
    std::ifstream in(std::string(DOZUV_EXAMPLES_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

/// The generated text of each marketplace, made once per process.
const bench::MarketplaceText& marketplace(bench::MarketplaceShape shape, std::size_t offers) {
    static std::map<std::pair<int, std::size_t>, bench::MarketplaceText> made;
    auto [it, added] = made.try_emplace({static_cast<int>(shape), offers});
    if (added) {
        bench::MarketplaceOptions options;
        options.offers = offers;
        options.shape = shape;
        it->second = bench::generateMarketplaceText(readExample("marketplace.ofn"),
                                                    readExample("marketplace-requests.ofn"),
                                                    options);
    }
    return it->second;
}

void report(benchmark::State& state, std::size_t offers) {
    state.counters["per_offer"] = benchmark::Counter(static_cast<double>(offers),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

enum class Stage { reading, building, rankingOne, rankingAll };

void marketplaceStage(benchmark::State& state, bench::MarketplaceShape shape, Stage stage) {
    const auto offers = static_cast<std::size_t>(state.range(0));
    const auto& [offersText, requestsText] = marketplace(shape, offers);
    // Held outside the loop, so that releasing them is never timed.
    std::shared_ptr<OWLOntologyManager> manager;
    std::shared_ptr<OWLOntology> ontology;
    std::unique_ptr<DozuvIdavovid> reasoner;
    for (auto _ : state) {
        state.PauseTiming();
        reasoner.reset();
        ontology.reset();
        manager = OWLOntologyManager::create();
        if (stage == Stage::reading) state.ResumeTiming();
        ontology = manager->loadOntologyFromText(offersText, "market.ofn").ontology;
        if (stage == Stage::reading) continue;
        if (stage == Stage::building) state.ResumeTiming();
        reasoner = std::make_unique<DozuvIdavovid>(ontology);
        if (stage == Stage::building) continue;
        reasoner->loadRequest(
            *manager->loadOntologyFromText(requestsText, "requests.ofn").ontology);
        std::vector<ItemPtr> requests = reasoner->requestIndividuals().values();
        if (stage == Stage::rankingOne) requests.resize(1);
        state.ResumeTiming();
        const RankingIndex index(*reasoner);
        for (const ItemPtr& request : requests)
            benchmark::DoNotOptimize(rankResources(*reasoner, index, *request, 3));
    }
    report(state, offers);
}

void registerMarketplace(const char* name, bench::MarketplaceShape shape, Stage stage) {
    benchmark::RegisterBenchmark(name, marketplaceStage, shape, stage)
        ->Arg(10000)
        ->Arg(100000)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->ComputeStatistics("min", [](const std::vector<double>& runs) {
            return *std::min_element(runs.begin(), runs.end());
        });
}

const bool registered = [] {
    using bench::MarketplaceShape;
    registerMarketplace("MarketplaceReading/catalogue", MarketplaceShape::catalogue,
                        Stage::reading);
    registerMarketplace("MarketplaceBuilding/catalogue", MarketplaceShape::catalogue,
                        Stage::building);
    registerMarketplace("MarketplaceRankingOne/catalogue", MarketplaceShape::catalogue,
                        Stage::rankingOne);
    registerMarketplace("MarketplaceRankingAll/catalogue", MarketplaceShape::catalogue,
                        Stage::rankingAll);
    registerMarketplace("MarketplaceReading/distinct", MarketplaceShape::distinct, Stage::reading);
    registerMarketplace("MarketplaceBuilding/distinct", MarketplaceShape::distinct,
                        Stage::building);
    registerMarketplace("MarketplaceRankingOne/distinct", MarketplaceShape::distinct,
                        Stage::rankingOne);
    registerMarketplace("MarketplaceRankingAll/distinct", MarketplaceShape::distinct,
                        Stage::rankingAll);
    return true;
}();

} // namespace
