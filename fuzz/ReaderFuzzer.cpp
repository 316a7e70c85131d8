// Reads the fuzzer's bytes as an ontology document of one syntax, as the library does for a
// file: whatever the bytes, the load ends with an ontology or an error, never both and never
// neither. Inputs detected as another syntax are rejected, so each reader gets its own target.
// DOZUV_FUZZ_SYNTAX names the syntax, DOZUV_FUZZ_DOCUMENT the document (its extension breaks
// the tie between Turtle and N-Triples).

#include "model/knowledgebase/KBWrapper.h"
#include "ontology/OWLOntologyManager.h"
#include "ontology/SyntaxDetection.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dozuv;
    constexpr std::size_t kDetectionWindow = 1 << 16;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<OntologySyntax> syntax =
        detectSyntax(text.substr(0, kDetectionWindow), DOZUV_FUZZ_DOCUMENT);
    if (syntax != OntologySyntax::DOZUV_FUZZ_SYNTAX) return -1;

    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    options.followImports = false;
    LoadResult result = manager->loadOntologyFromText(text, DOZUV_FUZZ_DOCUMENT, options);
    if ((result.ontology != nullptr) == result.error.has_value()) {
        std::fprintf(stderr, "load ended with %s\n",
                     result.ontology ? "both an ontology and an error" : "neither");
        std::abort();
    }
    if (result.error) {
        (void)result.error->toString();
        return 0;
    }
    // What the reasoner does first with a loaded ontology.
    KBWrapper kb(*result.ontology);
    return 0;
}
