#pragma once

#include <string_view>

namespace dozuv {

/// The library's version, "MAJOR.MINOR.PATCH".
std::string_view versionString();

} // namespace dozuv
