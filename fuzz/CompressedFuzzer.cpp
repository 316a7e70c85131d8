// Reads the fuzzer's bytes as a gzip or xz file, as the library reads compressed documents
// from disk: a corrupt or truncated archive ends with an error, never a crash or a hang.

#include "ontology/OWLOntologyManager.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dozuv;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool gzip = bytes.substr(0, 2) == "\x1f\x8b";
    const bool xz = bytes.substr(0, 6) == std::string_view("\xfd" "7zXZ\0", 6);
    if (!gzip && !xz) return -1;

    // The compressed stream is decoded only from files.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("dozuv-fuzz-compressed-" + std::to_string(::getpid()));
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) std::abort();
        if (std::fwrite(data, 1, size, out) != size) std::abort();
        std::fclose(out);
    }
    auto manager = OWLOntologyManager::create();
    LoadOptions options;
    options.followImports = false;
    LoadResult result = manager->loadOntologyFromDocument(file, options);
    if ((result.ontology != nullptr) == result.error.has_value()) {
        std::fprintf(stderr, "load ended with %s\n",
                     result.ontology ? "both an ontology and an error" : "neither");
        std::abort();
    }
    return 0;
}
