/*
 * Implements the subcommands that ask one question about one class: its subclasses, superclasses,
 * equivalent classes or satisfiability. addClassQueryCommand declares the arguments and fills a
 * ClassQueryOptions, which runClassQuery then uses to load the ontology, resolve the class name
 * and query the reasoner. Lists of classes leave through printClassList, so they are sorted alike
 * in text and JSON.
 */
#include "ClassQuery.h"

#include "ExitCode.h"
#include "OntologyLoading.h"
#include "interop/EntityNameResolver.h"
#include "model/description/TextOrder.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

namespace dozuv::tool {
namespace {

/// The classes a CLASS argument may name: those of the ontology, owl:Thing and owl:Nothing.
std::vector<OWLIRI> classesOf(const OWLOntology& ontology) {
    std::vector<OWLIRI> classes{OWLRDFVocabulary::OWLThing.IRI(),
                                OWLRDFVocabulary::OWLNothing.IRI()};
    // Thing and Nothing are already in the list, so they are skipped here to keep each name from
    // being entered twice.
    for (const OWLClass& cls : ontology.classesInSignature())
        if (!cls.isOWLThing() && !cls.isOWLNothing()) classes.push_back(cls.IRI());
    return classes;
}

} // namespace

void printClassList(std::vector<OWLIRI> classes, bool json) {
    // Sorting makes the output independent of the order in which the reasoner returns the classes.
    std::sort(classes.begin(), classes.end(),
              [](OWLIRI a, OWLIRI b) { return textLess(a.string(), b.string()); });
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (OWLIRI cls : classes)
            list.push_back(std::string(cls.string()));
        printJson(list);
        return;
    }
    for (OWLIRI cls : classes)
        std::cout << cls.string() << '\n';
}

// The parser stores references to the fields of `options` and writes to them while parsing, so
// `options` must outlive `app`'s parsing. --direct exists only for the subclass and superclass
// questions; elsewhere it is rejected as unknown.
CLI::App& addClassQueryCommand(CLI::App& app, const char* name, const char* description,
                               ClassQuestion question, ClassQueryOptions& options) {
    CLI::App& command = *app.add_subcommand(name, description);
    command.add_option("FILE", options.file, "Ontology document")->required();
    command
        .add_option("CLASS", options.className,
                    "A full IRI (angle brackets optional), a prefixed name (:, owl:, rdf:, "
                    "rdfs:, xsd:) or a local name that only one class has")
        ->required();
    if (question == ClassQuestion::subClasses || question == ClassQuestion::superClasses)
        command.add_flag("--direct", options.direct, "Only the direct ones");
    addOutputOptions(command, options.output,
                     question == ClassQuestion::satisfiable
                         ? "Print the answer as a JSON object {file, class, satisfiable}"
                         : "Print the classes as a JSON array");
    addNoImportsFlag(command, options.noImports);
    return command;
}

int runClassQuery(const ClassQueryOptions& options, ClassQuestion question) {
    PhaseTimer timer(options.output.timing);
    std::optional<LoadedReasoner> loaded = loadReasoner(options.file, !options.noImports, timer);
    // Loading comes first because the name can only be resolved against the classes of the
    // ontology.
    if (!loaded) return kExitInput;
    const EntityNameResolver resolver(classesOf(*loaded->ontology), "class", options.file,
                                      loaded->ontology->ontologyIRI());
    const EntityNameResolver::Resolution cls = resolver.resolve(options.className);
    // A name that cannot be resolved is a usage error, in contrast to the input error above.
    if (!cls.iri) return reportUsageError(cls.error);

    DozuvIdavovid& reasoner = *loaded->reasoner;
    // Satisfiability is answered and returned before classify, so this question does not pay for
    // the whole hierarchy.
    if (question == ClassQuestion::satisfiable) {
        const bool satisfiable =
            timer.measure("Satisfiability", [&] { return reasoner.isSatisfiable(*cls.iri); });
        if (options.output.json) {
            nlohmann::ordered_json json;
            json["file"] = options.file;
            json["class"] = std::string(cls.iri->string());
            json["satisfiable"] = satisfiable;
            printJson(json);
        } else {
            std::cout << (satisfiable ? "satisfiable" : "unsatisfiable") << '\n';
        }
        return kExitSuccess;
    }
    classify(reasoner, timer);
    std::vector<OWLIRI> answer = timer.measure("Hierarchy query", [&] {
        switch (question) {
        case ClassQuestion::subClasses:
            return reasoner.subClasses(*cls.iri, options.direct);
        case ClassQuestion::superClasses:
            return reasoner.superClasses(*cls.iri, options.direct);
        // Only the equivalence question gets here, since satisfiability has already returned.
        default:
            return reasoner.equivalentClasses(*cls.iri);
        }
    });
    printClassList(std::move(answer), options.output.json);
    return kExitSuccess;
}

} // namespace dozuv::tool
