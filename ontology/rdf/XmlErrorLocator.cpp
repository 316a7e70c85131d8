/*
 * Reads the whole document through a libxml2 text reader and discards the content, keeping only
 * what the error callback stores in a Located on the caller's stack.
 */
#include "XmlErrorLocator.h"

#include "ontology/XmlStreamReader.h"

#include <memory>

namespace dozuv {
namespace {

struct Located {
    const std::string& name;
    std::optional<LoadError> error;
};

void onError(void* context, xmlError* error) {
    auto* located = static_cast<Located*>(context);
    // Warnings are skipped, and the first error is kept because later ones are often just its
    // consequences.
    if (error == nullptr || error->level < XML_ERR_ERROR || located->error) return;
    std::string message = error->message != nullptr ? error->message : "XML error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    // For parser errors libxml2 puts the column in int2; an unknown position becomes 0.
    located->error =
        LoadError{located->name, error->line > 0 ? static_cast<std::size_t>(error->line) : 0,
                  error->int2 > 0 ? static_cast<std::size_t>(error->int2) : 0, std::move(message)};
}

} // namespace

std::optional<LoadError> locateXmlError(DocumentSource& source) {
    Located located{source.name(), std::nullopt};
    XmlTextReaderPtr reader = openXmlTextReader(source, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!reader) return std::nullopt;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), onError, &located);
    // Reading stops at the end, on failure, or once an error is stored.
    while (xmlTextReaderRead(reader.get()) == 1 && !located.error) {
    }
    return located.error;
}

} // namespace dozuv
