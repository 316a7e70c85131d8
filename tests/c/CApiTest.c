/* The C interface, used from C: reading, the services, the class queries, results and errors,
 * with every handle freed (the sanitizer build checks that nothing leaks).
 *
 *   dozuv_c_test EXAMPLES_FOLDER
 */
#include <dozuv/dozuv.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A failed check only raises this count and the run goes on; main turns a nonzero count into exit
   status 1. */
static int failures = 0;

/* A macro rather than a function, so that __LINE__ and the printed condition are those of the
   call. The do/while wrapper makes it one statement, usable before an else. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* A literal, so the compiler joins it to its neighbours: MARKET "studio-request" is the full IRI
   in one string. */
#define MARKET "http://example.org/marketplace#"

/* A NULL text counts as not containing the part, so a getter that returns NULL gives a failed
   check instead of a crash in strstr. */
static int contains(const char* text, const char* part) {
    return text != NULL && strstr(text, part) != NULL;
}

/* Checks that a failed call set the status and an error with `message` in it, and frees it. */
static void check_failure(dozuv_status status, dozuv_error* error, dozuv_status expected,
                          const char* message, int line) {
    /* The status is compared twice, as returned and as stored in the error object. The NULL test
       comes first because the later operands read the error. */
    if (status != expected || error == NULL || dozuv_error_status(error) != expected ||
        !contains(dozuv_error_message(error), message)) {
        fprintf(stderr, "%s:%d: expected status %d with \"%s\", got %d with \"%s\"\n", __FILE__,
                line, (int)expected, message, (int)status,
                error ? dozuv_error_message(error) : "(no error)");
        ++failures;
    }
    /* Only this copy of the pointer is known here, so callers must set their own variable back to
       NULL before using it again. */
    dozuv_error_free(error);
}

/* Exits instead of counting a failure, since the tests that follow need both example documents.
   The caller owns the returned handle. */
static dozuv_ontology* load(dozuv_manager* manager, const char* folder, const char* file) {
    char path[4096];
    dozuv_ontology* ontology = NULL;
    dozuv_error* error = NULL;
    /* A path longer than 4095 bytes is cut off here rather than written past the buffer. */
    snprintf(path, sizeof path, "%s/%s", folder, file);
    if (dozuv_ontology_load_file(manager, path, 1, &ontology, &error) != DOZUV_OK) {
        fprintf(stderr, "cannot read %s: %s\n", path, dozuv_error_message(error));
        dozuv_error_free(error);
        exit(1);
    }
    return ontology;
}

/* Needs the requests already loaded into the reasoner, and expects the exact contents of the two
   marketplace example files; changing those files can change the counts and penalties below. */
