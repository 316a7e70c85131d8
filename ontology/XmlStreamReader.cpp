/*
 * Adapts a document source to libxml2's I/O callbacks, so that its pull parser can read from it.
 */
#include "XmlStreamReader.h"

namespace dozuv {
namespace {

int readFromSource(void* context, char* buffer, int length) {
    auto* source = static_cast<DocumentSource*>(context);
    std::size_t n = source->read(buffer, static_cast<std::size_t>(length));
    // libxml2 takes -1 as a read failure and 0 as the end of input.
    return source->error() ? -1 : static_cast<int>(n);
}

int closeSource(void*) { return 0; } // the source belongs to the caller

} // namespace

XmlTextReaderPtr openXmlTextReader(DocumentSource& source, const char* baseUri, int options) {
    return XmlTextReaderPtr(xmlReaderForIO(readFromSource, closeSource, &source, baseUri, nullptr, options));
}

} // namespace dozuv
