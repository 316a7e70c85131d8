#include "RdfDocumentReader.h"

#include "ontology/OWLOntologyManager.h"
#include "ontology/rdf/RdfGraph.h"
#include "ontology/rdf/RdfToOwlMapper.h"
#include "ontology/rdf/RdfXmlReader.h"
#include "ontology/rdf/SerdTripleReader.h"

namespace dozuv {

std::optional<LoadError> readRdfDocument(DocumentSource& source, OntologySyntax syntax,
                                         OWLOntology& ontology,
                                         std::vector<std::string>& warnings) {
    RdfGraph graph(ontology.mutableTerms());
    if (std::optional<std::size_t> size = source.knownSize()) graph.expectDocumentSize(*size);
    std::optional<LoadError> error = syntax == OntologySyntax::RDFXML
                                         ? readRdfXmlTriples(source, graph, warnings)
                                         : readSerdTriples(source, syntax, graph);
    if (error) return error;
    graph.buildIndex();
    // The mapping makes about one structure per triple, with one or two operands each (0.3
    // to 1.4 structures on the corpus): room made now spares the structure index the late
    // regrowths that would hash everything stored again, the literals read above included.
    const std::size_t triples = graph.triples().size();
    ontology.mutableTerms().reserve(triples, triples + triples / 2);
    RdfMappingReport report =
        mapRdfGraph(graph, ontology, ontology.manager().nextDocumentNumber(), source.name());
    warnings.insert(warnings.end(), std::make_move_iterator(report.warnings.begin()),
                    std::make_move_iterator(report.warnings.end()));
    return std::nullopt;
}

} // namespace dozuv
