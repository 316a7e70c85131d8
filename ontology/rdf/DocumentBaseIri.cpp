/*
 * Turns the document's path, or its name when the path is empty, into a `file:` IRI with Raptor's
 * file name conversion.
 */
#include "DocumentBaseIri.h"

#include <raptor2.h>

#include <filesystem>
#include <system_error>

namespace dozuv {

std::string documentBaseIri(const DocumentSource& source) {
    std::error_code ec;
    std::filesystem::path path =
        source.path().empty() ? std::filesystem::path(source.name()) : source.path();
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    // Raptor allocates this string, so it is copied and then released through Raptor.
    unsigned char* text = raptor_uri_filename_to_uri_string(absolute.c_str());
    if (text == nullptr) return "file:///" + source.name();
    std::string result(reinterpret_cast<const char*>(text));
    raptor_free_memory(text);
    return result;
}

} // namespace dozuv
