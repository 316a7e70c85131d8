#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dozuv::fss {

/// The prefix names of one document and the IRIs they stand for. `owl:`, `rdf:`, `rdfs:` and
/// `xsd:` are declared from the start.
class PrefixMap {
public:
    PrefixMap();

    /// Binds `name` (without its colon) to `iri`. Returns why that is not allowed: the name is
    /// already bound to another IRI (the predeclared ones included).
    std::optional<std::string> declare(std::string_view name, std::string_view iri);
    /// The IRI bound to `name` (without its colon); null when the name is not declared.
    const std::string* find(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> iris_;
};

} // namespace dozuv::fss
