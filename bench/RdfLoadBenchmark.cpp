// Loading the largest RDF/XML file of the corpus (ordo.owl, 39 MB) and the compressed OWL/XML
// one (go.owl.xml.xz, 144 MB once decompressed), split into stages: Raptor alone (the floor
// that a reader built on it can approach), Raptor into the triple graph, and the whole load
// with the mapping to OWL. Throughput is in bytes of the (decompressed) document per second;
// peak_rss_MB is the process's peak resident memory when the benchmark ends.

#include "ontology/DocumentSource.h"
#include "ontology/OWLOntologyManager.h"
#include "ontology/rdf/RaptorTripleReader.h"
#include "ontology/rdf/RdfGraph.h"
#include "ontology/rdf/RdfXmlReader.h"
#include "ontology/rdf/SerdTripleReader.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

using namespace dozuv;

namespace {

std::filesystem::path corpusFile(const char* name) {
    return std::filesystem::path(DOZUV_CORPUS_DIR) / name;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

std::size_t decompressedSize(const std::filesystem::path& path) {
    std::optional<LoadError> error;
    auto source = DocumentSource::openFile(path, error);
    if (!source) return 0;
    static char buffer[1 << 16];
    while (source->read(buffer, sizeof buffer) > 0) {
    }
    return source->bytesRead();
}

void loadCorpusFile(benchmark::State& state, const char* name) {
    std::filesystem::path path = corpusFile(name);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((std::string(name) + " is not in the corpus folder").c_str());
        return;
    }
    std::size_t bytes = decompressedSize(path);
    LoadOptions options;
    options.followImports = false;
    std::size_t axioms = 0;
    for (auto _ : state) {
        auto manager = OWLOntologyManager::create();
        LoadResult result = manager->loadOntologyFromDocument(path, options);
        if (!result) {
            state.SkipWithError(result.error->toString().c_str());
            return;
        }
        axioms = result.ontology->axiomCount();
        benchmark::DoNotOptimize(axioms);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["axioms"] = static_cast<double>(axioms);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

void BM_LoadOrdoRdfXml(benchmark::State& state) {
    loadCorpusFile(state, "ordo.owl");
}
BENCHMARK(BM_LoadOrdoRdfXml)->Unit(benchmark::kMillisecond);

void BM_LoadGoOwlXmlXz(benchmark::State& state) {
    loadCorpusFile(state, "go.owl.xml.xz");
}
BENCHMARK(BM_LoadGoOwlXmlXz)->Unit(benchmark::kMillisecond);

// The triple readers alone, feeding the triple graph without the OWL mapping: Raptor (the
// reader used before) against libxml2's SAX parser with our RDF/XML grammar, and against serd
// for Turtle.
enum class TripleReader { Raptor, Own };

void parseTriples(benchmark::State& state, const char* name, OntologySyntax syntax,
                  TripleReader reader) {
    std::filesystem::path path = corpusFile(name);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((std::string(name) + " is not in the corpus folder").c_str());
        return;
    }
    std::size_t triples = 0;
    for (auto _ : state) {
        std::optional<LoadError> error;
        auto source = DocumentSource::openFile(path, error);
        TermStore terms;
        RdfGraph graph(terms);
        std::vector<std::string> warnings;
        std::optional<LoadError> parseError =
            reader == TripleReader::Raptor     ? readRdfTriples(*source, syntax, graph, warnings)
            : syntax == OntologySyntax::RDFXML ? readRdfXmlTriples(*source, graph, warnings)
                                               : readSerdTriples(*source, syntax, graph);
        if (parseError) {
            state.SkipWithError(parseError->toString().c_str());
            return;
        }
        triples = graph.triples().size();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(std::filesystem::file_size(path) * state.iterations()));
    state.counters["triples"] = static_cast<double>(triples);
}

void BM_ParseOrdoTriplesRaptor(benchmark::State& state) {
    parseTriples(state, "ordo.owl", OntologySyntax::RDFXML, TripleReader::Raptor);
}
BENCHMARK(BM_ParseOrdoTriplesRaptor)->Unit(benchmark::kMillisecond);

void BM_ParseOrdoTriples(benchmark::State& state) {
    parseTriples(state, "ordo.owl", OntologySyntax::RDFXML, TripleReader::Own);
}
BENCHMARK(BM_ParseOrdoTriples)->Unit(benchmark::kMillisecond);

void BM_ParseCommonCoreTurtleRaptor(benchmark::State& state) {
    parseTriples(state, "CommonCoreOntologiesMerged.ttl", OntologySyntax::Turtle,
                 TripleReader::Raptor);
}
BENCHMARK(BM_ParseCommonCoreTurtleRaptor)->Unit(benchmark::kMillisecond);

void BM_ParseCommonCoreTurtle(benchmark::State& state) {
    parseTriples(state, "CommonCoreOntologiesMerged.ttl", OntologySyntax::Turtle,
                 TripleReader::Own);
}
BENCHMARK(BM_ParseCommonCoreTurtle)->Unit(benchmark::kMillisecond);

void BM_LoadCommonCoreTurtle(benchmark::State& state) {
    loadCorpusFile(state, "CommonCoreOntologiesMerged.ttl");
}
BENCHMARK(BM_LoadCommonCoreTurtle)->Unit(benchmark::kMillisecond);

void BM_DecompressGoXz(benchmark::State& state) {
    std::filesystem::path path = corpusFile("go.owl.xml.xz");
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("go.owl.xml.xz is not in the corpus folder");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = decompressedSize(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_DecompressGoXz)->Unit(benchmark::kMillisecond);

} // namespace
