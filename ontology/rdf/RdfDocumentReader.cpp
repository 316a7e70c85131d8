#include "RdfDocumentReader.h"

#include "ontology/OWLOntologyManager.h"
#include "ontology/rdf/RaptorTripleReader.h"
#include "ontology/rdf/RdfGraph.h"
#include "ontology/rdf/RdfToOwlMapper.h"

namespace dozuv {

std::optional<LoadError> readRdfDocument(DocumentSource& source, OntologySyntax syntax,
                                         OWLOntology& ontology,
                                         std::vector<std::string>& warnings) {
    RdfGraph graph(ontology.mutableTerms());
    if (auto error = readRdfTriples(source, syntax, graph, warnings)) return error;
    graph.buildIndex();
    RdfMappingReport report =
        mapRdfGraph(graph, ontology, ontology.manager().nextDocumentNumber(), source.name());
    warnings.insert(warnings.end(), std::make_move_iterator(report.warnings.begin()),
                    std::make_move_iterator(report.warnings.end()));
    return std::nullopt;
}

} // namespace dozuv
