// Reading speed of the Functional-Style Syntax parser, from documents held in memory.

#include "ontology/FunctionalSyntaxParser.h"
#include "ontology/OWLOntologyManager.h"

#include "bench/ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace dozuv;

std::string readCorpusFile(const char* name) {
    std::ifstream in(std::string(DOZUV_CORPUS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

/// A document of about `bytes` bytes shaped like a typical ontology: declarations, labelled
/// classes, subclass axioms with existential restrictions, equivalences and assertions.
std::string generatedDocument(std::size_t bytes) {
    std::string text = "Prefix(:=<http://example.org/generated#>)\n"
                       "Prefix(rdfs:=<http://www.w3.org/2000/01/rdf-schema#>)\n"
                       "Ontology(<http://example.org/generated>\n"
                       "Declaration(ObjectProperty(:partOf))\n";
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        const std::string c = ":C" + std::to_string(i);
        const std::string parent = ":C" + std::to_string(i / 2);
        text += "Declaration(Class(" + c + "))\n";
        text += "AnnotationAssertion(rdfs:label " + c + " \"class number " + std::to_string(i) +
                "\"@en)\n";
        text += "SubClassOf(" + c + " " + parent + ")\n";
        text += "SubClassOf(" + c + " ObjectSomeValuesFrom(:partOf " + parent + "))\n";
        if (i % 8 == 0)
            text += "EquivalentClasses(" + c + " ObjectIntersectionOf(" + parent +
                    " ObjectAllValuesFrom(:partOf " + c + ")))\n";
        if (i % 4 == 0) text += "ClassAssertion(" + c + " :i" + std::to_string(i) + ")\n";
    }
    text += ")\n";
    return text;
}

void parseDocument(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto manager = OWLOntologyManager::create();
        OWLOntology ontology(manager);
        std::optional<LoadError> error = parseFunctionalSyntax(text, "bench", ontology);
        if (error) {
            state.SkipWithError(error->toString().c_str());
            return;
        }
        benchmark::DoNotOptimize(ontology.axiomCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

void BM_ParseFbdv(benchmark::State& state) {
    static const std::string text = readCorpusFile("fbdv.ofn");
    if (text.empty()) {
        state.SkipWithError("fbdv.ofn is not in the corpus folder");
        return;
    }
    parseDocument(state, text);
}
BENCHMARK(BM_ParseFbdv)->Unit(benchmark::kMillisecond);

/// Parsing and indexing, as a load from memory does.
void BM_LoadFbdvFromText(benchmark::State& state) {
    static const std::string text = readCorpusFile("fbdv.ofn");
    if (text.empty()) {
        state.SkipWithError("fbdv.ofn is not in the corpus folder");
        return;
    }
    LoadOptions options;
    options.followImports = false;
    for (auto _ : state) {
        auto manager = OWLOntologyManager::create();
        LoadResult result = manager->loadOntologyFromText(text, "fbdv.ofn", options);
        benchmark::DoNotOptimize(result.ontology.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadFbdvFromText)->Unit(benchmark::kMillisecond);

/// Parsing and indexing of generated documents, as `dozuv stats` reads a file. held_per_byte
/// is the memory the loaded ontology holds per byte of its text, measured on the first load,
/// so that the IRIs it interns are counted: run one size alone (--benchmark_filter) for a
/// figure that no smaller document has lowered. Set GLIBC_TUNABLES=glibc.malloc.hugetlb=1 as
/// the tool does for large inputs.
void BM_LoadGenerated(benchmark::State& state) {
    const std::string text = generatedDocument(static_cast<std::size_t>(state.range(0)) << 20);
    LoadOptions options;
    options.followImports = false;
    {
        const double before = bench::residentAnonymousBytes();
        auto manager = OWLOntologyManager::create();
        LoadResult result = manager->loadOntologyFromText(text, "generated.ofn", options);
        if (!result) {
            state.SkipWithError(result.error->toString().c_str());
            return;
        }
        state.counters["held_per_byte"] =
            (bench::residentAnonymousBytes() - before) / static_cast<double>(text.size());
    }
    for (auto _ : state) {
        auto manager = OWLOntologyManager::create();
        LoadResult result = manager->loadOntologyFromText(text, "generated.ofn", options);
        benchmark::DoNotOptimize(result.ontology.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["peak_rss_MB"] = bench::peakResidentMegabytes();
}
BENCHMARK(BM_LoadGenerated)->Arg(1)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond);

/// Time should grow in proportion to the size of the document (the fitted complexity is
/// reported as BM_ParseGenerated_BigO).
void BM_ParseGenerated(benchmark::State& state) {
    const std::string text = generatedDocument(static_cast<std::size_t>(state.range(0)) << 20);
    parseDocument(state, text);
}
BENCHMARK(BM_ParseGenerated)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(100)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