static void test_matchmaking(dozuv_reasoner* reasoner) {
    dozuv_error* error = NULL;
    dozuv_result* result = NULL;
    /* Neither 0 nor 1, so an answer that a call failed to write cannot pass for a real one. */
    int answer = -1;
    const dozuv_ranked_resource* first;
    const dozuv_ranked_resource* second;

    CHECK(dozuv_reasoner_resource_count(reasoner) == 9);
    CHECK(dozuv_reasoner_request_count(reasoner) == 3);
    CHECK(contains(dozuv_reasoner_request(reasoner, 0), MARKET));
    /* With three requests the valid indices are 0 to 2, so 3 is the first one out of range. */
    CHECK(dozuv_reasoner_request(reasoner, 3) == NULL);

    /* Names as on the command line: a local name, a prefixed name, a full IRI. */
    CHECK(dozuv_compatibility(reasoner, ":workstation-new", "studio-request", &answer, &error) ==
          DOZUV_OK);
    CHECK(answer == 1);
    CHECK(dozuv_subsumption(reasoner, "<" MARKET "workstation-new>", MARKET "studio-request",
                            &answer, &error) == DOZUV_OK);
    /* The same pair was compatible above: the offer does not contradict the request, yet does not
       fulfil it either. That leaves something for the abduction below to report as missing. */
    CHECK(answer == 0);

    CHECK(dozuv_abduction(reasoner, "workstation-new", "studio-request", &result, &error) ==
          DOZUV_OK);
    CHECK(dozuv_result_get_kind(result) == DOZUV_RESULT_ABDUCTION);
    /* Penalties are sums of doubles, so they are compared within a tolerance. */
    CHECK(fabs(dozuv_result_penalty(result) - 4.0) < 1e-9);
    CHECK(contains(dozuv_result_hypotesis(result), "hasGraphicsCard"));
    /* An abduction result has no kept part, and the getter answers NULL for it. */
    CHECK(dozuv_result_keep(result) == NULL);
    CHECK(contains(dozuv_result_report(result), "Hypotesis: ("));
    CHECK(contains(dozuv_result_report(result), "Penalty: 4.00\n"));
    CHECK(contains(dozuv_result_json(result), "\"penalty\": 4.0"));
    /* The next call overwrites the variable, so the handle has to be freed first or it would leak. */
    dozuv_result_free(result);

    CHECK(dozuv_contraction(reasoner, "ultrabook-new", "gamer-request", &result, &error) ==
          DOZUV_OK);
    CHECK(dozuv_result_get_kind(result) == DOZUV_RESULT_CONTRACTION);
    CHECK(fabs(dozuv_result_penalty(result) - 0.5) < 1e-9);
    /* A byte comparison: the sign takes three bytes in UTF-8, so this source file must stay in
       that encoding. */
    CHECK(strcmp(dozuv_result_give_up(result), "≥32hasRamGB") == 0);
    CHECK(contains(dozuv_result_json(result), "\"giveUp\": \"≥32hasRamGB\""));
    dozuv_result_free(result);

    CHECK(dozuv_composition(reasoner, "studio-request", &result, &error) == DOZUV_OK);
    CHECK(dozuv_result_get_kind(result) == DOZUV_RESULT_COMPOSITION);
    CHECK(dozuv_result_count(result) > 0);
    CHECK(contains(dozuv_result_iri(result, 0), MARKET));
    CHECK(dozuv_result_uncovered(result) != NULL);
    CHECK(contains(dozuv_result_report(result), "Covered: " MARKET));
    CHECK(contains(dozuv_result_json(result), "\"request\": \"" MARKET "studio-request\""));
    dozuv_result_free(result);

    /* The ranking of `dozuv rank`: the refurbished gaming laptop first, then the ultrabook. */
    CHECK(dozuv_rank(reasoner, "gamer-request", &result, &error) == DOZUV_OK);
    CHECK(dozuv_result_get_kind(result) == DOZUV_RESULT_RANKING);
    CHECK(dozuv_result_count(result) == 9);
    /* Both pointers are read only before the result is freed, and are not freed themselves. */
    first = dozuv_result_ranked(result, 0);
    second = dozuv_result_ranked(result, 1);
    CHECK(first && strcmp(first->resource, MARKET "gaming-laptop-refurbished") == 0);
    /* Each check tests the pointer first, so a missing entry is reported without being
       dereferenced. A compatible offer needs no contraction, hence the NULL give_up. */
    CHECK(first && first->compatible && !first->has_contraction && first->give_up == NULL);
    /* Thing is the empty hypothesis: the offer already provides everything requested, at penalty
       0. */
    CHECK(first && first->abduction_penalty == 0 && strcmp(first->hypotesis, "Thing") == 0);
    CHECK(second && strcmp(second->resource, MARKET "ultrabook-new") == 0);
    CHECK(second && !second->compatible && second->has_contraction);
    /* The same 0.5 that the direct contraction of this pair gave above. */
    CHECK(second && fabs(second->contraction_penalty - 0.5) < 1e-9);
    CHECK(second && fabs(second->abduction_penalty - 2.0) < 1e-9);
    CHECK(dozuv_result_ranked(result, 9) == NULL);
    CHECK(contains(dozuv_result_report(result), "rank  resource"));
    CHECK(contains(dozuv_result_json(result), "\"ranking\": ["));
    dozuv_result_free(result);
    /* One error variable served all the calls; it is still NULL only if none of them stored an
       error. */
    CHECK(error == NULL);
}

