#pragma once

// Small ontologies written in Functional Syntax, loaded through the real parser.

#include "model/knowledgebase/KBWrapper.h"
#include "ontology/OWLOntologyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv::testing {

constexpr std::string_view kFixtureNamespace = "http://example.org/t#";

/// Parses the axioms `body` inside an ontology whose default prefix is `kFixtureNamespace`.
inline std::shared_ptr<OWLOntology> ontologyWith(std::string_view body) {
    auto manager = OWLOntologyManager::create();
    std::string text = "Prefix(:=<http://example.org/t#>)\nOntology(<http://example.org/t>\n";
    text += body;
    text += "\n)\n";
    LoadResult result = manager->loadOntologyFromText(text, "fixture.ofn");
    if (!result) ADD_FAILURE() << result.error->toString();
    return result.ontology;
}

inline OWLIRI iri(std::string_view local) {
    return OWLIRI::create(std::string(kFixtureNamespace) + std::string(local));
}
inline IriId id(std::string_view local) { return iri(local).id(); }

/// Local names of a list of ids, in order (owl:Thing and owl:Nothing as "Thing" and "Nothing").
inline std::vector<std::string> names(const std::vector<IriId>& ids) {
    std::vector<std::string> out;
    for (IriId i : ids) out.emplace_back(OWLIRI::fromId(i).remainder().value_or(""));
    return out;
}
inline std::vector<std::string> names(const std::vector<OWLIRI>& iris) {
    std::vector<std::string> out;
    for (OWLIRI i : iris) out.emplace_back(i.remainder().value_or(""));
    return out;
}
inline std::vector<std::string> sortedNames(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}
inline std::vector<std::string> sortedNames(const IdOrderedSet& set) { return sortedNames(names(set.items())); }
inline std::vector<std::string> sortedNames(const std::vector<OWLIRI>& iris) { return sortedNames(names(iris)); }

} // namespace dozuv::testing
