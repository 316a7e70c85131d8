#pragma once

#include "model/knowledgebase/KBWrapper.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dozuv {

/// The class hierarchy a classified knowledge base infers, in a canonical form that two
/// reasoners' answers can be compared in: everything is a full IRI text and every list is
/// sorted, so the same taxonomy always gives the same bytes.
struct InferredHierarchy {
    /// The number of named classes, owl:Thing and owl:Nothing not counted.
    std::size_t classes = 0;
    /// (C, P) for every satisfiable class C and each of its direct superclass nodes, P being
    /// the smallest IRI (text order) of that node; sorted (byte order).
    std::vector<std::pair<std::string, std::string>> subClassOf;
    /// The classes of every node that stands for two or more, each group sorted and the groups
    /// sorted (byte order); the owl:Nothing node lists the unsatisfiable classes.
    std::vector<std::vector<std::string>> equivalentClasses;
    /// The classes equivalent to owl:Nothing, sorted (byte order).
    std::vector<std::string> unsatisfiable;
};

/// Reads the hierarchy off `kb`, which must be classified.
InferredHierarchy inferredHierarchyOf(const KBWrapper& kb);

/// The hierarchy as an OWL Functional Syntax document: an anonymous `Ontology( … )` holding one
/// axiom a line, `SubClassOf(<C> <P>)` and `EquivalentClasses(<A> <B> …)`, sorted (byte
/// order), every IRI in full.
std::string functionalSyntaxOf(const InferredHierarchy& hierarchy);

/// Writes `functionalSyntaxOf(inferredHierarchyOf(kb))` to `out` an axiom at a time, holding
/// class ids rather than texts, so that a large taxonomy is never held as text whole.
void writeFunctionalSyntax(const KBWrapper& kb, std::ostream& out);

/// The hierarchy as JSON: `classes`, `consistent` (no class is unsatisfiable), `subClassOf`
/// (pairs), `equivalentClasses` (groups) and `unsatisfiable`.
nlohmann::ordered_json jsonOf(const InferredHierarchy& hierarchy);

/// Writes the object `leading` with the members of `jsonOf(inferredHierarchyOf(kb))` after its
/// own (whose names must differ from those) to `out`, as `dump(2)` prints it with invalid UTF-8
/// replaced, no line feed after it, holding class ids rather than texts meanwhile.
void writeJson(const KBWrapper& kb, const nlohmann::ordered_json& leading, std::ostream& out);

} // namespace dozuv
