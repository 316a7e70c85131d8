/*
 * The C interface of dozuv, a small OWL reasoner with semantic matchmaking (C99).
 *
 * Read ontology documents, build a reasoner from one of them, load requests, then ask the
 * matchmaking services (compatibility, subsumption, abduction, contraction, covering and the
 * ranking of every resource for a request) and the standard inferences on classes
 * (consistency, satisfiability, classification, sub-, super- and equivalent classes).
 *
 * Conventions
 * - Every call that can fail returns a dozuv_status. On failure it stores a new error object
 *   in *error when `error` is not NULL (the caller frees it with dozuv_error_free) and leaves
 *   the other out-parameters untouched. Its message is the one the `dozuv` program prints
 *   after "error: ". No C++ exception leaves the library.
 * - Handles are opaque. Each one returned through an out-parameter belongs to the caller, who
 *   frees it with the matching dozuv_*_free function; every free function accepts NULL.
 * - Texts are UTF-8 and NUL-terminated. A `const char*` returned by the library belongs to
 *   the handle it was read from and stays valid until that handle is freed (or, where said,
 *   until the next call that changes the handle). Texts passed in are only read during the
 *   call.
 * - Resources, requests and classes are named as on the `dozuv` command line: a full IRI
 *   (angle brackets optional), a prefixed name with ":" (the namespace of the ontology IRI),
 *   "owl:", "rdf:", "rdfs:" or "xsd:", or a local name that only one entity has.
 * - Booleans are int: 0 false, 1 true.
 * - A handle is used by one thread at a time; handles that share nothing may be used from
 *   different threads. A reasoner keeps the ontology it was built from alive, and an ontology
 *   its manager, so they may be freed in any order.
 */
#ifndef DOZUV_DOZUV_H
#define DOZUV_DOZUV_H

#include <stddef.h>

#if defined(__GNUC__)
#define DOZUV_C_API __attribute__((visibility("default")))
#else
#define DOZUV_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* How a call ended; the failures have the `dozuv` program's exit codes. */
typedef enum dozuv_status {
    DOZUV_OK = 0,
    DOZUV_ERROR_USAGE = 1,   /* an unknown or ambiguous name, or a NULL argument */
    DOZUV_ERROR_INPUT = 2,   /* a document that cannot be read or is malformed */
    DOZUV_ERROR_INTERNAL = 3 /* out of memory, or another failure inside the library */
} dozuv_status;

typedef struct dozuv_error dozuv_error;       /* why a call failed */
typedef struct dozuv_manager dozuv_manager;   /* reads documents */
typedef struct dozuv_ontology dozuv_ontology; /* one document read */
typedef struct dozuv_reasoner dozuv_reasoner; /* the reasoner of one ontology */
typedef struct dozuv_result dozuv_result;     /* an answer: a value, its report and its JSON */

/* The library's version, "MAJOR.MINOR.PATCH"; a static text. */
DOZUV_C_API const char* dozuv_version(void);

/* ---- Errors ---- */

DOZUV_C_API dozuv_status dozuv_error_status(const dozuv_error* error);
/* The message, e.g. "shop.ofn:3:14: expected ')'"; valid until the error is freed. */
DOZUV_C_API const char* dozuv_error_message(const dozuv_error* error);
DOZUV_C_API void dozuv_error_free(dozuv_error* error);

/* ---- Reading documents ---- */

/* A new manager in *manager. Documents it reads share its store of IRIs and terms. */
DOZUV_C_API dozuv_status dozuv_manager_new(dozuv_manager** manager, dozuv_error** error);
DOZUV_C_API void dozuv_manager_free(dozuv_manager* manager);

/* Reads the document at `path` (OWL Functional Syntax, RDF/XML, Turtle, N-Triples or
 * OWL/XML, detected from the content; .gz and .xz are decompressed) into *ontology. With
 * `follow_imports` non-zero, imports are followed to local files. DOZUV_ERROR_INPUT, with
 * "FILE:LINE:COLUMN: message", when it cannot be read. */
DOZUV_C_API dozuv_status dozuv_ontology_load_file(dozuv_manager* manager, const char* path,
                                                  int follow_imports, dozuv_ontology** ontology,
                                                  dozuv_error** error);
/* Reads a document of `size` bytes held at `data` (copied during the call); `name` (may be
 * NULL: "<memory>") stands for the file in messages. */
DOZUV_C_API dozuv_status dozuv_ontology_load_memory(dozuv_manager* manager, const char* data,
                                                    size_t size, const char* name,
                                                    int follow_imports, dozuv_ontology** ontology,
                                                    dozuv_error** error);
