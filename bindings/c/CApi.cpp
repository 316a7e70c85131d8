// The C interface: each function turns its handles into the library's objects, and every
// failure, C++ exceptions included, into a status and an error object.

#include "Handles.h"

#include "interop/InferredHierarchy.h"
#include "interop/InteropError.h"
#include "interop/MatchmakingJson.h"
#include "interop/TextLogger.h"
#include "model/reasoner/Version.h"

#include <new>

using namespace dozuv;

namespace {

// A null `error` means the caller wants only the status. The allocation does not throw, so when
// memory is short `*error` becomes null and the status still gets through.
dozuv_status fail(dozuv_error** error, dozuv_status status, std::string message) {
    if (error) *error = new (std::nothrow) dozuv_error{status, std::move(message)};
    return status;
}

/// Runs `body`, which returns a status; exceptions become statuses with their messages.
template <class Body> dozuv_status guarded(dozuv_error** error, Body body) noexcept {
    // Nothing may leave this function as an exception, since its callers are C functions. The
    // handlers go from specific to general: bad_alloc is itself a std::exception and would lose
    // its own message if it came later. On success `*error` is not written, so a caller should go
    // by the status and not by the pointer.
    try {
        return body();
    } catch (const InteropError& e) {
        // The cast carries the number over unchanged, so the values of InteropError::Kind and
        // dozuv_status must stay in step.
        return fail(error, static_cast<dozuv_status>(e.kind()), e.what());
    } catch (const std::bad_alloc&) {
        return fail(error, DOZUV_ERROR_INTERNAL, "out of memory");
    } catch (const std::exception& e) {
        return fail(error, DOZUV_ERROR_INTERNAL, e.what());
    } catch (...) {
        return fail(error, DOZUV_ERROR_INTERNAL, "unexpected failure");
    }
}

/// Throws a usage error naming the function and the argument when `pointer` is null.
void require(const void* pointer, const char* function, const char* argument) {
    // Reports by throwing, so it must be called inside a body run by guarded. Each entry point
    // does so before it first uses the argument.
    if (!pointer) {
        throw InteropError(InteropError::Kind::usage,
                           std::string(function) + ": " + argument + " is NULL");
    }
}

// Copies each IRI into a string of its own, so that the C getters can hand out null-terminated
// text that belongs to the handle.
std::vector<std::string> irisOf(const DozuvIdavovid::ItemMap& items) {
    std::vector<std::string> iris;
    items.forEach([&](IriId, const ItemPtr& item) { iris.emplace_back(item->iri().string()); });
    return iris;
}

// Replaces both lists, which the count and index getters read. It has to run after each change to
// the reasoner's individuals, or those getters would show the old state. Pointers handed out
// earlier by dozuv_reasoner_resource and dozuv_reasoner_request are invalid afterwards.
void refreshIris(dozuv_reasoner& reasoner) {
    reasoner.resources = irisOf(reasoner.session.reasoner().resourceIndividuals());
    reasoner.requests = irisOf(reasoner.session.reasoner().requestIndividuals());
}

// Indents by two spaces and leaves non-ASCII characters unescaped. The replace handler puts U+FFFD
// in place of invalid UTF-8, where the default handler would throw and fail the whole call.
std::string jsonText(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The last step of every function that makes a result: ownership passes to the caller, who ends it
// with dozuv_result_free. Until then the unique_ptr holds the object, so an exception on the way
// frees it and leaves `*result` untouched.
dozuv_status deliver(std::unique_ptr<dozuv_result> made, dozuv_result** result) {
    *result = made.release();
    return DOZUV_OK;
}

// A null result reads as DOZUV_RESULT_CLASSES, so the kind alone does not tell whether there is a
// result.
dozuv_result_kind kindOf(const dozuv_result* result) {
    return result ? result->kind : DOZUV_RESULT_CLASSES;
}

// Returns null when the result is of another kind, which keeps "does not apply" apart from an
// empty text. `text` is a reference to a member of the result, so callers must test the result for
// null before they form it.
const char* textOf(const dozuv_result* result, dozuv_result_kind kind, const std::string& text) {
    return kindOf(result) == kind ? text.c_str() : nullptr;
}

// One pass over the sorted classes fills the IRI list, the report and the JSON array, so all three
// have the same order. With no classes the report is empty and the JSON is an empty array.
std::unique_ptr<dozuv_result> classesResult(std::vector<OWLIRI> classes) {
    auto made = std::make_unique<dozuv_result>();
    made->kind = DOZUV_RESULT_CLASSES;
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (OWLIRI cls : sortedByIri(std::move(classes))) {
        made->iris.emplace_back(cls.string());
        made->report += made->iris.back() + '\n';
        json.push_back(made->iris.back());
    }
    made->json = jsonText(json);
    return made;
}

enum class Hierarchy { sub, super, equivalent };

// Shared by the three hierarchy functions. `function` is the name of the public function, passed
// along so that the message about a null argument names what the caller called.
dozuv_status classQuery(const char* function, dozuv_reasoner* reasoner, const char* cls,
                        Hierarchy hierarchy, bool direct, dozuv_result** result,
                        dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, function, "reasoner");
        require(cls, function, "cls");
        require(result, function, "result");
        // Resolving the name comes before the query; if it throws, guarded reports it and no
        // result is made.
        const OWLIRI iri = reasoner->session.cls(cls);
        DozuvIdavovid& r = reasoner->session.reasoner();
        switch (hierarchy) {
        case Hierarchy::sub:
            return deliver(classesResult(r.subClasses(iri, direct)), result);
        case Hierarchy::super:
            return deliver(classesResult(r.superClasses(iri, direct)), result);
        // Stands for Hierarchy::equivalent, where `direct` plays no part.
        default:
            return deliver(classesResult(r.equivalentClasses(iri)), result);
        }
    });
}

} // namespace

