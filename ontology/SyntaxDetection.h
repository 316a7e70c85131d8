#pragma once

#include "OntologySyntax.h"

#include <optional>
#include <string_view>

namespace dozuv {

/// Guesses the syntax of an ontology document from its first bytes, with the file name as a
/// tie-breaker; absent when the content matches no supported syntax.
std::optional<OntologySyntax> detectSyntax(std::string_view content, std::string_view fileName);

} // namespace dozuv
