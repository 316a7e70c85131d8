#include "SyntaxDetection.h"

namespace dozuv {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Skips white space and '#' comments.
std::string_view skipBlankAndComments(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else {
            break;
        }
    }
    return s.substr(i);
}

} // namespace

std::optional<OntologySyntax> detectSyntax(std::string_view content, std::string_view fileName) {
    if (startsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);
    std::string_view head = skipBlankAndComments(content);
    if (startsWith(head, "Prefix") || startsWith(head, "Ontology")) return OntologySyntax::FunctionalSyntax;
    (void)fileName;
    return std::nullopt;
}

} // namespace dozuv