DOZUV_C_API void dozuv_ontology_free(dozuv_ontology* ontology);
/* The file or name the ontology was read under. */
DOZUV_C_API const char* dozuv_ontology_name(const dozuv_ontology* ontology);
/* The warnings about what was read past, as the program prints them after "warning: ". */
DOZUV_C_API size_t dozuv_ontology_warning_count(const dozuv_ontology* ontology);
/* The warning at `index`, or NULL when `index` is out of range. */
DOZUV_C_API const char* dozuv_ontology_warning(const dozuv_ontology* ontology, size_t index);

/* ---- The reasoner ---- */

/* A reasoner in *reasoner built from `ontology`: its classes, and its named individuals as
 * resources. No requests yet. */
DOZUV_C_API dozuv_status dozuv_reasoner_new(const dozuv_ontology* ontology,
                                            dozuv_reasoner** reasoner, dozuv_error** error);
DOZUV_C_API void dozuv_reasoner_free(dozuv_reasoner* reasoner);

/* Loads the named individuals of `ontology` as requests (or resources), described with the
 * classes of the reasoner's ontology; an individual loaded again replaces the earlier one.
 * *loaded (may be NULL) receives how many individuals the ontology had. */
DOZUV_C_API dozuv_status dozuv_reasoner_load_requests(dozuv_reasoner* reasoner,
                                                      const dozuv_ontology* ontology,
                                                      size_t* loaded, dozuv_error** error);
DOZUV_C_API dozuv_status dozuv_reasoner_load_resources(dozuv_reasoner* reasoner,
                                                       const dozuv_ontology* ontology,
                                                       size_t* loaded, dozuv_error** error);

/* The resources and requests, as full IRIs in load order. A text stays valid until the next
 * load into the reasoner or its free; NULL when `index` is out of range. */
DOZUV_C_API size_t dozuv_reasoner_resource_count(const dozuv_reasoner* reasoner);
DOZUV_C_API const char* dozuv_reasoner_resource(const dozuv_reasoner* reasoner, size_t index);
DOZUV_C_API size_t dozuv_reasoner_request_count(const dozuv_reasoner* reasoner);
DOZUV_C_API const char* dozuv_reasoner_request(const dozuv_reasoner* reasoner, size_t index);

/* ---- Matchmaking ---- */

/* Whether the resource and the request can hold together. */
DOZUV_C_API dozuv_status dozuv_compatibility(dozuv_reasoner* reasoner, const char* resource,
                                             const char* request, int* compatible,
                                             dozuv_error** error);
/* Whether the resource offers everything the request asks for. */
DOZUV_C_API dozuv_status dozuv_subsumption(dozuv_reasoner* reasoner, const char* resource,
                                           const char* request, int* subsumed, dozuv_error** error);
/* What the resource would have to be assumed to have to satisfy the request, with its penalty:
 * a DOZUV_RESULT_ABDUCTION. */
DOZUV_C_API dozuv_status dozuv_abduction(dozuv_reasoner* reasoner, const char* resource,
                                         const char* request, dozuv_result** result,
                                         dozuv_error** error);
/* What the request must give up to become compatible with the resource, what it keeps, and
 * the penalty: a DOZUV_RESULT_CONTRACTION. */
DOZUV_C_API dozuv_status dozuv_contraction(dozuv_reasoner* reasoner, const char* resource,
                                           const char* request, dozuv_result** result,
                                           dozuv_error** error);
/* Which compatible resources together cover the request, and what stays uncovered: a
 * DOZUV_RESULT_COMPOSITION. */
DOZUV_C_API dozuv_status dozuv_composition(dozuv_reasoner* reasoner, const char* request,
                                           dozuv_result** result, dozuv_error** error);
/* Every resource ranked for the request as `dozuv rank` ranks them: compatible ones first, by
 * abduction penalty; then incompatible ones, by contraction penalty and then the abduction
 * penalty of what the request keeps; ties by IRI. A DOZUV_RESULT_RANKING. */
DOZUV_C_API dozuv_status dozuv_rank(dozuv_reasoner* reasoner, const char* request,
                                    dozuv_result** result, dozuv_error** error);

/* ---- Classes ---- */

/* True unless some class is equivalent to owl:Nothing. */
DOZUV_C_API dozuv_status dozuv_is_consistent(dozuv_reasoner* reasoner, int* consistent,
                                             dozuv_error** error);