static void test_classes(dozuv_reasoner* reasoner) {
    dozuv_error* error = NULL;
    dozuv_result* result = NULL;
    int answer = -1;
    size_t i;
    int found_thing = 0;

    CHECK(dozuv_is_consistent(reasoner, &answer, &error) == DOZUV_OK && answer == 1);
    CHECK(dozuv_is_satisfiable(reasoner, "Workstation", &answer, &error) == DOZUV_OK &&
          answer == 1);

    CHECK(dozuv_super_classes(reasoner, "BargainLaptop", 0, &result, &error) == DOZUV_OK);
    CHECK(dozuv_result_get_kind(result) == DOZUV_RESULT_CLASSES);
    /* Thing is counted among the six. */
    CHECK(dozuv_result_count(result) == 6);
    for (i = 0; i < dozuv_result_count(result); ++i)
        found_thing |=
            strcmp(dozuv_result_iri(result, i), "http://www.w3.org/2002/07/owl#Thing") == 0;
    CHECK(found_thing);
    CHECK(strcmp(dozuv_result_iri(result, 0), MARKET "Computer") == 0); /* sorted */
    /* The newline in the pattern makes the name end there, so a longer name starting with Laptop
       would not match. */
    CHECK(contains(dozuv_result_report(result), MARKET "Laptop\n"));
    dozuv_result_free(result);

    CHECK(dozuv_equivalent_classes(reasoner, ":Notebook", &result, &error) == DOZUV_OK);
    /* The class asked about is part of its own answer: Laptop and Notebook. */
    CHECK(dozuv_result_count(result) == 2);
    /* Compares the whole text, which fixes the indentation, the order and the absence of a final
       newline. */
    CHECK(strcmp(dozuv_result_json(result),
                 "[\n  \"" MARKET "Laptop\",\n  \"" MARKET "Notebook\"\n]") == 0);
    dozuv_result_free(result);

    CHECK(dozuv_sub_classes(reasoner, "owl:Nothing", 1, &result, &error) == DOZUV_OK);
    /* An empty answer is still a success, with a result object to free. */
    CHECK(dozuv_result_count(result) == 0);
    dozuv_result_free(result);

    CHECK(dozuv_unsatisfiable_classes(reasoner, &result, &error) == DOZUV_OK);
    CHECK(dozuv_result_count(result) == 0);
    dozuv_result_free(result);

    CHECK(dozuv_classify(reasoner, &result, &error) == DOZUV_OK);
    CHECK(dozuv_result_get_kind(result) == DOZUV_RESULT_CLASSIFICATION);
    /* A subclass stands on the line after its parent, indented by a tab. */
    CHECK(contains(dozuv_result_report(result), "http://www.w3.org/2002/07/owl#Thing\n\t"));
    CHECK(contains(dozuv_result_json(result), "\"consistent\": true"));
    dozuv_result_free(result);
    CHECK(error == NULL);
}

/* After each check_failure the error has been freed, so it is reset to NULL before the next call. */
static void test_errors(dozuv_manager* manager, dozuv_reasoner* reasoner) {
    /* Neither parenthesis is closed, so the parser reaches the end of the text too early. */
    static const char malformed[] = "Ontology(<http://example.org/broken>\nSubClassOf(:A\n";
    dozuv_error* error = NULL;
    dozuv_ontology* ontology = NULL;
    dozuv_result* result = NULL;
    int answer = -1;
    dozuv_status status;

    /* Unreadable and malformed documents: input errors naming the file. */
    status = dozuv_ontology_load_file(manager, "/nonexistent/shop.ofn", 1, &ontology, &error);
    check_failure(status, error, DOZUV_ERROR_INPUT, "/nonexistent/shop.ofn", __LINE__);
    error = NULL;
    /* The length is passed explicitly; subtracting 1 leaves out the terminating NUL. */
    status = dozuv_ontology_load_memory(manager, malformed, sizeof malformed - 1, "broken.ofn", 1,
                                        &ontology, &error);
    check_failure(status, error, DOZUV_ERROR_INPUT, "broken.ofn:", __LINE__);
    CHECK(ontology == NULL);

    /* Names that name nothing or several things: the program's messages. */
    error = NULL;
    status = dozuv_abduction(reasoner, "no-such-offer", "gamer-request", &result, &error);
    check_failure(status, error, DOZUV_ERROR_USAGE, "unknown resource 'no-such-offer'", __LINE__);
    CHECK(result == NULL);
    error = NULL;
    status = dozuv_rank(reasoner, "gamer", &result, &error);
    /* A mere prefix of gamer-request is not accepted as its name. */
    check_failure(status, error, DOZUV_ERROR_USAGE, "unknown request 'gamer' in ", __LINE__);
    error = NULL;
    status = dozuv_is_satisfiable(reasoner, "Laptp", &answer, &error);
    check_failure(status, error, DOZUV_ERROR_USAGE, "unknown class 'Laptp'", __LINE__);
    /* The failed call left the output as it was initialised. */
    CHECK(answer == -1);

    /* NULL arguments are usage errors, and no error object is needed to learn the status. */
    error = NULL;
    status = dozuv_compatibility(reasoner, NULL, "gamer-request", &answer, &error);
    check_failure(status, error, DOZUV_ERROR_USAGE, "dozuv_compatibility: resource is NULL",
                  __LINE__);
    /* The last argument is NULL here, so the status alone carries the failure. */
    CHECK(dozuv_rank(NULL, "gamer-request", &result, NULL) == DOZUV_ERROR_USAGE);
    CHECK(dozuv_reasoner_new(NULL, NULL, NULL) == DOZUV_ERROR_USAGE);

    /* Every free function takes NULL. */
    dozuv_error_free(NULL);
    dozuv_result_free(NULL);
    dozuv_reasoner_free(NULL);
    dozuv_ontology_free(NULL);
    dozuv_manager_free(NULL);
}

