// Loading the largest RDF/XML file of the corpus (ordo.owl, 39 MB), the compressed OWL/XML
// one (go.owl.xml.xz, 144 MB once decompressed) and a generated N-Triples document, split
// into stages: the parser alone (the floor that a reader built on it can approach), the parser
// into the triple graph, and the whole load with the mapping to OWL. Throughput is in bytes of the
// (decompressed) document per second; peak_rss_MB is the process's peak resident memory when the
// benchmark ends, and held_per_byte the memory a loaded ontology holds (the growth of the
// process's anonymous resident memory while it is alive, after the C library has returned what
// the load freed) per byte of its document.

#include "ontology/DocumentSource.h"
#include "ontology/OWLOntologyManager.h"
#include "ontology/rdf/RaptorTripleReader.h"
#include "ontology/rdf/RdfGraph.h"
#include "ontology/rdf/RdfXmlReader.h"
#include "ontology/rdf/SerdTripleReader.h"

#include "bench/ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace dozuv;

namespace {

std::filesystem::path corpusFile(const char* name) {
    return std::filesystem::path(DOZUV_CORPUS_DIR) / name;
}

/// Loads with `load` once more, after the timed loop, and reports the memory the loaded
/// ontology holds per byte of its `bytes`-long document.
template <class Load> void reportHeldMemory(benchmark::State& state, std::size_t bytes, Load load) {
    const double before = bench::residentAnonymousBytes();
    {
        auto manager = OWLOntologyManager::create();
        LoadResult result = load(*manager);
        const double held = bench::residentAnonymousBytes() - before;
        if (result) state.counters["held_per_byte"] = held / static_cast<double>(bytes);
    }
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
    state.counters["peak_rss_MB"] = bench::peakResidentMegabytes();
    reportHeldMemory(state, bytes, [&](OWLOntologyManager& manager) {
        return manager.loadOntologyFromDocument(path, options);
    });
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

// A generated OWL ontology as N-Triples: `classes` classes, each declared and labelled, under
// one parent; every tenth also under an existential restriction (a blank node).
std::string generatedNTriples(std::size_t classes) {
    const std::string ns = "<http://example.org/gen#";
    const std::string rdf = "<http://www.w3.org/1999/02/22-rdf-syntax-ns#";
    const std::string rdfs = "<http://www.w3.org/2000/01/rdf-schema#";
    const std::string owl = "<http://www.w3.org/2002/07/owl#";
    std::string text;
    text.reserve(classes * 420);
    auto triple = [&](const std::string& s, const std::string& p, const std::string& o) {
        text.append(s).append(" ").append(p).append(" ").append(o).append(" .\n");
    };
    auto cls = [&](std::size_t i) { return ns + "C" + std::to_string(i) + ">"; };
    triple("<http://example.org/gen>", rdf + "type>", owl + "Ontology>");
    for (std::size_t p = 0; p < 20; ++p)
        triple(ns + "p" + std::to_string(p) + ">", rdf + "type>", owl + "ObjectProperty>");
    for (std::size_t i = 0; i < classes; ++i) {
        triple(cls(i), rdf + "type>", owl + "Class>");
        triple(cls(i), rdfs + "subClassOf>", cls(i / 2));
        triple(cls(i), rdfs + "label>", "\"class number " + std::to_string(i) + "\"@en");
        if (i % 10 == 0) {
            const std::string r = "_:r" + std::to_string(i);
            triple(cls(i), rdfs + "subClassOf>", r);
            triple(r, rdf + "type>", owl + "Restriction>");
            triple(r, owl + "onProperty>", ns + "p" + std::to_string(i % 20) + ">");
            triple(r, owl + "someValuesFrom>", cls(i / 3));
        }
    }
    return text;
}

// Serd into the triple graph, then the whole load, of a generated N-Triples document of
// `state.range(0)` classes.
void BM_ParseGeneratedNTriples(benchmark::State& state) {
    const std::string text = generatedNTriples(static_cast<std::size_t>(state.range(0)));
    std::size_t triples = 0;
    for (auto _ : state) {
        auto source = DocumentSource::fromText(text, "generated.nt");
        TermStore terms;
        RdfGraph graph(terms);
        if (auto error = readSerdTriples(*source, OntologySyntax::NTriples, graph)) {
            state.SkipWithError(error->toString().c_str());
            return;
        }
        triples = graph.triples().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
    state.counters["triples"] = static_cast<double>(triples);
}
BENCHMARK(BM_ParseGeneratedNTriples)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedNTriples(benchmark::State& state) {
    const std::string text = generatedNTriples(static_cast<std::size_t>(state.range(0)));
    std::size_t axioms = 0;
    for (auto _ : state) {
        auto manager = OWLOntologyManager::create();
        LoadResult result = manager->loadOntologyFromText(text, "generated.nt");
        if (!result) {
            state.SkipWithError(result.error->toString().c_str());
            return;
        }
        axioms = result.ontology->axiomCount();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
    state.counters["axioms"] = static_cast<double>(axioms);
    state.counters["peak_rss_MB"] = bench::peakResidentMegabytes();
    reportHeldMemory(state, text.size(), [&](OWLOntologyManager& manager) {
        return manager.loadOntologyFromText(text, "generated.nt");
    });
}
BENCHMARK(BM_LoadGeneratedNTriples)->Arg(100000)->Unit(benchmark::kMillisecond);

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
