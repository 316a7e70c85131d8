#include "PrefixMap.h"

namespace dozuv::fss {

PrefixMap::PrefixMap() {
    iris_.emplace("owl", "http://www.w3.org/2002/07/owl#");
    iris_.emplace("rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    iris_.emplace("rdfs", "http://www.w3.org/2000/01/rdf-schema#");
    iris_.emplace("xsd", "http://www.w3.org/2001/XMLSchema#");
}

std::optional<std::string> PrefixMap::declare(std::string_view name, std::string_view iri) {
    auto it = iris_.find(name);
    if (it == iris_.end()) {
        iris_.emplace(std::string(name), std::string(iri));
        return std::nullopt;
    }
    if (it->second == iri) return std::nullopt;
    return "prefix '" + std::string(name) + ":' is already bound to <" + it->second +
           ">; it cannot be bound to <" + std::string(iri) + ">";
}

const std::string* PrefixMap::find(std::string_view name) const {
    auto it = iris_.find(name);
    return it == iris_.end() ? nullptr : &it->second;
}

} // namespace dozuv::fss