/* Builds its own small ontology, independent of the example files, and frees handles early to
   check which objects survive the release of others. */
static void test_memory_document(dozuv_manager* manager) {
    /* Unicorn is both a Horse and not a Horse, so it can have no instances. The ontology stays
       consistent because its one individual, bella, is only a Horse. */
    static const char document[] = "Prefix(:=<http://example.org/zoo#>)\n"
                                   "Ontology(<http://example.org/zoo>\n"
                                   "SubClassOf(:Unicorn :Horse)\n"
                                   "SubClassOf(:Unicorn ObjectComplementOf(:Horse))\n"
                                   "ClassAssertion(:Horse :bella)\n)\n";
    dozuv_ontology* ontology = NULL;
    dozuv_reasoner* reasoner = NULL;
    dozuv_result* result = NULL;
    dozuv_error* error = NULL;
    int answer = -1;

    CHECK(dozuv_ontology_load_memory(manager, document, strlen(document), NULL, 1, &ontology,
                                     &error) == DOZUV_OK);
    /* The document was loaded with a NULL name, and this is the name it gets instead. */
    CHECK(strcmp(dozuv_ontology_name(ontology), "<memory>") == 0);
    CHECK(dozuv_reasoner_new(ontology, &reasoner, &error) == DOZUV_OK);
    /* The reasoner keeps its ontology alive. */
    dozuv_ontology_free(ontology);
    CHECK(dozuv_reasoner_resource_count(reasoner) == 1);
    CHECK(dozuv_is_satisfiable(reasoner, "Unicorn", &answer, &error) == DOZUV_OK && answer == 0);
    CHECK(dozuv_unsatisfiable_classes(reasoner, &result, &error) == DOZUV_OK);
    /* The count is tested first, so the IRI is read only when there is exactly one. */
    CHECK(dozuv_result_count(result) == 1 &&
          strcmp(dozuv_result_iri(result, 0), "http://example.org/zoo#Unicorn") == 0);
    /* A result outlives its reasoner. */
    dozuv_reasoner_free(reasoner);
    CHECK(strcmp(dozuv_result_report(result), "http://example.org/zoo#Unicorn\n") == 0);
    dozuv_result_free(result);
    CHECK(error == NULL);
}

int main(int argc, char** argv) {
    dozuv_manager* manager = NULL;
    dozuv_ontology* offers;
    dozuv_ontology* requests;
    dozuv_reasoner* reasoner = NULL;
    dozuv_error* error = NULL;
    size_t loaded = 0;

    if (argc != 2) {
        fprintf(stderr, "usage: %s EXAMPLES_FOLDER\n", argv[0]);
        /* Wrong usage exits with 2, which keeps it apart from failed checks, which exit with 1. */
        return 2;
    }
    /* Five characters is the shortest three-part version, such as 1.0.0. */
    CHECK(strlen(dozuv_version()) >= 5);
    CHECK(dozuv_manager_new(&manager, &error) == DOZUV_OK);
    offers = load(manager, argv[1], "marketplace.ofn");
    requests = load(manager, argv[1], "marketplace-requests.ofn");
    /* Without warnings even index 0 is out of range and gives NULL. */
    CHECK(dozuv_ontology_warning_count(offers) == 0 && dozuv_ontology_warning(offers, 0) == NULL);
    CHECK(dozuv_reasoner_new(offers, &reasoner, &error) == DOZUV_OK);
    /* Requests come from a second document and are added to the reasoner built on the offers; this
       must precede the tests that name them. */
    CHECK(dozuv_reasoner_load_requests(reasoner, requests, &loaded, &error) == DOZUV_OK);
    CHECK(loaded == 3);

    test_matchmaking(reasoner);
    test_classes(reasoner);
    test_errors(manager, reasoner);
    test_memory_document(manager);

    /* Handles are released in the reverse order of their creation, with the manager last. */
    dozuv_reasoner_free(reasoner);
    dozuv_ontology_free(requests);
    dozuv_ontology_free(offers);
    dozuv_manager_free(manager);
    if (failures > 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    printf("all checks passed\n");
    return 0;
}
