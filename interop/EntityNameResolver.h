#pragma once

#include "ontology/OWLIRI.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

/// Finds the entity a user means by a name on the command line, among the entities of one kind
/// (the classes of an ontology, its resources, its requests). A name is
/// - a full IRI, with or without angle brackets: `<http://example.org/shop#Laptop>`;
/// - a prefixed name with one of the prefixes `owl:`, `rdf:`, `rdfs:`, `xsd:`, or `:` for the
///   ontology IRI's namespace (the ontology IRI followed by `#`, unless it already ends in `#`
///   or `/`): `owl:Thing`, `:Laptop`;
/// - or a local name that exactly one entity has: `Laptop`.
class EntityNameResolver {
public:
    /// The outcome of a lookup: the entity, or the one-line error that says why there is none
    /// and which entities might have been meant.
    struct Resolution {
        std::optional<OWLIRI> iri;
        std::string error;
    };

    /// Looks names up among `entities`, called `kind` in messages ("class", "resource"), of the
    /// ontology read from `file` whose ontology IRI is `ontologyIri`.
    EntityNameResolver(std::vector<OWLIRI> entities, std::string kind, std::string file,
                       std::optional<OWLIRI> ontologyIri);

    Resolution resolve(std::string_view name) const;

private:
    Resolution unknown(std::string_view name, std::string_view localName,
                       std::string_view reason) const;
    std::optional<OWLIRI> find(std::string_view iri) const;

    std::vector<OWLIRI> entities_;
    std::string kind_;
    std::string file_;
    std::optional<std::string> defaultNamespace_;
};

} // namespace dozuv
