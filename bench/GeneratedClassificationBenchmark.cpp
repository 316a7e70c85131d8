// Classification of generated TBoxes shaped like the large biomedical ontologies (depth 8-15,
// multiple inheritance, a quarter of the classes defined as B ⊓ ∃R.C, some universal
// restrictions, disjointness and definition cycles), at 10k, 30k and 100k classes. Time should
// grow no faster than n log n. Run: dozuv_bench --benchmark_filter=GeneratedTBox

#include "bench/GeneratedTBox.h"
#include "model/knowledgebase/KBWrapper.h"
#include "ontology/OWLOntologyManager.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace dozuv;

void classifyGeneratedTBox(benchmark::State& state) {
    const auto classes = static_cast<int>(state.range(0));
    auto manager = OWLOntologyManager::create();
    LoadResult loaded = manager->loadOntologyFromText(
        generated::generateTBox(generated::biomedicalShape(classes), 42), "generated.ofn");
    if (!loaded) {
        state.SkipWithError(loaded.error->toString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto kb = std::make_unique<KBWrapper>(*loaded.ontology);
        state.ResumeTiming();
        kb->classify();
        state.PauseTiming();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["tests"] = static_cast<double>(kb->statistics().subsumptionTests);
        state.counters["cacheHits"] = static_cast<double>(kb->statistics().cacheHits);
        state.counters["cacheEntries"] = static_cast<double>(kb->cacheSize());
        state.counters["searchesSkipped"] = static_cast<double>(kb->statistics().searchesSkipped);
        state.counters["leavesFromLaterWalks"] =
            static_cast<double>(kb->statistics().leavesFromLaterWalks);
        state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        kb.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(classes);
}

BENCHMARK(classifyGeneratedTBox)
    ->Name("Classification/GeneratedTBox")
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

} // namespace
