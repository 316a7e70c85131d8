// Loading, knowledge-base construction and classification of every corpus ontology, with the
// work classification did. Run: dozuv_bench --benchmark_filter=Classification
// (peakRssMB is the process's peak so far: run one ontology at a time for its own peak, e.g.
// --benchmark_filter='Classification/go').

#include "model/knowledgebase/KBWrapper.h"
#include "ontology/OWLOntologyManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sys/resource.h>

namespace {

using namespace dozuv;

// Measures how long ontologies take to load, to become a knowledge base and to be classified, and
// reports the reasoner's work counters beside the times. During static initialisation the
// initialiser of registered adds one benchmark for each corpus document found on disk, and each of
// these runs loadAndClassify for a single iteration. A further benchmark classifies hierarchies
// written as text in memory at growing sizes, so that the growth of the time can be fitted.
const char* const kCorpus[] = {
    "camera.owl",
    "koala.owl",
    "pizza.owl",
    "wine.owl",
    "food.owl",
    "people+pets.owl",
    "univ-bench.owl",
    "fbdv.ofn",
    "owl2primer-family.ofn",
    "roberts-family-full-D.owl.xml",
    "dmkb.owl.xml",
    "CommonCoreOntologiesMerged.ttl",
    "opengalen-no-propchains.owl.xml",
    "ordo.owl",
    "go.owl.xml.xz",
};

double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void loadAndClassify(benchmark::State& state, const std::filesystem::path& path) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto manager = OWLOntologyManager::create();
        LoadOptions options;
        options.followImports = false;
        LoadResult loaded = manager->loadOntologyFromDocument(path, options);
        if (!loaded) {
            state.SkipWithError(loaded.error->toString().c_str());
            return;
        }
        // Each stage's time is read before start is reset, so it leaves out the stage before it.
        // The benchmark's own time is wider: it also covers filling the counters and destroying
        // kb, loaded and manager at the end of the body.
        double loadMs = millisSince(start);
        start = std::chrono::steady_clock::now();
        KBWrapper kb(*loaded.ontology);
        double kbMs = millisSince(start);
        start = std::chrono::steady_clock::now();
        kb.classify();
        double classifyMs = millisSince(start);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["classes"] = static_cast<double>(kb.ontology().size());
        state.counters["loadMs"] = loadMs;
        state.counters["kbMs"] = kbMs;
        state.counters["classifyMs"] = classifyMs;
        state.counters["tests"] = static_cast<double>(kb.statistics().subsumptionTests);
        state.counters["cacheHits"] = static_cast<double>(kb.statistics().cacheHits);
        state.counters["cacheEntries"] = static_cast<double>(kb.cacheSize());
        state.counters["searchesSkipped"] = static_cast<double>(kb.statistics().searchesSkipped);
        state.counters["leavesFromLaterWalks"] =
            static_cast<double>(kb.statistics().leavesFromLaterWalks);
        // Linux gives ru_maxrss in kilobytes, so 524288 is reported as 512.
        state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}

// A chain of told subclasses, and a balanced tree: classification should grow linearly.
void classifyGeneratedHierarchy(benchmark::State& state) {
    const auto classes = static_cast<int>(state.range(0));
    std::string text = "Prefix(:=<http://example.org/h#>)\nOntology(\n";
    // The parent index (i - 1) / 4 gives a class at most four children: C1 to C4 go under C0, C5
    // under C1. Depth therefore grows slowly, from five steps below C0 at 1024 classes to eight at
    // 65536.
    for (int i = 1; i < classes; ++i)
        text += "SubClassOf(:C" + std::to_string(i) + " :C" + std::to_string((i - 1) / 4) + ")\n";
    text += ")\n";
    auto manager = OWLOntologyManager::create();
    LoadResult loaded = manager->loadOntologyFromText(text);
    for (auto _ : state) {
        // Built anew in each iteration, so no run starts from a knowledge base that is already
        // classified. Its construction and destruction are timed too.
        KBWrapper kb(*loaded.ontology);
        kb.classify();
        benchmark::DoNotOptimize(kb.taxonomy().nodes().size());
    }
    state.SetComplexityN(classes);
}

const bool registered = [] {
    for (const char* name : kCorpus) {
        std::filesystem::path path = std::filesystem::path(DOZUV_CORPUS_DIR) / name;
        // A document that is absent gets no benchmark and raises no error.
        if (!std::filesystem::exists(path)) continue;
        // The lambda holds its own copy of path, because it runs after this loop's variable is
        // gone.
        benchmark::RegisterBenchmark((std::string("Classification/") + name).c_str(),
                                     [path](benchmark::State& s) { loadAndClassify(s, path); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

BENCHMARK(classifyGeneratedHierarchy)
    ->Name("Classification/tree")
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
