#pragma once

#include <cstdint>
#include <string_view>

namespace dozuv {

/// The RDF, RDFS, OWL and XML Schema terms that the RDF-to-OWL mapping gives a meaning to.
enum class RdfTerm : std::uint8_t {
    None, ///< any other IRI
    // RDF
    RdfType,
    RdfFirst,
    RdfRest,
    RdfNil,
    RdfList,
    RdfProperty,
    // RDFS
    RdfsSubClassOf,
    RdfsSubPropertyOf,
    RdfsDomain,
    RdfsRange,
    RdfsClass,
    RdfsDatatype,
    RdfsLabel,
    RdfsComment,
    RdfsSeeAlso,
    RdfsIsDefinedBy,
    // OWL: entity types and the ontology header
    OwlClass,
    OwlThing,
    OwlNothing,
    OwlObjectProperty,
    OwlDatatypeProperty,
    OwlAnnotationProperty,
    OwlOntologyProperty,
    OwlNamedIndividual,
    OwlDeprecatedClass,
    OwlDeprecatedProperty,
    OwlOntology,
    OwlImports,
    OwlVersionIRI,
    OwlVersionInfo,
    OwlPriorVersion,
    OwlBackwardCompatibleWith,
    OwlIncompatibleWith,
    OwlDeprecated,
    // OWL: class expressions and data ranges
    OwlRestriction,
    OwlOnProperty,
    OwlOnProperties,
    OwlSomeValuesFrom,
    OwlAllValuesFrom,
    OwlHasValue,
    OwlHasSelf,
    OwlMinCardinality,
    OwlMaxCardinality,
    OwlCardinality,
    OwlMinQualifiedCardinality,
    OwlMaxQualifiedCardinality,
    OwlQualifiedCardinality,
    OwlOnClass,
    OwlOnDataRange,
    OwlIntersectionOf,
    OwlUnionOf,
    OwlComplementOf,
    OwlOneOf,
    OwlDatatypeComplementOf,
    OwlOnDatatype,
    OwlWithRestrictions,
    OwlInverseOf,
    // OWL: axioms
    OwlEquivalentClass,
    OwlDisjointWith,
    OwlAllDisjointClasses,
    OwlMembers,
    OwlDisjointUnionOf,
    OwlEquivalentProperty,
    OwlPropertyDisjointWith,
    OwlAllDisjointProperties,
    OwlPropertyChainAxiom,
    OwlFunctionalProperty,
    OwlInverseFunctionalProperty,
    OwlTransitiveProperty,
    OwlSymmetricProperty,
    OwlAsymmetricProperty,
    OwlReflexiveProperty,
    OwlIrreflexiveProperty,
    OwlSameAs,
    OwlDifferentFrom,
    OwlAllDifferent,
    OwlDistinctMembers,
    OwlNegativePropertyAssertion,
    OwlSourceIndividual,
    OwlAssertionProperty,
    OwlTargetIndividual,
    OwlTargetValue,
    OwlHasKey,
    OwlAxiom,
    OwlAnnotation,
    OwlAnnotatedSource,
    OwlAnnotatedProperty,
    OwlAnnotatedTarget,
    // Built-in datatypes (all of XML Schema's namespace, rdfs:Literal, rdf:PlainLiteral, ...)
    BuiltInDatatype,
    /// Some other IRI of the RDF, RDFS, OWL or XML Schema namespaces: never a user entity.
    OtherReserved,
};

/// The term an IRI stands for; `RdfTerm::None` for IRIs outside the reserved vocabularies.
RdfTerm rdfTermOf(std::string_view iri);

/// True for the annotation properties that OWL 2 declares implicitly (rdfs:label,
/// rdfs:comment, owl:versionInfo, ...).
constexpr bool isBuiltInAnnotationProperty(RdfTerm t) {
    switch (t) {
    case RdfTerm::RdfsLabel:
    case RdfTerm::RdfsComment:
    case RdfTerm::RdfsSeeAlso:
    case RdfTerm::RdfsIsDefinedBy:
    case RdfTerm::OwlVersionInfo:
    case RdfTerm::OwlPriorVersion:
    case RdfTerm::OwlBackwardCompatibleWith:
    case RdfTerm::OwlIncompatibleWith:
    case RdfTerm::OwlDeprecated:
        return true;
    default:
        return false;
    }
}

namespace vocabulary {
inline constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kRdfs = "http://www.w3.org/2000/01/rdf-schema#";
inline constexpr std::string_view kOwl = "http://www.w3.org/2002/07/owl#";
inline constexpr std::string_view kXsd = "http://www.w3.org/2001/XMLSchema#";
inline constexpr std::string_view kXsdString = "http://www.w3.org/2001/XMLSchema#string";
inline constexpr std::string_view kRdfLangString =
    "http://www.w3.org/1999/02/22-rdf-syntax-ns#langString";
inline constexpr std::string_view kRdfPlainLiteral =
    "http://www.w3.org/1999/02/22-rdf-syntax-ns#PlainLiteral";
inline constexpr std::string_view kRdfsLiteral = "http://www.w3.org/2000/01/rdf-schema#Literal";
} // namespace vocabulary

} // namespace dozuv