extern "C" {

const char* dozuv_version(void) {
    // Built once, on the first call, and kept until the process ends, so the caller may keep the
    // pointer and must not free it.
    static const std::string version(versionString());
    return version.c_str();
}

// A null error counts as DOZUV_OK, and the message getter gives an empty string for it, so both
// can be called without a test.
dozuv_status dozuv_error_status(const dozuv_error* error) {
    return error ? error->status : DOZUV_OK;
}

const char* dozuv_error_message(const dozuv_error* error) {
    return error ? error->message.c_str() : "";
}

// Also ends the text returned by dozuv_error_message. Null is accepted, because deleting a null
// pointer does nothing; the same holds for the other free functions.
void dozuv_error_free(dozuv_error* error) {
    delete error;
}

// The handle is stored only once the manager exists; on failure `*manager` keeps its old value.
dozuv_status dozuv_manager_new(dozuv_manager** manager, dozuv_error** error) {
    return guarded(error, [&] {
        require(manager, "dozuv_manager_new", "manager");
        *manager = new dozuv_manager{OWLOntologyManager::create()};
        return DOZUV_OK;
    });
}

void dozuv_manager_free(dozuv_manager* manager) {
    delete manager;
}

dozuv_status dozuv_ontology_load_file(dozuv_manager* manager, const char* path, int follow_imports,
                                      dozuv_ontology** ontology, dozuv_error** error) {
    // If loading throws, the storage of the new handle is released by the language and `*ontology`
    // is not assigned. Any nonzero `follow_imports` counts as true.
    return guarded(error, [&] {
        require(manager, "dozuv_ontology_load_file", "manager");
        require(path, "dozuv_ontology_load_file", "path");
        require(ontology, "dozuv_ontology_load_file", "ontology");
        *ontology =
            new dozuv_ontology{loadOntologyFile(*manager->manager, path, follow_imports != 0)};
        return DOZUV_OK;
    });
}

dozuv_status dozuv_ontology_load_memory(dozuv_manager* manager, const char* data, size_t size,
                                        const char* name, int follow_imports,
                                        dozuv_ontology** ontology, dozuv_error** error) {
    return guarded(error, [&] {
        require(manager, "dozuv_ontology_load_memory", "manager");
        // With size 0 a null `data` is accepted and the text is empty. Otherwise exactly `size`
        // bytes are taken, so the buffer needs no terminating zero. A null `name` is replaced by
        // "<memory>".
        if (size > 0) require(data, "dozuv_ontology_load_memory", "data");
        require(ontology, "dozuv_ontology_load_memory", "ontology");
        const std::string_view text = size > 0 ? std::string_view(data, size) : "";
        *ontology = new dozuv_ontology{loadOntologyText(
            *manager->manager, text, name ? name : "<memory>", follow_imports != 0)};
        return DOZUV_OK;
    });
}

void dozuv_ontology_free(dozuv_ontology* ontology) {
    delete ontology;
}

const char* dozuv_ontology_name(const dozuv_ontology* ontology) {
    // The text belongs to the ontology handle, so it must not be used after dozuv_ontology_free.
    return ontology ? ontology->loaded.name.c_str() : nullptr;
}

size_t dozuv_ontology_warning_count(const dozuv_ontology* ontology) {
    return ontology ? ontology->loaded.warnings.size() : 0;
}

const char* dozuv_ontology_warning(const dozuv_ontology* ontology, size_t index) {
    // An index past the end gives null, so a caller can also loop until null instead of asking for
    // the count.
    if (!ontology || index >= ontology->loaded.warnings.size()) return nullptr;
    return ontology->loaded.warnings[index].c_str();
}

dozuv_status dozuv_reasoner_new(const dozuv_ontology* ontology, dozuv_reasoner** reasoner,
                                dozuv_error** error) {
    return guarded(error, [&] {
        require(ontology, "dozuv_reasoner_new", "ontology");
        require(reasoner, "dozuv_reasoner_new", "reasoner");
        // Held by a unique_ptr until the lists are filled: if refreshIris throws, the
        // half-prepared reasoner is destroyed and the caller's pointer is not set.
        auto made = std::make_unique<dozuv_reasoner>(ontology->loaded);
        refreshIris(*made);
        *reasoner = made.release();
        return DOZUV_OK;
    });
}

void dozuv_reasoner_free(dozuv_reasoner* reasoner) {
    delete reasoner;
}

dozuv_status dozuv_reasoner_load_requests(dozuv_reasoner* reasoner, const dozuv_ontology* ontology,
                                          size_t* loaded, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_reasoner_load_requests", "reasoner");
        require(ontology, "dozuv_reasoner_load_requests", "ontology");
        // The number of items this call returned, not the total, which
        // dozuv_reasoner_request_count gives. `loaded` is optional and may be null.
        const std::size_t count = reasoner->session.loadRequests(ontology->loaded).size();
        refreshIris(*reasoner);
        if (loaded) *loaded = count;
        return DOZUV_OK;
    });
}

