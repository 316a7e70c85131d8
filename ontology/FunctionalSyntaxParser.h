#pragma once

#include "LoadError.h"
#include "OWLOntology.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

/// Reads an OWL 2 Functional-Style Syntax document held in `text` into `ontology` (which is not
/// finished). `fileName` names the document in errors. Returns the first error, after which
/// the ontology must be thrown away. `Import(...)` declarations are recorded, not followed.
/// SWRL rules (`DLSafeRule`) are passed over, with a warning added to `warnings`.
/// Anonymous individuals (`_:x`) are the document's own: the same label in another document
/// read by the same manager names another individual.
/// `passed`, when given, is told now and then how far reading has got: the text before that
/// offset is read again only to locate an error.
std::optional<LoadError> parseFunctionalSyntax(std::string_view text, std::string_view fileName,
                                               OWLOntology& ontology,
                                               std::vector<std::string>* warnings = nullptr,
                                               const std::function<void(std::size_t)>& passed = {});

} // namespace dozuv
