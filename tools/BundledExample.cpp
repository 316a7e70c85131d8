/*
 * Looks for the two example documents in a fixed order of folders and returns the first folder's
 * pair that is complete.
 */
#include "BundledExample.h"

#include <system_error>

namespace dozuv::tool {

std::optional<BundledExample> findBundledExample(std::vector<std::filesystem::path>& searched) {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For a program at /usr/bin/dozuv these are /usr/examples and /usr/share/dozuv/examples.
        // If the link cannot be read, only the compiled-in folder is tried.
        folders.push_back(program.parent_path().parent_path() / "examples");
        folders.push_back(program.parent_path().parent_path() / "share" / "dozuv" / "examples");
    }
    folders.emplace_back(DOZUV_EXAMPLES_DIR);
    for (const fs::path& folder : folders) {
        BundledExample example{(folder / "marketplace.ofn").lexically_normal(),
                               (folder / "marketplace-requests.ofn").lexically_normal()};
        // Both files must come from the same folder; one alone does not count.
        if (fs::is_regular_file(example.ontology, error) &&
            fs::is_regular_file(example.requests, error))
            return example;
        searched.push_back(folder.lexically_normal());
    }
    return std::nullopt;
}

} // namespace dozuv::tool