dozuv_status dozuv_reasoner_load_resources(dozuv_reasoner* reasoner, const dozuv_ontology* ontology,
                                           size_t* loaded, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_reasoner_load_resources", "reasoner");
        require(ontology, "dozuv_reasoner_load_resources", "ontology");
        // Same steps as for requests, but the items join the resources. Here too the refresh makes
        // earlier IRI pointers invalid, those of requests included.
        const std::size_t count = reasoner->session.loadResources(ontology->loaded).size();
        refreshIris(*reasoner);
        if (loaded) *loaded = count;
        return DOZUV_OK;
    });
}

size_t dozuv_reasoner_resource_count(const dozuv_reasoner* reasoner) {
    return reasoner ? reasoner->resources.size() : 0;
}

// The pointer lasts until the next load into this reasoner or until the reasoner is freed,
// whichever comes first.
const char* dozuv_reasoner_resource(const dozuv_reasoner* reasoner, size_t index) {
    if (!reasoner || index >= reasoner->resources.size()) return nullptr;
    return reasoner->resources[index].c_str();
}

size_t dozuv_reasoner_request_count(const dozuv_reasoner* reasoner) {
    return reasoner ? reasoner->requests.size() : 0;
}

const char* dozuv_reasoner_request(const dozuv_reasoner* reasoner, size_t index) {
    if (!reasoner || index >= reasoner->requests.size()) return nullptr;
    return reasoner->requests[index].c_str();
}

