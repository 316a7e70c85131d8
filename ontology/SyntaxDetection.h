#pragma once

#include "OntologySyntax.h"

#include <optional>
#include <string_view>

namespace dozuv {

/// Guesses the syntax of an ontology document from its first bytes (a few kilobytes are
/// enough; pass what is at hand), with the file name as a tie-breaker between Turtle and
/// N-Triples; absent when the content matches no supported syntax.
std::optional<OntologySyntax> detectSyntax(std::string_view content, std::string_view fileName);

} // namespace dozuv
