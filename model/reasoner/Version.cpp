/*
 * Returns a view of a string literal, valid for the whole run.
 */
#include "model/reasoner/Version.h"

namespace dozuv {

std::string_view versionString() { return "0.1.0"; }

} // namespace dozuv