dozuv_status dozuv_compatibility(dozuv_reasoner* reasoner, const char* resource,
                                 const char* request, int* compatible, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_compatibility", "reasoner");
        require(resource, "dozuv_compatibility", "resource");
        require(request, "dozuv_compatibility", "request");
        require(compatible, "dozuv_compatibility", "compatible");
        // The caller's names are first resolved to items by the session, and the reasoner is then
        // asked with the IRIs of those items, not with the caller's text. The order is resource
        // first, request second.
        const ItemPtr offer = reasoner->session.resource(resource);
        const ItemPtr asked = reasoner->session.request(request);
        *compatible = *reasoner->session.reasoner().compatibility(offer->iri(), asked->iri());
        return DOZUV_OK;
    });
}

dozuv_status dozuv_subsumption(dozuv_reasoner* reasoner, const char* resource, const char* request,
                               int* subsumed, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_subsumption", "reasoner");
        require(resource, "dozuv_subsumption", "resource");
        require(request, "dozuv_subsumption", "request");
        require(subsumed, "dozuv_subsumption", "subsumed");
        // The lookup matches that of dozuv_compatibility; only the question put to the reasoner
        // differs.
        const ItemPtr offer = reasoner->session.resource(resource);
        const ItemPtr asked = reasoner->session.request(request);
        *subsumed = *reasoner->session.reasoner().subsumption(offer->iri(), asked->iri());
        return DOZUV_OK;
    });
}

dozuv_status dozuv_abduction(dozuv_reasoner* reasoner, const char* resource, const char* request,
                             dozuv_result** result, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_abduction", "reasoner");
        require(resource, "dozuv_abduction", "resource");
        require(request, "dozuv_abduction", "request");
        require(result, "dozuv_abduction", "result");
        const ItemPtr offer = reasoner->session.resource(resource);
        const ItemPtr asked = reasoner->session.request(request);
        // The answer is dereferenced at once, which relies on both IRIs belonging to items the
        // session has just returned.
        const Abduction abduction =
            *reasoner->session.reasoner().abduction(offer->iri(), asked->iri());
        auto made = std::make_unique<dozuv_result>();
        // The kind decides which text getters answer: with this one dozuv_result_hypotesis gives a
        // string, while the keep, give-up and uncovered getters give null.
        made->kind = DOZUV_RESULT_ABDUCTION;
        made->penalty = abduction.penalty;
        made->hypotesis = abduction.hypotesis.description();
        made->report = reportOf(abduction);
        made->json = jsonText(jsonOf(abduction));
        return deliver(std::move(made), result);
    });
}

dozuv_status dozuv_contraction(dozuv_reasoner* reasoner, const char* resource, const char* request,
                               dozuv_result** result, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_contraction", "reasoner");
        require(resource, "dozuv_contraction", "resource");
        require(request, "dozuv_contraction", "request");
        require(result, "dozuv_contraction", "result");
        const ItemPtr offer = reasoner->session.resource(resource);
        const ItemPtr asked = reasoner->session.request(request);
        const Contraction contraction =
            *reasoner->session.reasoner().contraction(offer->iri(), asked->iri());
        auto made = std::make_unique<dozuv_result>();
        made->kind = DOZUV_RESULT_CONTRACTION;
        // The same field that abduction fills, so dozuv_result_penalty serves both kinds and its
        // meaning depends on the kind.
        made->penalty = contraction.penalty;
        made->keep = contraction.keep.description();
        made->giveUp = contraction.giveUp.description();
        made->report = reportOf(contraction);
        made->json = jsonText(jsonOf(contraction));
        return deliver(std::move(made), result);
    });
}

dozuv_status dozuv_composition(dozuv_reasoner* reasoner, const char* request, dozuv_result** result,
                               dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_composition", "reasoner");
        require(request, "dozuv_composition", "request");
        require(result, "dozuv_composition", "result");
        const ItemPtr asked = reasoner->session.request(request);
        const Composition composition = *reasoner->session.reasoner().composition(asked->iri());
        auto made = std::make_unique<dozuv_result>();
        made->kind = DOZUV_RESULT_COMPOSITION;
        // The resources of the cover go into the general IRI list, in the order of the
        // composition, so they are read with dozuv_result_count and dozuv_result_iri.
        for (const ItemPtr& resource : composition.coverResources)
            made->iris.emplace_back(resource->iri().string());
        made->uncovered = composition.uncoveredRequest.description();
        made->report = reportOf(composition);
        nlohmann::ordered_json json;
        // Set before the update so that the request comes first: ordered_json keeps keys in the
        // order of insertion.
        json["request"] = std::string(asked->iri().string());
        json.update(jsonOf(composition));
        made->json = jsonText(json);
        return deliver(std::move(made), result);
    });
}

