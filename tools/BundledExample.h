#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace dozuv::tool {

/// The example that comes with dozuv: a marketplace ontology whose individuals are the offers
/// (the resources), and a document of buyer requests.
struct BundledExample {
    std::filesystem::path ontology;
    std::filesystem::path requests;
};

/// Finds the bundled example: next to the program in its build tree (the build copies it
/// there), in an installed `share/dozuv/examples`, or in the source tree the program was built
/// from. Absent when no folder holds both files; `searched` then lists the folders tried.
std::optional<BundledExample> findBundledExample(std::vector<std::filesystem::path>& searched);

} // namespace dozuv::tool
