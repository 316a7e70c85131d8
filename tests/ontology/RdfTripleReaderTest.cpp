// The RDF/XML reader (libxml2 SAX) and the Turtle/N-Triples reader (serd) against Raptor:
// the same document must give the same graph, up to the names of blank nodes.

#include "ontology/DocumentSource.h"
#include "ontology/TermStore.h"
#include "ontology/rdf/RaptorTripleReader.h"
#include "ontology/rdf/RdfGraph.h"
#include "ontology/rdf/RdfXmlReader.h"
#include "ontology/rdf/SerdTripleReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace dozuv;

namespace {

// Blank nodes are named by their surroundings, refined a few rounds, so that two graphs that
// differ only in blank node labels give the same sorted list of triples.
std::vector<std::string> canonicalTriples(const RdfGraph& graph) {
    // With each colour at 0, the first round sees every blank node as "_:0", so at first only the
    // IRIs and literals around a blank node, and the number and direction of its triples, set it
    // apart.
    std::vector<std::size_t> colour(graph.nodeCount(), 0);
    // Holds colour by reference, so each round and the final listing read the newest colours. A
    // literal is named by its id in the term store, so two lists can only be compared when both
    // graphs were filled over the same TermStore.
    auto name = [&](RdfNodeId node) -> std::string {
        if (graph.isIri(node)) return "<" + std::string(graph.iri(node).string()) + ">";
        if (graph.isLiteral(node)) return "L" + std::to_string(graph.literal(node));
        return "_:" + std::to_string(colour[node]);
    };
    // Each round lets a blank node take in one more step of its surroundings: after the first its
    // own triples count, after the second those of its blank neighbours too, and so on. More
    // rounds would separate nodes whose surroundings differ only further away.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::vector<std::string>> around(graph.nodeCount());
        // The leading "s" or "o" keeps outgoing triples apart from incoming ones. A triple with
        // blank nodes at both ends is recorded at both, each time with the colour that the other
        // end had after the previous round.
        for (const RdfTriple& t : graph.triples()) {
            if (graph.isBlank(t.subject))
                around[t.subject].push_back("s" + name(t.predicate) + name(t.object));
            if (graph.isBlank(t.object))
                around[t.object].push_back("o" + name(t.subject) + name(t.predicate));
        }
        std::vector<std::size_t> next(graph.nodeCount(), 0);
        for (RdfNodeId n = 0; n < graph.nodeCount(); ++n) {
            // The readers may deliver the same triples in a different order. Sorting before
            // joining makes the hash depend on the set of surroundings alone.
            std::sort(around[n].begin(), around[n].end());
            std::string all;
            for (const std::string& s : around[n])
                all += s + ";";
            // IRIs and literals are given a colour here as well, but name() returns their own text
            // or id before it gets to the colour.
            next[n] = std::hash<std::string>{}(all);
        }
        colour = std::move(next);
    }
    // One line is written per triple that the graph lists, without merging equal lines, so a
    // difference in the number of triples shows up in the comparison as well.
    std::vector<std::string> lines;
    for (const RdfTriple& t : graph.triples())
        lines.push_back(name(t.subject) + " " + name(t.predicate) + " " + name(t.object));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Ours stands for two readers, chosen by syntax in readTriples: the libxml2 one for RDF/XML and
// the serd one for everything else. Raptor takes whichever syntax it is given.
enum class Reader { Ours, Raptor };

// Reads the source into a fresh graph and returns its canonical lines. The graph ends with the
// call, but the literal ids in the lines come from the caller's store, which is why that store is
// passed in and shared between the two reads being compared. Warnings are collected because the
// readers ask for a place to put them, and are then dropped.
std::vector<std::string> readTriples(TermStore& terms, DocumentSource& source,
                                     OntologySyntax syntax, Reader reader) {
    RdfGraph graph(terms);
    std::vector<std::string> warnings;
    std::optional<LoadError> error;
    if (reader == Reader::Raptor) {
        error = readRdfTriples(source, syntax, graph, warnings);
    } else if (syntax == OntologySyntax::RDFXML) {
        error = readRdfXmlTriples(source, graph, warnings);
    } else {
        error = readSerdTriples(source, syntax, graph);
    }
    // The streamed message is evaluated only when the expectation fails, so error is dereferenced
    // only when it holds a value. A failure is recorded without ending the call, and the lines of
    // whatever was read are still returned.
    EXPECT_FALSE(error) << source.name() << ": " << error->toString();
    return canonicalTriples(graph);
}

// Runs one document through both readers over one term store. The check that the list is not empty
// matters because two readers that both produced nothing would otherwise count as agreeing.
void expectSameAsRaptor(TermStore& terms, std::string_view text, std::string_view name,
                        OntologySyntax syntax) {
    // Each reader gets a source of its own, so the second read does not depend on how far the
    // first one advanced.
    auto ours = DocumentSource::fromText(text, name);
    auto raptor = DocumentSource::fromText(text, name);
    std::vector<std::string> a = readTriples(terms, *ours, syntax, Reader::Ours);
    std::vector<std::string> b = readTriples(terms, *raptor, syntax, Reader::Raptor);
    EXPECT_FALSE(a.empty()) << text;
    EXPECT_EQ(a, b) << text;
}

// Opens rdf:RDF and leaves it open, so a body and the closing tag must be appended. The ex entity
// shortens IRIs in attribute values, greeting is used inside element text, and xml:base is what
// relative references are resolved against.
constexpr const char* kRdfXmlHead =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE rdf:RDF [ <!ENTITY ex \"http://example.org/e#\"> <!ENTITY greeting \"hello\"> ]>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
    "         xmlns:ex=\"http://example.org/e#\" xml:base=\"http://example.org/base/doc\">\n";

TEST(RdfTripleReader, RdfXmlGrammarReadsLikeRaptor) {
    const char* bodies[] = {
        // rdf:about, relative IRIs against xml:base, nested xml:base, rdf:ID, rdf:resource
        ("<rdf:Description rdf:about=\"a\"><ex:p rdf:resource=\"../b#c\"/></rdf:Description>"
         "<rdf:Description rdf:ID=\"x\" xml:base=\"http://other.org/d/e\">"
         "<ex:p rdf:resource=\"f\"/><ex:q rdf:resource=\"#g\"/><ex:q rdf:resource=\"\"/>"
         "</rdf:Description>"
         "<rdf:Description rdf:about=\"http://a.org/x/../y/./z\"/>"),
        // typed node elements, nested node elements, property attributes, rdf:type attribute
        ("<ex:Class rdf:about=\"&ex;A\" ex:label=\"a\" rdf:type=\"&ex;Marker\">"
         "<ex:sub><ex:Restriction><ex:on rdf:resource=\"&ex;p\"/></ex:Restriction></ex:sub>"
         "<ex:empty ex:inner=\"v\"/></ex:Class>"),
        // literals: plain, xml:lang inherited and overridden, rdf:datatype, entities in text
        ("<rdf:Description rdf:about=\"&ex;L\" xml:lang=\"en\"><ex:a>one</ex:a>"
         "<ex:b xml:lang=\"fr\">deux</ex:b><ex:c rdf:datatype=\"&ex;int\">3</ex:c>"
         "<ex:d>&greeting; &amp; &#x263A; world</ex:d><ex:e></ex:e><ex:f><![CDATA[<x>]]></ex:f>"
         "</rdf:Description>"),
        // rdf:nodeID on nodes and objects, blank nodes without a name
        ("<rdf:Description rdf:nodeID=\"n1\"><ex:p rdf:nodeID=\"n2\"/></rdf:Description>"
         "<rdf:Description rdf:nodeID=\"n2\"><ex:p><rdf:Description/></ex:p></rdf:Description>"
         "<rdf:Description><ex:p rdf:nodeID=\"n1\"/></rdf:Description>"),
        // parseType Collection (empty and not), Resource; rdf:li
        ("<rdf:Description rdf:about=\"&ex;C\"><ex:list rdf:parseType=\"Collection\">"
         "<rdf:Description rdf:about=\"&ex;x\"/><ex:T/><rdf:Description rdf:about=\"&ex;z\"/>"
         "</ex:list><ex:none rdf:parseType=\"Collection\"/>"
         "<ex:r rdf:parseType=\"Resource\"><ex:in>v</ex:in><ex:in2 rdf:resource=\"&ex;w\"/></ex:r>"
         "</rdf:Description><rdf:Bag rdf:about=\"&ex;bag\"><rdf:li>a</rdf:li><rdf:li>b</rdf:li>"
         "<rdf:li rdf:resource=\"&ex;c\"/></rdf:Bag>"),
        // parseType Literal, rdf:ID on a property element (reification)
        ("<rdf:Description rdf:about=\"&ex;X\"><ex:xml rdf:parseType=\"Literal\">a &amp; b</ex:xml>"
         "<ex:p rdf:ID=\"stmt\" rdf:resource=\"&ex;o\"/></rdf:Description>"),
    };
    TermStore terms;
    // The joined document is a temporary string that lives until the call returns, which covers
    // both reads made from it.
    for (const char* body : bodies)
        expectSameAsRaptor(terms, std::string(kRdfXmlHead) + body + "</rdf:RDF>\n", "g.rdf",
                           OntologySyntax::RDFXML);
    // A node element may be the document element.
    expectSameAsRaptor(terms,
                       "<ex:A xmlns:ex=\"http://example.org/e#\" "
                       "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                       "rdf:about=\"http://example.org/e#a\"><ex:p>v</ex:p></ex:A>",
                       "root.rdf", OntologySyntax::RDFXML);
}

// Checks the exact text of an XML literal instead of comparing with Raptor. The inner tags, the
// attribute and the escaped "&lt;" must come back as written, with no namespace declaration added
// to the inner element.
TEST(RdfTripleReader, XmlLiteralKeepsItsMarkup) {
    TermStore terms;
    RdfGraph graph(terms);
    std::vector<std::string> warnings;
    std::string text = std::string(kRdfXmlHead) +
                       "<rdf:Description rdf:about=\"&ex;X\"><ex:xml rdf:parseType=\"Literal\">"
                       "a <ex:b ex:c=\"1\">x &lt; y</ex:b></ex:xml></rdf:Description></rdf:RDF>";
    auto source = DocumentSource::fromText(text, "lit.rdf");
    ASSERT_FALSE(readRdfXmlTriples(*source, graph, warnings));
    // The element inside the literal must not yield triples of its own. Stopping here on any other
    // count also protects the access to triple 0 below.
    ASSERT_EQ(graph.triples().size(), 1u);
    RdfNodeId object = graph.triple(0).object;
    ASSERT_TRUE(graph.isLiteral(object));
    EXPECT_EQ(terms.literalOf(graph.literal(object)).lexicalForm,
              "a <ex:b ex:c=\"1\">x &lt; y</ex:b>");
}

TEST(RdfTripleReader, CorpusReadsLikeRaptor) {
    std::filesystem::path dir(DOZUV_CORPUS_DIR);
    struct File {
        const char* name;
        OntologySyntax syntax;
    };
    // ordo.owl is left to the corpus load test and the benchmark: it would take long here.
    const File files[] = {
        {"pizza.owl", OntologySyntax::RDFXML},
        {"wine.owl", OntologySyntax::RDFXML},
        {"food.owl", OntologySyntax::RDFXML},
        {"koala.owl", OntologySyntax::RDFXML},
        {"people+pets.owl", OntologySyntax::RDFXML},
        {"camera.owl", OntologySyntax::RDFXML},
        {"univ-bench.owl", OntologySyntax::RDFXML},
        {"university0-0.owl", OntologySyntax::RDFXML},
        {"family-benchmark_rich_background.owl", OntologySyntax::RDFXML},
        {"owl2primer-family.owl", OntologySyntax::RDFXML},
        {"owl2primer-family.ttl", OntologySyntax::Turtle},
        {"CommonCoreOntologiesMerged.ttl", OntologySyntax::Turtle},
    };
    // Shared by the whole corpus, so a literal has the same id in both lists of a file. It keeps
    // growing from file to file, while each read starts a new graph.
    TermStore terms;
    for (const File& file : files) {
        std::filesystem::path path = dir / file.name;
        // A corpus file that is not present is skipped, so the test compares just the files that
        // the directory holds.
        if (!std::filesystem::exists(path)) continue;
        std::optional<LoadError> error;
        auto ours = DocumentSource::openFile(path, error);
        auto raptor = DocumentSource::openFile(path, error);
        ASSERT_TRUE(ours && raptor) << file.name;
        std::vector<std::string> a = readTriples(terms, *ours, file.syntax, Reader::Ours);
        std::vector<std::string> b = readTriples(terms, *raptor, file.syntax, Reader::Raptor);
        // The sizes are compared first to give a short, useful number. The lists are then compared
        // inside EXPECT_TRUE, because EXPECT_EQ would print the contents of two possibly very long
        // lists.
        EXPECT_EQ(a.size(), b.size()) << file.name;
        EXPECT_TRUE(a == b) << file.name << " reads differently from Raptor";
    }
}

TEST(RdfTripleReader, TurtleAndNTriplesReadLikeRaptor) {
    TermStore terms;
    std::string turtle =
        "@prefix : <http://example.org/t#> .\n@base <http://example.org/base/> .\n"
        "@prefix rel: <sub/> .\n"
        ":a :p [ :q ( :x :y [ :r \"z\"@en ] ) ; :s \"\"\"long\n\"\" text\"\"\" ] ;\n"
        "   :t <rel> , rel:x , 1 , 2.5 , true , \"t\"^^:dt , 'single' , _:b1 .\n"
        "_:b1 :p () . [] :p :a . :a\\.b :p :it\\'s .\n";
    expectSameAsRaptor(terms, turtle, "t.ttl", OntologySyntax::Turtle);
    // Raptor stumbles over a byte-order mark; serd is given the text after it.
    std::string marked = "\xEF\xBB\xBF" + turtle;
    auto withMark = DocumentSource::fromText(marked, "bom.ttl");
    auto without = DocumentSource::fromText(turtle, "t.ttl");
    EXPECT_EQ(readTriples(terms, *withMark, OntologySyntax::Turtle, Reader::Ours),
              readTriples(terms, *without, OntologySyntax::Turtle, Reader::Raptor));
    // Language tags are compared in lower case: Raptor lowers them, serd (like the other
    // readers) keeps them as written.
    const char* ntriples = "<http://e/a> <http://e/p> \"x\\n\\u00E9\"@en-gb .\n"
                           "_:b <http://e/p> \"1\"^^<http://www.w3.org/2001/XMLSchema#int> .\n"
                           "<http://e/a> <http://e/p> _:b .\n";
    expectSameAsRaptor(terms, ntriples, "t.nt", OntologySyntax::NTriples);
}

// Far more IRIs than the graph keeps at hand, some known to the IRI table before the graph
// began and some new, looked up again in other orders: each IRI stays one node, and no two
// IRIs share one.
TEST(RdfGraph, EachIriIsOneNodeWhateverTheOrderOfLookups) {
    constexpr std::uint32_t kCount = 5000;
    auto text = [](std::uint32_t i) { return "http://example.org/g#n" + std::to_string(i); };
    // Registers every third IRI, 1667 of the 5000, before the graph exists. The returned objects
    // are not needed, only their entries in the table.
    for (std::uint32_t i = 0; i < kCount; i += 3)
        OWLIRI::create(text(i));
    TermStore terms;
    RdfGraph graph(terms);
    std::vector<RdfNodeId> nodes;
    for (std::uint32_t i = 0; i < kCount; ++i)
        nodes.push_back(graph.iriNode(text(i)));
    // Duplicates are looked for in a sorted copy, since std::unique only sees equal neighbours.
    // The original order must survive because nodes[i] has to stay the node of text(i).
    std::vector<RdfNodeId> sorted = nodes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // None of these steps shares a factor with 5000, so each visits every index once in a
    // different order. Step 4999 runs backwards: k = 1 gives 4999, k = 2 gives 9998 % 5000 = 4998.
    for (std::uint32_t step : {1u, 7u, 1021u, 4999u})
        for (std::uint32_t k = 0; k < kCount; ++k) {
            const std::uint32_t i = static_cast<std::uint32_t>(std::uint64_t{k} * step % kCount);
            // The lookup by text uses the mirrored index while the way back from node to text uses
            // i, so for i = 0 the lookup goes to entry 4999 and the two directions touch distant
            // entries.
            ASSERT_EQ(graph.iriNode(text(kCount - 1 - i)), nodes[kCount - 1 - i]) << step;
            ASSERT_EQ(graph.iri(nodes[i]).string(), text(i));
        }
    // The 20000 repeated lookups above must not have added a node.
    EXPECT_EQ(graph.nodeCount(), kCount);
}

} // namespace