/* False when the class is equivalent to owl:Nothing. */
DOZUV_C_API dozuv_status dozuv_is_satisfiable(dozuv_reasoner* reasoner, const char* cls,
                                              int* satisfiable, dozuv_error** error);
/* Classifies the classes into a taxonomy: a DOZUV_RESULT_CLASSIFICATION. */
DOZUV_C_API dozuv_status dozuv_classify(dozuv_reasoner* reasoner, dozuv_result** result,
                                        dozuv_error** error);
/* The classes found equivalent to owl:Nothing: a DOZUV_RESULT_CLASSES. */
DOZUV_C_API dozuv_status dozuv_unsatisfiable_classes(dozuv_reasoner* reasoner,
                                                     dozuv_result** result, dozuv_error** error);
/* The (with `direct` non-zero, direct) sub- or superclasses of a class, and the classes
 * equivalent to it (itself included): DOZUV_RESULT_CLASSES. They classify first if needed. */
DOZUV_C_API dozuv_status dozuv_sub_classes(dozuv_reasoner* reasoner, const char* cls, int direct,
                                           dozuv_result** result, dozuv_error** error);
DOZUV_C_API dozuv_status dozuv_super_classes(dozuv_reasoner* reasoner, const char* cls, int direct,
                                             dozuv_result** result, dozuv_error** error);
DOZUV_C_API dozuv_status dozuv_equivalent_classes(dozuv_reasoner* reasoner, const char* cls,
                                                  dozuv_result** result, dozuv_error** error);

/* ---- Results ----
 * A result holds copies of everything it shows; it stays valid after its reasoner is freed. */

typedef enum dozuv_result_kind {
    DOZUV_RESULT_ABDUCTION,
    DOZUV_RESULT_CONTRACTION,
    DOZUV_RESULT_COMPOSITION,
    DOZUV_RESULT_RANKING,
    DOZUV_RESULT_CLASSES,
    DOZUV_RESULT_CLASSIFICATION
} dozuv_result_kind;

/* One resource's place in a ranking. */
typedef struct dozuv_ranked_resource {
    const char* resource;       /* the resource's IRI */
    int compatible;             /* whether it is compatible with the request */
    const char* hypotesis;      /* what it would have to be assumed to have (of what the
                                   request keeps, when incompatible), as text */
    double abduction_penalty;   /* the penalty of that hypothesis */
    int has_contraction;        /* 1 for an incompatible resource; then the two below are set */
    const char* give_up;        /* what the request gives up, as text; NULL without contraction */
    double contraction_penalty; /* its penalty; 0 without contraction */
} dozuv_ranked_resource;

DOZUV_C_API dozuv_result_kind dozuv_result_get_kind(const dozuv_result* result);
/* The penalty of an abduction or a contraction; 0 for the other kinds. */
DOZUV_C_API double dozuv_result_penalty(const dozuv_result* result);
/* The descriptions of an abduction (hypotesis), a contraction (keep, give up) and a composition
 * (uncovered), as text ("Thing" when empty); NULL for the other kinds. */
DOZUV_C_API const char* dozuv_result_hypotesis(const dozuv_result* result);
DOZUV_C_API const char* dozuv_result_keep(const dozuv_result* result);
DOZUV_C_API const char* dozuv_result_give_up(const dozuv_result* result);
DOZUV_C_API const char* dozuv_result_uncovered(const dozuv_result* result);
/* The IRIs a result lists: the covering resources of a composition (in the order chosen), the
 * ranked resources (best first), the classes (sorted by IRI); none for the other kinds. */
DOZUV_C_API size_t dozuv_result_count(const dozuv_result* result);
/* The IRI at `index`, or NULL when `index` is out of range. */
DOZUV_C_API const char* dozuv_result_iri(const dozuv_result* result, size_t index);
/* The entry of a ranking at `index` (rank index + 1); NULL for other kinds or out of range. */
DOZUV_C_API const dozuv_ranked_resource* dozuv_result_ranked(const dozuv_result* result,
                                                             size_t index);
/* The result as text: the library's report of an abduction, a contraction, a composition or a
 * classification (the taxonomy), the table of `dozuv rank`, or one class IRI a line. */
DOZUV_C_API const char* dozuv_result_report(const dozuv_result* result);
/* The result as the JSON that `dozuv ... --json` prints for it. */
DOZUV_C_API const char* dozuv_result_json(const dozuv_result* result);
DOZUV_C_API void dozuv_result_free(dozuv_result* result);

#ifdef __cplusplus
}
#endif

#endif /* DOZUV_DOZUV_H */
