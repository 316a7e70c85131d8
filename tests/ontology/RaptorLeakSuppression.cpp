// Raptor 2.0.15 leaks small objects that the application never sees: its N-Triples parser
// keeps one reference too many to the datatype URI of typed literals (a few bytes per
// distinct datatype), and its Turtle and N-Triples parsers drop the terms of a statement
// that a syntax error interrupts. LeakSanitizer is told to let these pass in this test
// program; the hook is only read in sanitizer builds, and only when the runtime can see it,
// hence its default visibility in a build that hides symbols.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions();
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:raptor_new_uri_from_counted_string\n"
           "leak:raptor_new_term_from_uri\n"
           "leak:raptor_new_term_from_counted_blank\n";
}
