#pragma once

#include "ontology/Export.h"

#include <string_view>

namespace dozuv {

/// The library's version, "MAJOR.MINOR.PATCH".
DOZUV_API std::string_view versionString();

} // namespace dozuv
