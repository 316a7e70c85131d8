#pragma once

#include <string>
#include <string_view>

namespace dozuv::fss {

// The name productions that the Functional-Style Syntax takes from SPARQL.

/// True when `name` (without its colon) is a prefix name: empty, or PN_PREFIX.
bool isPrefixName(std::string_view name);

/// True when `label` (after `_:`) is a blank node label.
bool isBlankNodeLabel(std::string_view label);

/// Appends the local part of an abbreviated IRI to `out` with its backslash escapes removed
/// (`%` escapes stay as written). Returns false, appending nothing useful, when `local` is not a
/// PN_LOCAL (an empty local part is accepted: `ex:` names the prefix IRI itself).
bool appendLocalName(std::string_view local, std::string& out);

} // namespace dozuv::fss
