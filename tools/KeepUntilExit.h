#pragma once

#include <memory>

namespace dozuv::tool {

/// Keeps `object` alive until the process ends, and never destroys it. A command's loaded
/// ontology and knowledge base can hold millions of small objects; the process exits right
/// after the command, and freeing them one by one would take longer than some answers do, so
/// the operating system reclaims them instead. Only for what lives until the command returns.
void keepUntilExit(std::shared_ptr<const void> object);

} // namespace dozuv::tool