dozuv_status dozuv_rank(dozuv_reasoner* reasoner, const char* request, dozuv_result** result,
                        dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_rank", "reasoner");
        require(request, "dozuv_rank", "request");
        require(result, "dozuv_rank", "result");
        const ItemPtr asked = reasoner->session.request(request);
        const std::vector<RankedResource> ranking =
            rankResources(reasoner->session.reasoner(), *asked);
        auto made = std::make_unique<dozuv_result>();
        made->kind = DOZUV_RESULT_RANKING;
        // Filled completely before the entries point into them, so no text moves afterwards.
        for (const RankedResource& r : ranking) {
            made->iris.emplace_back(r.resource->iri().string());
            made->hypotheses.push_back(r.abduction.hypotesis.description());
            // An empty string takes the place of a contraction that was not made, so the three
            // lists stay parallel and index i means the same resource in each.
            made->givenUp.push_back(r.contraction ? r.contraction->giveUp.description() : "");
        }
        // The entries borrow their text from the three lists. A short string may keep its
        // characters inside the string object, so growing a list after this point would leave
        // entries pointing at freed memory.
        for (std::size_t i = 0; i < ranking.size(); ++i) {
            const RankedResource& r = ranking[i];
            // Filled by position, so the order must match the fields of dozuv_ranked_resource.
            // Without a contraction the flag is 0, the given-up text is null rather than the empty
            // placeholder, and the penalty is 0.0.
            made->ranked.push_back({made->iris[i].c_str(), r.compatible ? 1 : 0,
                                    made->hypotheses[i].c_str(), r.abduction.penalty,
                                    r.contraction ? 1 : 0,
                                    r.contraction ? made->givenUp[i].c_str() : nullptr,
                                    r.contraction ? r.contraction->penalty : 0.0});
        }
        made->report = rankingTableOf(ranking);
        made->json = jsonText(jsonOf(*asked, ranking));
        return deliver(std::move(made), result);
    });
}

dozuv_status dozuv_is_consistent(dozuv_reasoner* reasoner, int* consistent, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_is_consistent", "reasoner");
        require(consistent, "dozuv_is_consistent", "consistent");
        *consistent = reasoner->session.reasoner().isConsistent() ? 1 : 0;
        return DOZUV_OK;
    });
}

dozuv_status dozuv_is_satisfiable(dozuv_reasoner* reasoner, const char* cls, int* satisfiable,
                                  dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_is_satisfiable", "reasoner");
        require(cls, "dozuv_is_satisfiable", "cls");
        require(satisfiable, "dozuv_is_satisfiable", "satisfiable");
        // The class is resolved before the output is written, so an exception from the lookup
        // leaves `*satisfiable` unchanged.
        const OWLIRI iri = reasoner->session.cls(cls);
        *satisfiable = reasoner->session.reasoner().isSatisfiable(iri) ? 1 : 0;
        return DOZUV_OK;
    });
}

dozuv_status dozuv_classify(dozuv_reasoner* reasoner, dozuv_result** result, dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_classify", "reasoner");
        require(result, "dozuv_classify", "result");
        KBWrapper& kb = reasoner->session.reasoner().kb();
        // Runs before the report and the hierarchy are taken, as both are read from this same
        // knowledge base.
        kb.classify();
        auto made = std::make_unique<dozuv_result>();
        made->kind = DOZUV_RESULT_CLASSIFICATION;
        made->report = reportOf(kb);
        nlohmann::ordered_json json;
        // The ontology's name goes in first so that it heads the JSON object. The IRI list is not
        // filled for this kind, so the classes are found only in the report and the JSON.
        json["file"] = reasoner->session.ontology().name;
        json.update(jsonOf(inferredHierarchyOf(kb)));
        made->json = jsonText(json);
        return deliver(std::move(made), result);
    });
}

