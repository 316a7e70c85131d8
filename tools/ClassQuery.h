#pragma once

#include "OutputOptions.h"
#include "ontology/OWLIRI.h"

#include <string>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// The arguments of the subcommands that ask about one class of an ontology:
/// `sat`, `subclasses`, `superclasses` and `equivalents`.
struct ClassQueryOptions {
    std::string file;
    std::string className;
    bool direct = false;
    bool noImports = false;
    OutputOptions output;
};

/// The questions about one class.
enum class ClassQuestion { satisfiable, subClasses, superClasses, equivalentClasses };

/// Adds a subcommand `name` to `app` that asks `question` of FILE and CLASS (with `--direct`
/// for sub- and superclasses); parsing fills `options`.
CLI::App& addClassQueryCommand(CLI::App& app, const char* name, const char* description,
                               ClassQuestion question, ClassQueryOptions& options);

/// Reads `options.file`, finds the class `options.className` (a full IRI, a prefixed name or a
/// unique local name) and prints the answer to `question`: a class list sorted by IRI, one per
/// line or as a JSON array; for `satisfiable`, "satisfiable" or "unsatisfiable" (or a JSON
/// object). Returns the exit code: kExitUsage for an unknown or ambiguous class name.
int runClassQuery(const ClassQueryOptions& options, ClassQuestion question);

/// Prints `classes` sorted by IRI (text order): one full IRI a line, or a JSON array.
void printClassList(std::vector<OWLIRI> classes, bool json);

} // namespace dozuv::tool
