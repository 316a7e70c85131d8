#pragma once

#include "DocumentSource.h"

#include <libxml/xmlreader.h>

#include <memory>

namespace dozuv {

struct XmlTextReaderDeleter {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

/// A libxml2 pull parser owned by its handle.
using XmlTextReaderPtr = std::unique_ptr<xmlTextReader, XmlTextReaderDeleter>;

/// A libxml2 pull parser that streams `source` (which must outlive it); null when libxml2
/// cannot start. `baseUri` may be null.
XmlTextReaderPtr openXmlTextReader(DocumentSource& source, const char* baseUri, int options);

} // namespace dozuv