dozuv_status dozuv_unsatisfiable_classes(dozuv_reasoner* reasoner, dozuv_result** result,
                                         dozuv_error** error) {
    return guarded(error, [&] {
        require(reasoner, "dozuv_unsatisfiable_classes", "reasoner");
        require(result, "dozuv_unsatisfiable_classes", "result");
        // Gives a result of the same kind as the hierarchy queries, so the caller reads it with
        // the same getters.
        return deliver(classesResult(reasoner->session.reasoner().unsatisfiableClasses()), result);
    });
}

dozuv_status dozuv_sub_classes(dozuv_reasoner* reasoner, const char* cls, int direct,
                               dozuv_result** result, dozuv_error** error) {
    // Any nonzero `direct` counts as true, following the C convention for flags.
    return classQuery("dozuv_sub_classes", reasoner, cls, Hierarchy::sub, direct != 0, result,
                      error);
}

dozuv_status dozuv_super_classes(dozuv_reasoner* reasoner, const char* cls, int direct,
                                 dozuv_result** result, dozuv_error** error) {
    return classQuery("dozuv_super_classes", reasoner, cls, Hierarchy::super, direct != 0, result,
                      error);
}

dozuv_status dozuv_equivalent_classes(dozuv_reasoner* reasoner, const char* cls,
                                      dozuv_result** result, dozuv_error** error) {
    // The `false` only fills the parameter, since the equivalent case does not read it.
    return classQuery("dozuv_equivalent_classes", reasoner, cls, Hierarchy::equivalent, false,
                      result, error);
}

dozuv_result_kind dozuv_result_get_kind(const dozuv_result* result) {
    return kindOf(result);
}

double dozuv_result_penalty(const dozuv_result* result) {
    // Set by abduction and contraction only. A ranking carries its penalties in the single
    // entries, to be read through dozuv_result_ranked.
    return result ? result->penalty : 0;
}

const char* dozuv_result_hypotesis(const dozuv_result* result) {
    // The null test has to come first, because the member is bound to a reference before textOf
    // looks at the kind.
    return result ? textOf(result, DOZUV_RESULT_ABDUCTION, result->hypotesis) : nullptr;
}

const char* dozuv_result_keep(const dozuv_result* result) {
    return result ? textOf(result, DOZUV_RESULT_CONTRACTION, result->keep) : nullptr;
}

const char* dozuv_result_give_up(const dozuv_result* result) {
    return result ? textOf(result, DOZUV_RESULT_CONTRACTION, result->giveUp) : nullptr;
}

const char* dozuv_result_uncovered(const dozuv_result* result) {
    return result ? textOf(result, DOZUV_RESULT_COMPOSITION, result->uncovered) : nullptr;
}

size_t dozuv_result_count(const dozuv_result* result) {
    // For a ranking this also bounds dozuv_result_ranked, because one IRI and one entry are stored
    // per resource.
    return result ? result->iris.size() : 0;
}

const char* dozuv_result_iri(const dozuv_result* result, size_t index) {
    if (!result || index >= result->iris.size()) return nullptr;
    return result->iris[index].c_str();
}

const dozuv_ranked_resource* dozuv_result_ranked(const dozuv_result* result, size_t index) {
    // Only dozuv_rank fills this list, so for other kinds each index is out of range and gives
    // null.
    if (!result || index >= result->ranked.size()) return nullptr;
    return &result->ranked[index];
}

const char* dozuv_result_report(const dozuv_result* result) {
    // Unlike the texts tied to one kind, the report and the JSON are returned whatever the kind.
    return result ? result->report.c_str() : nullptr;
}

const char* dozuv_result_json(const dozuv_result* result) {
    return result ? result->json.c_str() : nullptr;
}

void dozuv_result_free(dozuv_result* result) {
    // Ends every pointer obtained from the result, including the entries of a ranking and the
    // texts they point to.
    delete result;
}

} // extern "C"
