#pragma once

#include "DocumentSource.h"
#include "LoadError.h"

#include <libxml/parser.h>

#include <optional>

namespace dozuv {

/// The callbacks a reader of elements gives libxml2's SAX2 parser.
struct XmlElementHandlers {
    startElementNsSAX2Func startElement;
    endElementNsSAX2Func endElement;
    charactersSAXFunc characters; ///< text, CDATA and ignorable white space alike
    xmlStructuredErrorFunc error;
};

/// A SAX2 handler with `handlers` and libxml2's defaults for the rest, its legacy element
/// callbacks and its printing error callbacks off.
xmlSAXHandler saxHandlerFor(const XmlElementHandlers& handlers);

/// Streams `source` through a libxml2 SAX2 push parser with the handlers of `sax` and the
/// parser `options`, in large blocks. The parser context is in `context` while it runs (the
/// handlers find `user` in its `_private`, and positions through it); it is freed on return.
/// Reading stops after the block in which `stopped` became set. The result is the source's
/// error, or an error when libxml2 cannot start; whether the XML was well-formed is in
/// `wellFormed`.
std::optional<LoadError> pushXmlDocument(DocumentSource& source, xmlSAXHandler& sax, void* user,
                                         int options, xmlParserCtxtPtr& context,
                                         const std::optional<LoadError>& stopped,
                                         bool& wellFormed);

} // namespace dozuv
