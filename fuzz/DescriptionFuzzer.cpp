// Builds descriptions from the fuzzer's bytes and checks the properties of the matchmaking
// services on them; a property that fails aborts with the pair that shows it.

#include "DescriptionProperties.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto fault = dozuv::fuzz::checkDescriptionProperties(data, size)) {
        std::fprintf(stderr, "property violated: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
