/*
 * Classifies an IRI by exact lookup first and by namespace second. A hash table, built on first
 * use by joining namespace and local name pairs, answers for the listed terms. What it lacks is
 * judged by prefix alone, so an XML Schema name still counts as a datatype and an unlisted RDF,
 * RDFS or OWL name as reserved. The table is not changed once built, so lookups need no lock.
 */
#include "RdfVocabulary.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace dozuv {
namespace {

const std::unordered_map<std::string_view, RdfTerm>& termTable() {
    using namespace vocabulary;
    // The lambda runs once, on the first call, and the language makes concurrent first callers
    // wait for it. `names` finishes construction before `table` does, so it is destroyed after it
    // and the keys stay valid up to the end.
    static const auto table = [] {
        // Keys point into `names`, which lives as long as the table.
        static std::vector<std::string> names;
        std::unordered_map<std::string_view, RdfTerm> t;
        struct Entry {
            std::string_view ns;
            std::string_view local;
            RdfTerm term;
        };
        // Several names may share one term, as the built-in datatypes do, but a full IRI should
        // appear once: emplace keeps the first entry of a key and silently ignores later ones.
        const Entry entries[] = {
            {kRdf, "type", RdfTerm::RdfType},
            {kRdf, "first", RdfTerm::RdfFirst},
            {kRdf, "rest", RdfTerm::RdfRest},
            {kRdf, "nil", RdfTerm::RdfNil},
            {kRdf, "List", RdfTerm::RdfList},
            {kRdf, "Property", RdfTerm::RdfProperty},
            {kRdf, "PlainLiteral", RdfTerm::BuiltInDatatype},
            {kRdf, "XMLLiteral", RdfTerm::BuiltInDatatype},
            {kRdf, "langString", RdfTerm::BuiltInDatatype},
            {kRdfs, "subClassOf", RdfTerm::RdfsSubClassOf},
            {kRdfs, "subPropertyOf", RdfTerm::RdfsSubPropertyOf},
            {kRdfs, "domain", RdfTerm::RdfsDomain},
            {kRdfs, "range", RdfTerm::RdfsRange},
            {kRdfs, "Class", RdfTerm::RdfsClass},
            {kRdfs, "Datatype", RdfTerm::RdfsDatatype},
            {kRdfs, "Literal", RdfTerm::BuiltInDatatype},
            {kRdfs, "label", RdfTerm::RdfsLabel},
            {kRdfs, "comment", RdfTerm::RdfsComment},
            {kRdfs, "seeAlso", RdfTerm::RdfsSeeAlso},
            {kRdfs, "isDefinedBy", RdfTerm::RdfsIsDefinedBy},
            {kOwl, "Class", RdfTerm::OwlClass},
            {kOwl, "Thing", RdfTerm::OwlThing},
            {kOwl, "Nothing", RdfTerm::OwlNothing},
            {kOwl, "ObjectProperty", RdfTerm::OwlObjectProperty},
            {kOwl, "DatatypeProperty", RdfTerm::OwlDatatypeProperty},
            {kOwl, "AnnotationProperty", RdfTerm::OwlAnnotationProperty},
            {kOwl, "OntologyProperty", RdfTerm::OwlOntologyProperty},
            {kOwl, "NamedIndividual", RdfTerm::OwlNamedIndividual},
            {kOwl, "DeprecatedClass", RdfTerm::OwlDeprecatedClass},
            {kOwl, "DeprecatedProperty", RdfTerm::OwlDeprecatedProperty},
            {kOwl, "Ontology", RdfTerm::OwlOntology},
            {kOwl, "imports", RdfTerm::OwlImports},
            {kOwl, "versionIRI", RdfTerm::OwlVersionIRI},
            {kOwl, "versionInfo", RdfTerm::OwlVersionInfo},
            {kOwl, "priorVersion", RdfTerm::OwlPriorVersion},
            {kOwl, "backwardCompatibleWith", RdfTerm::OwlBackwardCompatibleWith},
            {kOwl, "incompatibleWith", RdfTerm::OwlIncompatibleWith},
            {kOwl, "deprecated", RdfTerm::OwlDeprecated},
            {kOwl, "Restriction", RdfTerm::OwlRestriction},
            {kOwl, "onProperty", RdfTerm::OwlOnProperty},
            {kOwl, "onProperties", RdfTerm::OwlOnProperties},
            {kOwl, "someValuesFrom", RdfTerm::OwlSomeValuesFrom},
            {kOwl, "allValuesFrom", RdfTerm::OwlAllValuesFrom},
            {kOwl, "hasValue", RdfTerm::OwlHasValue},
            {kOwl, "hasSelf", RdfTerm::OwlHasSelf},
            {kOwl, "minCardinality", RdfTerm::OwlMinCardinality},
            {kOwl, "maxCardinality", RdfTerm::OwlMaxCardinality},
            {kOwl, "cardinality", RdfTerm::OwlCardinality},
            {kOwl, "minQualifiedCardinality", RdfTerm::OwlMinQualifiedCardinality},
            {kOwl, "maxQualifiedCardinality", RdfTerm::OwlMaxQualifiedCardinality},
            {kOwl, "qualifiedCardinality", RdfTerm::OwlQualifiedCardinality},
            {kOwl, "onClass", RdfTerm::OwlOnClass},
            {kOwl, "onDataRange", RdfTerm::OwlOnDataRange},
            {kOwl, "intersectionOf", RdfTerm::OwlIntersectionOf},
            {kOwl, "unionOf", RdfTerm::OwlUnionOf},
            {kOwl, "complementOf", RdfTerm::OwlComplementOf},
            {kOwl, "oneOf", RdfTerm::OwlOneOf},
            {kOwl, "datatypeComplementOf", RdfTerm::OwlDatatypeComplementOf},
            {kOwl, "onDatatype", RdfTerm::OwlOnDatatype},
            {kOwl, "withRestrictions", RdfTerm::OwlWithRestrictions},
            {kOwl, "inverseOf", RdfTerm::OwlInverseOf},
            {kOwl, "equivalentClass", RdfTerm::OwlEquivalentClass},
            {kOwl, "disjointWith", RdfTerm::OwlDisjointWith},
            {kOwl, "AllDisjointClasses", RdfTerm::OwlAllDisjointClasses},
            {kOwl, "members", RdfTerm::OwlMembers},
            {kOwl, "disjointUnionOf", RdfTerm::OwlDisjointUnionOf},
            {kOwl, "equivalentProperty", RdfTerm::OwlEquivalentProperty},
            {kOwl, "propertyDisjointWith", RdfTerm::OwlPropertyDisjointWith},
            {kOwl, "AllDisjointProperties", RdfTerm::OwlAllDisjointProperties},
            {kOwl, "propertyChainAxiom", RdfTerm::OwlPropertyChainAxiom},
            {kOwl, "FunctionalProperty", RdfTerm::OwlFunctionalProperty},
            {kOwl, "InverseFunctionalProperty", RdfTerm::OwlInverseFunctionalProperty},
            {kOwl, "TransitiveProperty", RdfTerm::OwlTransitiveProperty},
            {kOwl, "SymmetricProperty", RdfTerm::OwlSymmetricProperty},
            {kOwl, "AsymmetricProperty", RdfTerm::OwlAsymmetricProperty},
            {kOwl, "ReflexiveProperty", RdfTerm::OwlReflexiveProperty},
            {kOwl, "IrreflexiveProperty", RdfTerm::OwlIrreflexiveProperty},
            {kOwl, "sameAs", RdfTerm::OwlSameAs},
            {kOwl, "differentFrom", RdfTerm::OwlDifferentFrom},
            {kOwl, "AllDifferent", RdfTerm::OwlAllDifferent},
            {kOwl, "distinctMembers", RdfTerm::OwlDistinctMembers},
            {kOwl, "NegativePropertyAssertion", RdfTerm::OwlNegativePropertyAssertion},
            {kOwl, "sourceIndividual", RdfTerm::OwlSourceIndividual},
            {kOwl, "assertionProperty", RdfTerm::OwlAssertionProperty},
            {kOwl, "targetIndividual", RdfTerm::OwlTargetIndividual},
            {kOwl, "targetValue", RdfTerm::OwlTargetValue},
            {kOwl, "hasKey", RdfTerm::OwlHasKey},
            {kOwl, "Axiom", RdfTerm::OwlAxiom},
            {kOwl, "Annotation", RdfTerm::OwlAnnotation},
            {kOwl, "annotatedSource", RdfTerm::OwlAnnotatedSource},
            {kOwl, "annotatedProperty", RdfTerm::OwlAnnotatedProperty},
            {kOwl, "annotatedTarget", RdfTerm::OwlAnnotatedTarget},
            {kOwl, "real", RdfTerm::BuiltInDatatype},
            {kOwl, "rational", RdfTerm::BuiltInDatatype},
        };
        // Makes room for the joined strings in a single allocation.
        names.reserve(std::size(entries));
        for (const Entry& e : entries)
            names.push_back(std::string(e.ns) + std::string(e.local));
        // A second loop, because the keys are views: a push_back that made the vector grow could
        // move the characters of a short string and leave its key dangling. No string is added
        // after this point.
        for (std::size_t i = 0; i < std::size(entries); ++i)
            t.emplace(names[i], entries[i].term);
        return t;
    }();
    return table;
}

// substr cuts the count to what `s` holds, so a string shorter than the prefix compares unequal
// instead of being read past its end. An empty prefix matches everything.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// The order of the tests decides the result. owl:real is in the table and gives BuiltInDatatype,
// although the namespace rule further down would call it OtherReserved. xsd:integer is not in the
// table and becomes BuiltInDatatype through its prefix. The comparison is exact, so owl:class in
// lower case is not OwlClass but OtherReserved.
RdfTerm rdfTermOf(std::string_view iri) {
    using namespace vocabulary;
    // Every reserved IRI starts with "http://www.w3.org/"; most user IRIs are rejected here.
    if (!startsWith(iri, "http://www.w3.org/")) return RdfTerm::None;
    const auto& table = termTable();
    // The keys are views compared by their text, so the caller's IRI is looked up without building
    // a string.
    if (auto it = table.find(iri); it != table.end()) return it->second;
    // No list of XML Schema names is kept: whatever follows the prefix is accepted as a datatype.
    if (startsWith(iri, kXsd)) return RdfTerm::BuiltInDatatype;
    // Reached by names such as rdf:Statement or rdf:_1, which are reserved but have no term of
    // their own.
    if (startsWith(iri, kRdf) || startsWith(iri, kRdfs) || startsWith(iri, kOwl))
        return RdfTerm::OtherReserved;
    // Other vocabularies under the same host, SKOS for one, end here and are treated like user
    // IRIs.
    return RdfTerm::None;
}

} // namespace dozuv
