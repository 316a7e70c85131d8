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
    std::optional<LoadError> error = syntax == OntologySyntax::RDFXML
                                         ? readRdfXmlTriples(source, graph, warnings)
                                         : readSerdTriples(source, syntax, graph);
    if (error) return error;
    graph.buildIndex();
    RdfMappingReport report =
        mapRdfGraph(graph, ontology, ontology.manager().nextDocumentNumber(), source.name());
    warnings.insert(warnings.end(), std::make_move_iterator(report.warnings.begin()),
                    std::make_move_iterator(report.warnings.end()));
    return std::nullopt;
}

} // namespace dozuv
