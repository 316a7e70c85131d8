// The Python module `dozuv`: the reasoner's services with their answers as Python values, and
// names of resources, requests and classes as the `dozuv` program takes them.

#include "interop/InferredHierarchy.h"
#include "interop/InteropError.h"
#include "interop/MatchmakingJson.h"
#include "interop/ReasonerSession.h"
#include "interop/ResourceRanking.h"
#include "interop/TextLogger.h"
#include "model/reasoner/Version.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace py = pybind11;
using namespace dozuv;

namespace {

// Indents by two spaces and leaves non-ASCII characters as they are (the third argument turns
// escaping off). The replace handler puts U+FFFD in place of invalid UTF-8, where the default
// handler would throw, so a badly encoded text still gives an answer. The ordered type keeps keys
// in the order they were added.
std::string jsonText(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// A document read, with the manager it was read with (requests read for a reasoner share the
/// manager of its ontology).
struct PyOntology {
    // Declared before `loaded`, so it is destroyed after it: members go in reverse order, and what
    // was read is gone before this reference to its manager is dropped.
    std::shared_ptr<OWLOntologyManager> manager;
    LoadedOntology loaded;
};

using OntologyOrPath = std::variant<std::shared_ptr<PyOntology>, std::filesystem::path>;

// Takes the manager by value, so the caller can hand over a new one or share one already in use.
// When loading throws, nothing is built and the exception goes on to the caller.
std::shared_ptr<PyOntology> readFile(std::shared_ptr<OWLOntologyManager> manager,
                                     const std::filesystem::path& path, bool followImports) {
    // Must come before the move of `manager` on the next line; a moved-from shared_ptr is empty
    // and could not be dereferenced here.
    LoadedOntology loaded = loadOntologyFile(*manager, path.string(), followImports);
    // The struct is an aggregate without a constructor of its own, so it is built with braces
    // first and then moved into the shared object.
    return std::make_shared<PyOntology>(PyOntology{std::move(manager), std::move(loaded)});
}

// Holds its own strings, so an Item that Python keeps does not follow later loads into the
// reasoner.
struct PyItem {
    std::string iri;
    std::string description;
};

// Keeps the order of `items` and yields one value for each; an empty input gives an empty list.
std::vector<PyItem> itemsOf(const std::vector<ItemPtr>& items) {
    std::vector<PyItem> values;
    for (const ItemPtr& item : items)
        values.push_back(
            {std::string(item->iri().string()), item->semanticDescription().description()});
    return values;
}

// The report and the JSON are rendered when the value is made, not when Python asks for them, so
// they need neither the reasoner nor the library's own result afterwards.
struct PyAbduction {
    std::string hypotesis;
    double penalty = 0;
    std::string report;
    std::string json;
};

// The braces fill the fields by position, in their order of declaration. `report` and `json` are
// both strings, so reordering them in the struct would swap the two without a compile error.
PyAbduction valueOf(const Abduction& a) {
    return {a.hypotesis.description(), a.penalty, reportOf(a), jsonText(jsonOf(a))};
}

// Has the same shape as the abduction value: plain copies plus both renderings, independent of the
// reasoner once built.
struct PyContraction {
    std::string keep;
    std::string giveUp;
    double penalty = 0;
    std::string report;
    std::string json;
};

// Filled by position: `keep` and `giveUp` are both strings, so their order here has to match the
// struct.
PyContraction valueOf(const Contraction& c) {
    return {c.keep.description(), c.giveUp.description(), c.penalty, reportOf(c),
            jsonText(jsonOf(c))};
}

// Has no valueOf() of its own, because its JSON also needs the request's IRI, which the library's
// Composition is not asked for; PyReasoner::composition builds it.
struct PyComposition {
    std::string request;
    std::vector<std::string> covered;
    std::string uncovered;
    std::string report;
    std::string json;
};

// `contraction` is optional so that its absence reaches Python as None through the pybind11 STL
// conversions, instead of as a contraction with empty texts and penalty 0.
struct PyRankedResource {
    std::size_t rank = 0;
    std::string resource;
    bool compatible = false;
    PyAbduction abduction;
    std::optional<PyContraction> contraction;
};

struct PyRanking {
    std::string request;
    std::string description;
    std::vector<PyRankedResource> resources;
    std::string report;
    std::string json;
};

// `consistent` is not asked of the reasoner: classify() sets it from whether `unsatisfiable` is
// empty, so the two fields agree.
struct PyClassification {
    std::size_t classes = 0;
    bool consistent = true;
    std::vector<std::pair<std::string, std::string>> subClassOf;
    std::vector<std::vector<std::string>> equivalentClasses;
    std::vector<std::string> unsatisfiable;
    std::string functionalSyntax;
    std::string report;
    std::string json;
};

// Takes the vector by value so that it can be moved into the sort. Each IRI is copied into a
// string of its own, which makes the returned list independent of the reasoner.
std::vector<std::string> irisOf(std::vector<OWLIRI> classes) {
    std::vector<std::string> iris;
    for (OWLIRI cls : sortedByIri(std::move(classes)))
        iris.emplace_back(cls.string());
    return iris;
}

/// The reasoner with the manager that reads its requests.
class PyReasoner {
public:
    // The initialisers run in the order the members are declared: the import flag, which resolve()
    // reads, then the ontology, then the session built from it. A fresh manager is created even
    // when an Ontology is passed in; resolve() then drops it unused.
    PyReasoner(const OntologyOrPath& ontology, const std::optional<OntologyOrPath>& requests,
               bool followImports)
        : followImports_(followImports), ontology_(resolve(ontology, OWLOntologyManager::create())),
          session_(ontology_->loaded) {
        // Done in the body, once all members exist, because loading uses the session, the
        // ontology's manager and the import flag. If it throws, the constructor fails as a whole
        // and Python gets no Reasoner.
        if (requests) loadRequests(*requests);
    }

    // A path is read with the manager of the reasoner's own ontology, while an Ontology object
    // comes with the manager it was read with. The shared_ptr that resolve() returns lives to the
    // end of the full expression, so `loaded` stays valid during the call.
    std::vector<PyItem> loadRequests(const OntologyOrPath& requests) {
        return itemsOf(session_.loadRequests(resolve(requests, ontology_->manager)->loaded));
    }
    // Resolves its source just as loadRequests() does; only the session call differs, so the
    // individuals join the resources instead of the requests.
    std::vector<PyItem> loadResources(const OntologyOrPath& resources) {
        return itemsOf(session_.loadResources(resolve(resources, ontology_->manager)->loaded));
    }
    // Built anew from the reasoner at each access, so a list Python took earlier does not show
    // later loads.
    std::vector<PyItem> resources() { return itemsOf(reasoner().resourceIndividuals().values()); }
    std::vector<PyItem> requests() { return itemsOf(reasoner().requestIndividuals().values()); }

    // Like the three services after it, this turns both names into IRIs through pair() before
    // asking the reasoner; if a name fails to resolve, the exception leaves before any reasoning
    // starts.
    bool compatibility(const std::string& resource, const std::string& request) {
        auto [offer, asked] = pair(resource, request);
        return *reasoner().compatibility(offer, asked);
    }
    bool subsumption(const std::string& resource, const std::string& request) {
        auto [offer, asked] = pair(resource, request);
        return *reasoner().subsumption(offer, asked);
    }
    // The library's result is turned into a value of copies before the call returns, so nothing in
    // the answer points back into the reasoner.
    PyAbduction abduction(const std::string& resource, const std::string& request) {
        auto [offer, asked] = pair(resource, request);
        return valueOf(*reasoner().abduction(offer, asked));
    }
    PyContraction contraction(const std::string& resource, const std::string& request) {
        auto [offer, asked] = pair(resource, request);
        return valueOf(*reasoner().contraction(offer, asked));
    }
    PyComposition composition(const std::string& request) {
        // Held for the whole call, since the IRI is needed for the query and again for the answer.
        const ItemPtr asked = session_.request(request);
        const Composition c = *reasoner().composition(asked->iri());
        // Filled by position; the empty braces stand for `covered` and `json`, which are completed
        // below.
        PyComposition value{std::string(asked->iri().string()),
                            {},
                            c.uncoveredRequest.description(),
                            reportOf(c),
                            {}};
        // Keeps the order in which the cover lists its resources; they are not sorted as class
        // lists are.
        for (const ItemPtr& resource : c.coverResources)
            value.covered.emplace_back(resource->iri().string());
        // `request` goes in first because the ordered JSON prints keys as inserted; update() then
        // adds the keys of the composition behind it. An equal key from update() would overwrite
        // the value set here.
        nlohmann::ordered_json json;
        json["request"] = value.request;
        json.update(jsonOf(c));
        value.json = jsonText(json);
        return value;
    }
    PyRanking rank(const std::string& request) {
        const ItemPtr asked = session_.request(request);
        const std::vector<RankedResource> ranking = rankResources(reasoner(), *asked);
        // Report and JSON are made from the same `ranking` as the entries below, so the three
        // agree on order and content. The empty braces are `resources`, filled by the loop.
        PyRanking value{std::string(asked->iri().string()),
                        asked->semanticDescription().description(),
                        {},
                        rankingTableOf(ranking),
                        jsonText(jsonOf(*asked, ranking))};
        // Ranks count from 1 while the vector counts from 0: ranking[0] becomes rank 1 and
        // ranking[2] rank 3. With no resources the loop does not run and the Ranking has length 0.
        for (std::size_t i = 0; i < ranking.size(); ++i) {
            const RankedResource& r = ranking[i];
            // The contraction follows the optional in the library's entry, not the `compatible`
            // flag: when it is set it is converted, otherwise nullopt is passed on.
            value.resources.push_back(
                {i + 1, std::string(r.resource->iri().string()), r.compatible, valueOf(r.abduction),
                 r.contraction ? std::optional(valueOf(*r.contraction)) : std::nullopt});
        }
        return value;
    }

    bool isConsistent() { return reasoner().isConsistent(); }
    // The name is resolved by the session first, so an unresolvable class raises an error instead
    // of answering false.
    bool isSatisfiable(const std::string& cls) {
        return reasoner().isSatisfiable(session_.cls(cls));
    }
    PyClassification classify() {
        KBWrapper& kb = reasoner().kb();
        // Has to run before the hierarchy and the report are taken from `kb`, as both describe the
        // classified state. `kb` is a reference to the reasoner's own, so the work is done on it
        // and not on a copy.
        kb.classify();
        const InferredHierarchy hierarchy = inferredHierarchyOf(kb);
        // `file` is inserted first so that it heads the printed object; the keys of the hierarchy
        // follow it.
        nlohmann::ordered_json json;
        json["file"] = ontology_->loaded.name;
        json.update(jsonOf(hierarchy));
        // Filled by position, in the order of the struct's fields. The second value is the
        // consistency: with an empty `unsatisfiable` list it is true, with one class in it false.
        return {hierarchy.classes,
                hierarchy.unsatisfiable.empty(),
                hierarchy.subClassOf,
                hierarchy.equivalentClasses,
                hierarchy.unsatisfiable,
                functionalSyntaxOf(hierarchy),
                reportOf(kb),
                jsonText(json)};
    }
    // The reasoner's order is not kept: irisOf() sorts, so equal answers compare equal as Python
    // lists.
    std::vector<std::string> unsatisfiableClasses() {
        return irisOf(reasoner().unsatisfiableClasses());
    }
    // `direct` is handed to the reasoner unchanged; the Python binding defaults it to false.
    std::vector<std::string> subClasses(const std::string& cls, bool direct) {
        return irisOf(reasoner().subClasses(session_.cls(cls), direct));
    }
    std::vector<std::string> superClasses(const std::string& cls, bool direct) {
        return irisOf(reasoner().superClasses(session_.cls(cls), direct));
    }
    std::vector<std::string> equivalentClasses(const std::string& cls) {
        return irisOf(reasoner().equivalentClasses(session_.cls(cls)));
    }

private:
    // Short way to the session's reasoner. It returns a reference, so loads made through the
    // session and queries made here work on the same one.
    DozuvIdavovid& reasoner() { return session_.reasoner(); }

    // A braced list is evaluated from left to right, so the resource is looked up first: when both
    // names are bad, the error is about the resource. The pair holds IRI values, which lets the
    // item pointers go at the end of the statement.
    std::pair<OWLIRI, OWLIRI> pair(const std::string& resource, const std::string& request) {
        return {session_.resource(resource)->iri(), session_.request(request)->iri()};
    }

    // An Ontology already read is shared, not read again; then neither `manager` nor the import
    // flag has any effect, as its imports were settled when it was read. The variant has just two
    // alternatives, so what is not an Ontology is a path.
    std::shared_ptr<PyOntology> resolve(const OntologyOrPath& source,
                                        std::shared_ptr<OWLOntologyManager> manager) const {
        if (const auto* ontology = std::get_if<std::shared_ptr<PyOntology>>(&source))
            return *ontology;
        return readFile(std::move(manager), std::get<std::filesystem::path>(source),
                        followImports_);
    }

    // Declared first because initialising `ontology_` calls resolve(), which reads it. It also
    // stays in force for paths given to later loads of requests and resources.
    bool followImports_;
    // Shared with the Python Ontology object when one was passed in, so that object may be dropped
    // first. It is used after construction too: its manager reads later documents and its name
    // goes into the classification's JSON.
    std::shared_ptr<PyOntology> ontology_;
    // Declared last: it is built from `ontology_`, and so it is also destroyed before it.
    ReasonerSession session_;
};

/// Python exception types, created once with the module and kept for the process's life.
struct ErrorTypes {
    // Both pointers are null until the module is initialised, which sets them before it registers
    // the translator that uses them.
    PyObject* input = nullptr;
    PyObject* unknownName = nullptr;
};
// Global because the translator is a lambda without captures and has no other way to reach the
// types. Plain pointers have no destructor, so nothing touches Python objects when statics are
// destroyed after the interpreter has shut down.
ErrorTypes errorTypes;

// py::exception needs a C++ type as its parameter. These empty ones only tell the three apart;
// none is ever thrown, as the translator picks the Python type from the kind of InteropError.
struct ErrorTag {};
struct InputErrorTag {};
struct UnknownNameErrorTag {};

} // namespace

// The body runs when the module is first imported. Types are registered before the signatures that
// mention them, Ontology and the answers ahead of Reasoner, so that pybind11 can write their
// Python names into the docstrings.
PYBIND11_MODULE(dozuv, m) {
    m.doc() = "dozuv: a small OWL reasoner with semantic matchmaking.\n\n"
              "Build a Reasoner from an ontology document whose named individuals are the\n"
              "resources (offers), load the requests, then ask the matchmaking services and\n"
              "the class hierarchy. Resources, requests and classes are named as on the dozuv\n"
              "command line: a full IRI, a prefixed name (':', 'owl:', ...) or a unique local\n"
              "name.";
    m.attr("__version__") = std::string(versionString());

    // Created first because the other two take it as their base: `except dozuv.Error` catches
    // both, and so does `except RuntimeError`.
    py::object error = py::exception<ErrorTag>(m, "Error", PyExc_RuntimeError);
    error.doc() = "A failure of dozuv, with the message the dozuv program prints.";
    py::object input = py::exception<InputErrorTag>(m, "InputError", error.ptr());
    input.doc() = "A document that cannot be read or is malformed: \"FILE:LINE:COLUMN: ...\".";
    py::object unknown = py::exception<UnknownNameErrorTag>(m, "UnknownNameError", error.ptr());
    unknown.doc() = "A resource, request or class name that names nothing, or several things.";
    // release() gives up the handles without lowering the reference counts, so the global pointers
    // own a reference to each type. The base needs no entry here, since the translator does not
    // raise it directly.
    errorTypes = {input.release().ptr(), unknown.release().ptr()};
    // Only InteropError is caught. Anything else leaves the lambda again, and pybind11 passes it
    // to the translators registered before, so std::bad_alloc, for example, becomes MemoryError
    // and not a dozuv.Error.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const InteropError& e) {
            // Tests for one kind only: whatever is not `input` is raised as UnknownNameError, so a
            // kind added to InteropError would land there too unless this choice is extended.
            PyErr_SetString(e.kind() == InteropError::Kind::input ? errorTypes.input
                                                                  : errorTypes.unknownName,
                            e.what());
        }
    });

    // The shared_ptr holder must match the variant alternative in OntologyOrPath: it lets a
    // Reasoner share ownership of the very object Python holds.
    py::class_<PyOntology, std::shared_ptr<PyOntology>>(m, "Ontology",
                                                        "An ontology document that was read.")
        .def(py::init([](const std::filesystem::path& path, bool followImports) {
                 // Each Ontology made this way gets a manager of its own. To read requests with
                 // the reasoner's manager, the path has to be given to the Reasoner instead.
                 return readFile(OWLOntologyManager::create(), path, followImports);
             }),
             py::arg("path"), py::arg("follow_imports") = true,
             "Reads the document at `path`; its syntax is detected from the content. Raises "
             "InputError when it cannot be read.")
        .def_static(
            "from_text",
            [](const std::string& text, const std::string& name, bool followImports) {
                auto manager = OWLOntologyManager::create();
                LoadedOntology loaded = loadOntologyText(*manager, text, name, followImports);
                // Here the manager is copied, not moved, so the local reference simply ends with
                // the lambda.
                return std::make_shared<PyOntology>(PyOntology{manager, std::move(loaded)});
            },
            py::arg("text"), py::arg("name") = "<memory>", py::arg("follow_imports") = true,
            "Reads a document held in a string; `name` stands for the file in messages.")
        .def_property_readonly(
            "name", [](const PyOntology& o) { return o.loaded.name; },
            "The file or name the document was read under.")
        .def_property_readonly(
            "warnings", [](const PyOntology& o) { return o.loaded.warnings; },
            "What was read past, one message each.");

    // Like the answer types below, it has no constructor in Python and only read-only fields, so
    // instances come from a Reasoner alone.
    py::class_<PyItem>(m, "Item", "A resource or a request: its IRI and its description.")
        .def_readonly("iri", &PyItem::iri, "The full IRI.")
        .def_readonly("description", &PyItem::description,
                      "The normalised description as text, \"Thing\" when empty.")
        .def("__repr__", [](const PyItem& i) { return "<Item " + i.iri + ">"; });

    py::class_<PyAbduction>(m, "Abduction",
                            "What a resource would have to be assumed to have to satisfy a "
                            "request, and the penalty of that.")
        .def_readonly("hypotesis", &PyAbduction::hypotesis, "The hypothesis, as text.")
        .def_readonly("penalty", &PyAbduction::penalty)
        .def(
            "report", [](const PyAbduction& a) { return a.report; }, "The library's report.")
        .def(
            "to_json", [](const PyAbduction& a) { return a.json; },
            "{\"hypotesis\", \"penalty\"}, as the dozuv program prints it.")
        .def("__repr__", [](const PyAbduction& a) {
            // The number goes through Logger::format instead of std::to_string, which would print
            // six decimals whatever the value.
            return "<Abduction " + a.hypotesis + " penalty=" + Logger::format(a.penalty) + ">";
        });

    py::class_<PyContraction>(m, "Contraction",
                              "What a request must give up to become compatible with a "
                              "resource, what it keeps, and the penalty.")
        .def_readonly("keep", &PyContraction::keep, "What the request keeps, as text.")
        .def_readonly("give_up", &PyContraction::giveUp, "What it gives up, as text.")
        .def_readonly("penalty", &PyContraction::penalty)
        .def(
            "report", [](const PyContraction& c) { return c.report; }, "The library's report.")
        .def(
            "to_json", [](const PyContraction& c) { return c.json; },
            "{\"keep\", \"giveUp\", \"penalty\"}, as the dozuv program prints it.")
        .def("__repr__", [](const PyContraction& c) {
            return "<Contraction give_up=" + c.giveUp + " penalty=" + Logger::format(c.penalty) +
                   ">";
        });

    // `covered` is converted to a new Python list at each access, so changing that list leaves the
    // Composition as it was.
    py::class_<PyComposition>(m, "Composition",
                              "Compatible resources that together cover a request, and what "
                              "stays uncovered.")
        .def_readonly("request", &PyComposition::request, "The request's IRI.")
        .def_readonly("covered", &PyComposition::covered,
                      "The IRIs of the covering resources, in the order chosen.")
        .def_readonly("uncovered", &PyComposition::uncovered, "What stays uncovered, as text.")
        .def(
            "report", [](const PyComposition& c) { return c.report; }, "The library's report.")
        .def(
            "to_json", [](const PyComposition& c) { return c.json; },
            "{\"request\", \"covered\", \"uncovered\"}, as the dozuv program prints it.");

    // Reading `contraction` gives None when the optional is empty, so Python code should test for
    // that before using its fields.
    py::class_<PyRankedResource>(m, "RankedResource", "One resource's place in a ranking.")
        .def_readonly("rank", &PyRankedResource::rank, "1 for the best.")
        .def_readonly("resource", &PyRankedResource::resource, "The resource's IRI.")
        .def_readonly("compatible", &PyRankedResource::compatible)
        .def_readonly("abduction", &PyRankedResource::abduction,
                      "For a compatible resource, the abduction for the request; otherwise "
                      "the abduction for what the request keeps.")
        .def_readonly("contraction", &PyRankedResource::contraction,
                      "For an incompatible resource, the contraction of the request; else None.")
        .def("__repr__", [](const PyRankedResource& r) {
            return "<RankedResource " + std::to_string(r.rank) + ". " + r.resource + ">";
        });

    py::class_<PyRanking>(m, "Ranking",
                          "Every resource ranked for a request, as `dozuv rank` ranks them: "
                          "compatible ones first, by abduction penalty; then incompatible "
                          "ones, by contraction penalty and then the abduction penalty of "
                          "what the request keeps; ties by IRI.")
        .def_readonly("request", &PyRanking::request, "The request's IRI.")
        .def_readonly("description", &PyRanking::description, "The request's description.")
        .def_readonly("resources", &PyRanking::resources, "The ranked resources, best first.")
        .def("__len__", [](const PyRanking& r) { return r.resources.size(); })
        .def(
            "__iter__",
            [](const PyRanking& r) {
                // The iterator points into the Ranking's own vector. The keep_alive below ties the
                // Ranking (argument 1) to the returned iterator (0); without it, looping directly
                // over the result of rank() would read freed memory once the temporary Ranking is
                // gone. The vector is not changed after construction, so the iterators stay valid.
                return py::make_iterator(r.resources.begin(), r.resources.end());
            },
            py::keep_alive<0, 1>())
        .def(
            "report", [](const PyRanking& r) { return r.report; },
            "The table that `dozuv rank` prints.")
        .def(
            "to_json", [](const PyRanking& r) { return r.json; },
            "{\"request\", \"description\", \"ranking\"}, as `dozuv rank --json` prints it.");

    // The texts are functions and the data are attributes, as in the other answers; all were
    // computed by classify(), so calling them does no further reasoning.
    py::class_<PyClassification>(m, "Classification",
                                 "The class hierarchy of a classified ontology, every class a "
                                 "full IRI and every list sorted.")
        .def_readonly("classes", &PyClassification::classes,
                      "The number of named classes, owl:Thing and owl:Nothing not counted.")
        .def_readonly("consistent", &PyClassification::consistent,
                      "False when some class is unsatisfiable.")
        .def_readonly("sub_class_of", &PyClassification::subClassOf,
                      "(C, P) for every satisfiable class C and each direct superclass node, "
                      "P the smallest IRI of that node.")
        .def_readonly("equivalent_classes", &PyClassification::equivalentClasses,
                      "The classes of every node of two or more.")
        .def_readonly("unsatisfiable", &PyClassification::unsatisfiable,
                      "The classes equivalent to owl:Nothing.")
        .def(
            "functional_syntax", [](const PyClassification& c) { return c.functionalSyntax; },
            "The hierarchy as `dozuv classify` prints it: an OWL Functional Syntax document.")
        .def(
            "report", [](const PyClassification& c) { return c.report; },
            "The library's taxonomy report.")
        .def(
            "to_json", [](const PyClassification& c) { return c.json; },
            "As `dozuv classify --json` prints it.");

    // No method here releases the interpreter lock, so a long classification or ranking holds up
    // the other Python threads until it returns.
    py::class_<PyReasoner>(m, "Reasoner",
                           "The reasoner of one ontology: its classes, its named individuals "
                           "as resources, and the requests loaded into it. Used by one thread "
                           "at a time.")
        .def(py::init<const OntologyOrPath&, const std::optional<OntologyOrPath>&, bool>(),
             py::arg("ontology"), py::arg("requests") = py::none(),
             py::arg("follow_imports") = true,
             "Builds the reasoner from an Ontology or the path of a document, and loads the "
             "individuals of `requests` (an Ontology or a path), when given, as requests.")
        .def("load_requests", &PyReasoner::loadRequests, py::arg("ontology"),
             "Loads the named individuals of an Ontology or a document as requests; returns "
             "them.")
        .def("load_resources", &PyReasoner::loadResources, py::arg("ontology"),
             "Loads the named individuals of an Ontology or a document as further resources; "
             "returns them.")
        .def_property_readonly("resources", &PyReasoner::resources, "The resources, in load order.")
        .def_property_readonly("requests", &PyReasoner::requests, "The requests, in load order.")
        .def("compatibility", &PyReasoner::compatibility, py::arg("resource"), py::arg("request"),
             "Whether the resource and the request can hold together.")
        .def("subsumption", &PyReasoner::subsumption, py::arg("resource"), py::arg("request"),
             "Whether the resource offers everything the request asks for.")
        .def("abduction", &PyReasoner::abduction, py::arg("resource"), py::arg("request"),
             "What the resource would have to be assumed to have to satisfy the request.")
        .def("contraction", &PyReasoner::contraction, py::arg("resource"), py::arg("request"),
             "What the request must give up to become compatible with the resource.")
        .def("composition", &PyReasoner::composition, py::arg("request"),
             "Which compatible resources together cover the request.")
        .def("rank", &PyReasoner::rank, py::arg("request"),
             "Every resource ranked for the request, best first.")
        .def("is_consistent", &PyReasoner::isConsistent,
             "True unless some class is equivalent to owl:Nothing.")
        .def("is_satisfiable", &PyReasoner::isSatisfiable, py::arg("cls"),
             "False when the class is equivalent to owl:Nothing.")
        .def("classify", &PyReasoner::classify, "Classifies the classes; returns the hierarchy.")
        .def("unsatisfiable_classes", &PyReasoner::unsatisfiableClasses,
             "The classes equivalent to owl:Nothing, sorted.")
        .def("sub_classes", &PyReasoner::subClasses, py::arg("cls"), py::arg("direct") = false,
             "The (direct) subclasses of the class, sorted.")
        .def("super_classes", &PyReasoner::superClasses, py::arg("cls"), py::arg("direct") = false,
             "The (direct) superclasses of the class, sorted.")
        .def("equivalent_classes", &PyReasoner::equivalentClasses, py::arg("cls"),
             "The classes equivalent to the class, itself included, sorted.");
}
