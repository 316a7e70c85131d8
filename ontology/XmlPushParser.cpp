/*
 * Drives libxml2's push parser from a byte source: one function fills the callback table, the
 * other feeds blocks of the document to a parser context that calls it. The caller's context
 * pointer is set before the loop and cleared before a normal return, so callbacks can use it but
 * nothing may keep it. A set stop flag or a source error ends the feeding early.
 */
#include "XmlPushParser.h"

#include <algorithm>
#include <memory>

namespace dozuv {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 16;

// xmlFreeParserCtxt does not free a document that the default handlers built, so that goes first
// or it would leak.
void freeContext(xmlParserCtxtPtr context) {
    if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
    xmlFreeParserCtxt(context);
}

} // namespace

xmlSAXHandler saxHandlerFor(const XmlElementHandlers& handlers) {
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = handlers.startElement;
    sax.endElementNs = handlers.endElement;
    sax.characters = handlers.characters;
    sax.cdataBlock = handlers.characters;
    sax.ignorableWhitespace = handlers.characters;
    sax.serror = handlers.error;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.setDocumentLocator = nullptr;
    sax.warning = nullptr;
    sax.error = nullptr;
    sax.fatalError = nullptr;
    return sax;
}

std::optional<LoadError> pushXmlDocument(DocumentSource& source, xmlSAXHandler& sax, void* user,
                                         int options, xmlParserCtxtPtr& context,
                                         const std::optional<LoadError>& stopped,
                                         bool& wellFormed) {
    wellFormed = false;
    auto buffer = std::make_unique<char[]>(kBlockSize);
    std::size_t n = source.read(buffer.get(), kBlockSize);
    if (source.error()) return source.error();
    // The first bytes tell libxml2 the encoding.
    const int head = static_cast<int>(std::min<std::size_t>(n, 4));
    context = xmlCreatePushParserCtxt(&sax, nullptr, buffer.get(), head, nullptr);
    if (context == nullptr) return LoadError{source.name(), 0, 0, "cannot start the XML parser"};
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> owner(context, freeContext);
    context->_private = user;
    xmlCtxtUseOptions(context, options);
    std::size_t offset = static_cast<std::size_t>(head);
    // The first pass pushes what the head left of the first block, later passes a whole block. An
    // empty read makes the last call, with terminate set, so that libxml2 can report a document
    // cut short.
    for (;;) {
        const bool end = n == 0;
        xmlParseChunk(context, buffer.get() + offset, static_cast<int>(n - offset), end ? 1 : 0);
        if (stopped || end) break;
        offset = 0;
        n = source.read(buffer.get(), kBlockSize);
        if (source.error()) break;
    }
    // Must be read while owner still holds the context.
    wellFormed = context->wellFormed != 0;
    context = nullptr;
    return source.error();
}

} // namespace dozuv
