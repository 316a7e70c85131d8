#include "KeepUntilExit.h"

#include <vector>

namespace dozuv::tool {

void keepUntilExit(std::shared_ptr<const void> object) {
    // Never deleted: reachable from this pointer until exit, so leak checkers stay quiet.
    static auto* kept = new std::vector<std::shared_ptr<const void>>();
    kept->push_back(std::move(object));
}

} // namespace dozuv::tool
