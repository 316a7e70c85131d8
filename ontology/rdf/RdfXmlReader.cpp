/*
 * Turns an RDF/XML document into triples while libxml2 parses it, without building a tree. The SAX
 * callbacks drive a stack of frames, one for each open element outside XML literals, and the
 * content kind of the top frame decides whether the next element is read as a node or as a
 * property. Start tags add the statements whose object is already known; end tags add those that
 * depend on the content. The first error is kept, makes the element and text callbacks return at
 * once, and is what run() reports.
 */
#include "RdfXmlReader.h"

#include "DocumentBaseIri.h"
#include "RdfVocabulary.h"
#include "ontology/XmlPushParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <raptor2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace dozuv {
namespace {

// Limits the stored warnings only; the count goes on, so that run() can tell how many were
// dropped.
constexpr std::size_t kMaxWarnings = 100;
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// libxml2 passes null for an absent prefix or namespace. The view is then empty, so code that must
// tell absent from empty tests the pointer itself.
std::string_view view(const xmlChar* text) {
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text))
                           : std::string_view{};
}

// For attribute values and character data, which libxml2 delimits by position and does not end
// with a NUL.
std::string_view view(const xmlChar* begin, const xmlChar* end) {
    return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isXmlSpace);
}

// An IRI with a scheme and no "." path segments resolves to itself: most IRIs in ontologies
// are like that and need no copy.
bool resolvesToItself(std::string_view ref) {
    std::size_t colon = ref.find(':');
    // Without a scheme the reference is relative and needs the base.
    if (colon == 0 || colon == std::string_view::npos) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = ref[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // A scheme starts with a letter and goes on with letters, digits, '+', '-' or '.'. In
        // "a/b:c" the slash fails this test, so the colon there does not make the reference
        // absolute.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    // This also catches names that merely start with a dot, such as "/.well-known"; they take the
    // slower path through full resolution.
    return ref.find("/.") == std::string_view::npos;
}

// The parser has already replaced references by their characters, so markup characters must be
// escaped again for the literal to remain XML. The text a<"b" becomes a&lt;"b" between tags and
// a&lt;&quot;b&quot; in an attribute, where a bare quote would end the value.
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default:
            out += c;
        }
    }
}

void appendQName(std::string& out, const xmlChar* prefix, const xmlChar* localname) {
    if (prefix != nullptr) out.append(view(prefix)).push_back(':');
    out.append(view(localname));
}

/// What may follow inside an open element.
enum class Content : std::uint8_t {
    NodeElements,     // rdf:RDF: node elements
    PropertyElements, // a node element or a parseType="Resource" property: property elements
    Object,           // a property element: one node element, or text (a literal)
    Collection,       // parseType="Collection": node elements, the members of a list
    XmlLiteral,       // parseType="Literal": any XML, kept as its text
    Empty,            // a property element whose object is known: nothing but white space
};

// What the reader must remember of an open element until its end tag. For a property element,
// `subject` is the node it describes; for a node element, or a parseType="Resource" property once
// started, it is the node that the child elements describe.
struct Frame {
    Content content;
    bool ownsBase = false;     // this element set xml:base
    bool ownsLanguage = false; // this element set xml:lang
    bool emitOnEnd = false;    // the statement of this property element is still to be added
    RdfNodeId subject = kNoRdfNode;
    RdfNodeId predicate = kNoRdfNode;
    RdfNodeId object = kNoRdfNode; // property elements; collections: the first cell
    RdfNodeId lastCell = kNoRdfNode;
    RdfNodeId reification = kNoRdfNode; // rdf:ID of a property element
    RdfNodeId datatype = kNoRdfNode;
    // Counted in the parent of the rdf:li elements, so numbering starts again at 1 for each node.
    std::uint32_t nextMember = 1; // numbers rdf:li
    // An offset into text_ and not a pointer, because text_ may reallocate as it grows.
    std::size_t textStart = 0;
};

/// The RDF attributes of one element, and where its property attributes are.
struct Attributes {
    // Borrowed from libxml2, like the views below: valid only during the start tag callback that
    // delivered them.
    const xmlChar** all = nullptr;
    std::string_view about, id, nodeId, resource, parseType, datatype;
    bool hasAbout = false, hasId = false, hasNodeId = false, hasResource = false,
         hasParseType = false, hasDatatype = false;
    std::vector<int> properties; // indexes of property attributes

    void reset(const xmlChar** attributes) {
        all = attributes;
        // The views keep their old contents, so each may be read only when its flag is set. The
        // flags are needed because an empty value counts: rdf:about="" names the base IRI.
        hasAbout = hasId = hasNodeId = hasResource = hasParseType = hasDatatype = false;
        properties.clear();
    }
};

// Serves one document: run() does not reset the stacks, the error or the counters. The source,
// graph and warning list are held by reference and must outlive the reader.
class RdfXmlReader {
public:
    RdfXmlReader(DocumentSource& source, RdfGraph& graph, std::vector<std::string>& warnings)
        : source_(source), graph_(graph), warnings_(warnings) {
        // Slot 0 of both stacks is filled here and never popped, so the base and language lookups
        // have an entry even outside any element.
        bases_.push_back(documentBaseIri(source));
        languages_.emplace_back();
    }

    std::optional<LoadError> run() {
        xmlSAXHandler sax = saxHandlerFor({&RdfXmlReader::onStartElement, &RdfXmlReader::onEndElement,
                                           &RdfXmlReader::onCharacters, &RdfXmlReader::onXmlError});
        // Both entity lookups are replaced so that an entity stored outside the document ends the
        // load instead of being skipped.
        sax.getEntity = &RdfXmlReader::onGetEntity;
        sax.getParameterEntity = &RdfXmlReader::onGetParameterEntity;
        sax.resolveEntity = nullptr;
        sax.externalSubset = nullptr;
        sax.reference = nullptr;
        sax.processingInstruction = nullptr;
        // With no comment handler, a comment inside text does not split it: ab<!--x-->cd is
        // collected as abcd.
        sax.comment = nullptr;

        // Entities are expanded (libxml2 bounds their amplification); nothing is fetched.
        bool wellFormed = false;
        // NOCDATA makes CDATA sections arrive as ordinary characters, so they pass through the
        // same collecting and escaping as other text.
        std::optional<LoadError> sourceError =
            pushXmlDocument(source_, sax, this, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOCDATA,
                            ctxt_, error_, wellFormed);
        // Checked first because it carries the precise cause and position. Stopping the parser
        // early can also leave the document looking incomplete, which the generic message further
        // down would report instead.
        if (error_) return error_;
        if (sourceError) return sourceError;
        if (!wellFormed || !frames_.empty())
            return LoadError{source_.name(), 0, 0, "the XML document is not well-formed"};
        // With 130 warnings the list holds the first 100 and then one line saying that 30 more
        // were left out.
        if (warningCount_ > kMaxWarnings)
            warnings_.push_back(source_.name() + ": " +
                                std::to_string(warningCount_ - kMaxWarnings) +
                                " more parser warnings");
        return std::nullopt;
    }

private:
    // The callbacks are static and receive the parser context as user data; the reader is found
    // through its _private pointer.
    static RdfXmlReader& of(void* ctx) {
        return *static_cast<RdfXmlReader*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    }

    // ---- libxml2 callbacks ------------------------------------------------------------------

    static void onStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                               const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                               int attributeCount, int /*defaulted*/, const xmlChar** attributes) {
        of(ctx).startElement(localname, prefix, uri, namespaceCount, namespaces, attributeCount,
                             attributes);
    }

    static void onEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                             const xmlChar* /*uri*/) {
        of(ctx).endElement(localname, prefix);
    }

    static void onCharacters(void* ctx, const xmlChar* text, int length) {
        of(ctx).characters(view(text, text + length));
    }

    static xmlEntityPtr onGetEntity(void* ctx, const xmlChar* name) {
        // The default lookup finds the declaration; only entities whose text stands in the
        // document itself, or the predefined ones such as &amp;, are passed on.
        xmlEntityPtr entity = xmlSAX2GetEntity(ctx, name);
        if (entity != nullptr && entity->etype != XML_INTERNAL_GENERAL_ENTITY &&
            entity->etype != XML_INTERNAL_PREDEFINED_ENTITY) {
            of(ctx).fail("the external entity '" + std::string(view(name)) + "' is not read");
            return nullptr;
        }
        return entity;
    }

    static xmlEntityPtr onGetParameterEntity(void* ctx, const xmlChar* name) {
        xmlEntityPtr entity = xmlSAX2GetParameterEntity(ctx, name);
        // Parameter entities have a single internal kind, so one comparison is enough here.
        if (entity != nullptr && entity->etype != XML_INTERNAL_PARAMETER_ENTITY) {
            of(ctx).fail("the external entity '%" + std::string(view(name)) + "' is not read");
            return nullptr;
        }
        return entity;
    }

    static void onXmlError(void* ctx, xmlErrorPtr error) {
        if (error == nullptr || ctx == nullptr) return;
        RdfXmlReader& reader = of(ctx);
        std::string message = error->message != nullptr ? error->message : "XML error";
        // libxml2 ends its messages with a newline, which would break the one-line form of an
        // error.
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        // These two messages speak of parser internals, so they are replaced by the limit that was
        // hit. They are recognised by libxml2's own wording; with other wording the original
        // message passes through unchanged.
        if (message.rfind("Excessive depth in document", 0) == 0)
            message = "elements nest deeper than " + std::to_string(kMaxRdfXmlDepth) + " levels";
        else if (message.find("Huge input lookup") != std::string::npos)
            message = "an attribute value, name or comment is longer than the XML parser's "
                      "limit of " +
                      std::to_string(XML_MAX_LOOKUP_LIMIT) + " bytes";
        // For parser errors libxml2 puts the column in int2. Values that are missing or negative
        // become 0.
        std::size_t line = error->line > 0 ? static_cast<std::size_t>(error->line) : 0;
        std::size_t column = error->int2 > 0 ? static_cast<std::size_t>(error->int2) : 0;
        // Namespace problems other than an undeclared prefix (a namespace name that is not a
        // valid URI, say) leave the graph as it is: RDF/XML only joins namespace names and
        // local names.
        if (error->domain == XML_FROM_NAMESPACE && error->code != XML_NS_ERR_UNDEFINED_NAMESPACE)
            return;
        // Errors that libxml2 could recover from end the load as well. Unlike fail(), this does
        // not stop the parser: later events still arrive, and the callbacks ignore them because
        // error_ is set.
        if (error->level >= XML_ERR_ERROR) {
            if (!reader.error_)
                reader.error_ = LoadError{reader.source_.name(), line, column, std::move(message)};
        } else {
            reader.warn(LoadError{reader.source_.name(), line, column, std::move(message)});
        }
    }

    // ---- Positions and problems ---------------------------------------------------------------

    LoadError here(std::string message) const {
        // Clamped before the conversion, since a negative int would turn into a huge unsigned
        // number.
        auto line = static_cast<std::size_t>(std::max(0, xmlSAX2GetLineNumber(ctxt_)));
        auto column = static_cast<std::size_t>(std::max(0, xmlSAX2GetColumnNumber(ctxt_)));
        return LoadError{source_.name(), line, column, std::move(message)};
    }

    // Keeps the first problem, since later ones are often its consequences. It does not throw:
    // control comes back to the caller, which must return without touching the graph or the
    // frames.
    void fail(std::string message) {
        if (!error_) error_ = here(std::move(message));
        xmlStopParser(ctxt_);
    }

    void warn(LoadError warning) {
        // The counter rises even when the text is dropped.
        if (warningCount_++ < kMaxWarnings) warnings_.push_back(warning.toString());
    }

    // ---- IRIs -------------------------------------------------------------------------------

    const std::string& base() const { return bases_[baseDepth_]; }

    // `out` must be neither refText_ nor the string that `ref` points into, because both are
    // overwritten here.
    void resolveInto(std::string_view ref, std::string& out) {
        if (resolvesToItself(ref)) {
            out.assign(ref);
            return;
        }
        // Raptor expects NUL-terminated strings, and an attribute value is not one.
        refText_.assign(ref);
        const std::string& against = base();
        // Room for both strings and some spare bytes: a base of 20 characters and a reference of 5
        // give a buffer of 41. The real length is set after the call.
        out.resize(against.size() + ref.size() + 16);
        std::size_t length = raptor_uri_resolve_uri_reference(
            reinterpret_cast<const unsigned char*>(against.c_str()),
            reinterpret_cast<const unsigned char*>(refText_.c_str()),
            reinterpret_cast<unsigned char*>(out.data()), out.size());
        if (length == 0) {
            out.assign(ref); // not a reference Raptor can resolve: keep it as written
        } else {
            out.resize(length);
        }
    }

    // The shortcut hands an absolute IRI to the graph without a copy; the other path goes through
    // the shared buffer iriText_.
    RdfNodeId iriNode(std::string_view ref) {
        if (resolvesToItself(ref)) return graph_.iriNode(ref);
        resolveInto(ref, iriText_);
        return graph_.iriNode(iriText_);
    }

    // rdf:ID="x" names base#x.
    RdfNodeId idNode(std::string_view id) {
        const std::string& b = base();
        // Without a '#', find returns npos and min turns it into the whole length. A base ending
        // in "o#v1" and the ID "A" give "o#A", and so does a base ending in "o".
        iriText_.assign(b, 0, std::min(b.find('#'), b.size()));
        iriText_.append("#").append(id);
        return graph_.iriNode(iriText_);
    }

    // The IRI of an element or attribute name. libxml2 hands out names from its dictionary,
    // so the same name comes back at the same addresses: remember the last node per address
    // pair, and check the text before trusting it.
    RdfNodeId elementIri(const xmlChar* uri, const xmlChar* localname) {
        // Mixes the two addresses into one of the slots. Names that collide simply replace each
        // other, which costs a graph lookup but does not change the result.
        auto key = (reinterpret_cast<std::uintptr_t>(localname) * 31 +
                    reinterpret_cast<std::uintptr_t>(uri)) >>
                   3;
        NameEntry& entry = names_[key % names_.size()];
        std::string_view u = view(uri);
        std::string_view l = view(localname);
        if (entry.uri == uri && entry.localname == localname) {
            std::string_view known = graph_.iri(entry.node).string();
            // The lengths are compared first, so that cutting the known IRI at the end of the
            // namespace stays in range. Comparing the two halves in place avoids joining them for
            // each element.
            if (known.size() == u.size() + l.size() && known.substr(0, u.size()) == u &&
                known.substr(u.size()) == l)
                return entry.node;
        }
        iriText_.assign(u).append(l);
        entry = NameEntry{uri, localname, graph_.iriNode(iriText_)};
        return entry.node;
    }

    // Creates the node on first use and keeps it in `slot`. `local` is read only that first time,
    // so a slot must be used with one name throughout. The call may overwrite iriText_, so nothing
    // needed later may be left there.
    RdfNodeId rdfTerm(RdfNodeId& slot, std::string_view local) {
        if (slot == kNoRdfNode) {
            iriText_.assign(vocabulary::kRdf).append(local);
            slot = graph_.iriNode(iriText_);
        }
        return slot;
    }

    // ---- Grammar ----------------------------------------------------------------------------

    // Reads the attributes of an element; false (after failing) when one is not allowed.
    bool readAttributes(int count, const xmlChar** attributes, Frame& frame) {
        Attributes& a = attributes_;
        a.reset(attributes);
        for (int i = 0; i < count; ++i) {
            // libxml2 describes each attribute by five pointers: local name, prefix, namespace,
            // and the start and end of the value.
            const xmlChar** at = attributes + 5 * i;
            std::string_view local = view(at[0]);
            std::string_view uri = view(at[2]);
            std::string_view value = view(at[3], at[4]);
            if (uri == kXmlNamespace) {
                if (local == "base") {
                    // The new base is resolved against the enclosing one, because baseDepth_ rises
                    // only afterwards. The IRIs in this tag are resolved after the loop has ended,
                    // so xml:base applies to them wherever it stands among the attributes.
                    std::size_t next = baseDepth_ + 1;
                    if (bases_.size() <= next) bases_.emplace_back();
                    resolveInto(value, scratch_);
                    bases_[next].assign(scratch_);
                    baseDepth_ = next;
                    frame.ownsBase = true;
                } else if (local == "lang") {
                    std::size_t next = languageDepth_ + 1;
                    if (languages_.size() <= next) languages_.emplace_back();
                    // An empty xml:lang is stored like any other and so cancels the language of an
                    // outer element.
                    languages_[next].assign(value);
                    languageDepth_ = next;
                    frame.ownsLanguage = true;
                }
                // Other xml: attributes, such as xml:space, are skipped without a warning.
                continue;
            }
            bool rdf = uri == vocabulary::kRdf;
            // A missing namespace is tolerated for the names that can only be meant as RDF; any
            // other such attribute would have no IRI to serve as a predicate.
            if (at[2] == nullptr) {
                if (local != "about" && local != "ID" && local != "nodeID" && local != "resource" &&
                    local != "parseType" && local != "datatype" && local != "type") {
                    warn(here("the attribute '" + std::string(local) +
                              "' has no namespace IRI and is ignored"));
                    continue;
                }
                warn(here("the attribute '" + std::string(local) +
                          "' has no namespace IRI; read as rdf:" + std::string(local)));
                rdf = true;
            }
            if (!rdf) {
                a.properties.push_back(i);
                continue;
            }
            // Values are only recorded here. Which combinations are allowed differs between node
            // and property elements, so startNode and startProperty check that.
            if (local == "about") {
                a.about = value, a.hasAbout = true;
            } else if (local == "ID") {
                a.id = value, a.hasId = true;
            } else if (local == "nodeID") {
                a.nodeId = value, a.hasNodeId = true;
            } else if (local == "resource") {
                a.resource = value, a.hasResource = true;
            } else if (local == "parseType") {
                a.parseType = value, a.hasParseType = true;
            } else if (local == "datatype") {
                a.datatype = value, a.hasDatatype = true;
            } else if (local == "RDF" || local == "Description" || local == "li" ||
                       local == "aboutEach" || local == "aboutEachPrefix" || local == "bagID") {
                fail("rdf:" + std::string(local) + " is not allowed as an attribute");
                return false;
            } else {
                // Remaining RDF names, rdf:type among them, are property attributes too.
                a.properties.push_back(i);
            }
        }
        return true;
    }

    // Reads the attributes of the current start tag, so it must run before that callback returns.
    void addPropertyAttributes(RdfNodeId subject) {
        for (int i : attributes_.properties) {
            const xmlChar** at = attributes_.all + 5 * i;
            std::string_view value = view(at[3], at[4]);
            // Only rdf:type may be written without its namespace here (see readAttributes).
            if (at[2] == nullptr || (view(at[2]) == vocabulary::kRdf && view(at[0]) == "type")) {
                // The value of rdf:type is an IRI, resolved against the base, whereas the other
                // property attributes give literals.
                graph_.addTriple(subject, rdfTerm(rdfType_, "type"), iriNode(value));
                continue;
            }
            // The literal takes the language in force, including an xml:lang from this same tag.
            graph_.addTriple(subject, elementIri(at[2], at[0]),
                             graph_.literalNode(value, {}, languages_[languageDepth_]));
        }
    }

    // With an rdf:ID on the property element, five triples are added: the statement itself and
    // four that describe it.
    void addStatement(RdfNodeId s, RdfNodeId p, RdfNodeId o, RdfNodeId reification) {
        graph_.addTriple(s, p, o);
        if (reification == kNoRdfNode) return;
        graph_.addTriple(reification, rdfTerm(rdfType_, "type"),
                         rdfTerm(rdfStatement_, "Statement"));
        graph_.addTriple(reification, rdfTerm(rdfSubject_, "subject"), s);
        graph_.addTriple(reification, rdfTerm(rdfPredicate_, "predicate"), p);
        graph_.addTriple(reification, rdfTerm(rdfObject_, "object"), o);
    }

    void startElement(const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                      int namespaceCount, const xmlChar** namespaces, int attributeCount,
                      const xmlChar** attributes) {
        if (error_) return;
        graph_.passed(source_.bytesRead());
        // Inside an XML literal, elements are copied as text and get no frame. The property sets
        // the depth to 1; <b> raises it to 2, and </b> is written and lowers it to 1 again. An end
        // tag met at depth 1 therefore belongs to the property itself.
        if (literalDepth_ > 0) {
            writeLiteralStart(localname, prefix, namespaceCount, namespaces, attributeCount,
                              attributes);
            ++literalDepth_;
            return;
        }
        if (frames_.size() >= kMaxRdfXmlDepth) {
            fail("elements nest deeper than " + std::to_string(kMaxRdfXmlDepth) + " levels");
            return;
        }
        std::string_view local = view(localname);
        if (uri == nullptr) {
            fail("the element '" + std::string(local) + "' has no namespace IRI");
            return;
        }
        bool rdf = view(uri) == vocabulary::kRdf;
        Frame frame{Content::PropertyElements};
        frame.textStart = text_.size();
        if (!readAttributes(attributeCount, attributes, frame)) return;
        // rdf:RDF may be left out when the document holds a single node element, which is then the
        // root.
        if (frames_.empty()) {
            if (rdf && local == "RDF") {
                frame.content = Content::NodeElements;
                frames_.push_back(frame);
            } else {
                startNode(frame, rdf, local, uri, localname);
            }
            return;
        }
        switch (frames_.back().content) {
        case Content::NodeElements:
        case Content::Collection:
            startNode(frame, rdf, local, uri, localname);
            break;
        case Content::Object:
            // Only white space may stand before a nested node element. Text after it is caught in
            // characters(), because startNode has by then changed the parent to Empty.
            if (!isBlank(std::string_view(text_).substr(frames_.back().textStart))) {
                fail("a property element holds both text and an element");
                return;
            }
            // Drops that white space. The new frame took its offset before the cut, so it has to
            // be taken again.
            text_.resize(frames_.back().textStart);
            frame.textStart = text_.size();
            startNode(frame, rdf, local, uri, localname);
            break;
        case Content::PropertyElements:
            startProperty(frame, rdf, local, uri, localname);
            break;
        case Content::Empty:
            fail("the element '" + std::string(local) + "' is not allowed here");
            break;
        case Content::XmlLiteral:
            break; // handled above
        }
    }

    void startNode(Frame& frame, bool rdf, std::string_view local, const xmlChar* uri,
                   const xmlChar* localname) {
        // Names that the RDF/XML grammar reserves for syntax. Others in the namespace, such as
        // rdf:Seq or rdf:List, are ordinary types.
        if (rdf && local != "Description" &&
            (local == "RDF" || local == "ID" || local == "about" || local == "li" ||
             local == "nodeID" || local == "resource" || local == "parseType" ||
             local == "datatype" || local == "bagID" || local == "aboutEach" ||
             local == "aboutEachPrefix")) {
            fail("rdf:" + std::string(local) + " cannot be a node element");
            return;
        }
        const Attributes& a = attributes_;
        // The flags add up as integers, so any two of them together exceed 1.
        if (a.hasAbout + a.hasId + a.hasNodeId > 1) {
            fail("a node element has more than one of rdf:about, rdf:ID and rdf:nodeID");
            return;
        }
        if (a.hasResource || a.hasParseType || a.hasDatatype) {
            fail("rdf:resource, rdf:parseType and rdf:datatype are not allowed on a node element");
            return;
        }
        // The same rdf:nodeID label refers to the same blank node across the document; an element
        // without any name gets a new one.
        RdfNodeId subject = a.hasAbout    ? iriNode(a.about)
                            : a.hasId     ? idNode(a.id)
                            : a.hasNodeId ? graph_.blankNode(a.nodeId)
                                          : graph_.freshBlankNode();
        if (!frames_.empty()) {
            // This reference must not be used after the push_back at the end, which may move the
            // frames.
            Frame& parent = frames_.back();
            if (parent.content == Content::Object) {
                parent.object = subject;
                // Closes the property to a second node element and to text. Its statement waits
                // for the end tag, so the triples of the nested node come before it.
                parent.content = Content::Empty;
                parent.emitOnEnd = true;
            } else if (parent.content == Content::Collection) {
                // Each member gets a list cell, and the first cell is remembered as the object of
                // the property. For two members the first cell points to the second here, and the
                // end tag ties the second to rdf:nil.
                RdfNodeId cell = graph_.freshBlankNode();
                if (parent.lastCell == kNoRdfNode) {
                    parent.object = cell;
                } else {
                    graph_.addTriple(parent.lastCell, rdfTerm(rdfRest_, "rest"), cell);
                }
                graph_.addTriple(cell, rdfTerm(rdfFirst_, "first"), subject);
                parent.lastCell = cell;
            }
        }
        // A typed node element such as <owl:Class> states its type through its own name;
        // rdf:Description states none.
        if (!(rdf && local == "Description"))
            graph_.addTriple(subject, rdfTerm(rdfType_, "type"), elementIri(uri, localname));
        addPropertyAttributes(subject);
        frame.content = Content::PropertyElements;
        frame.subject = subject;
        frames_.push_back(frame);
    }

    void startProperty(Frame& frame, bool rdf, std::string_view local, const xmlChar* uri,
                       const xmlChar* localname) {
        if (rdf && (local == "RDF" || local == "Description" || local == "ID" || local == "about" ||
                    local == "nodeID" || local == "resource" || local == "parseType" ||
                    local == "datatype" || local == "bagID" || local == "aboutEach" ||
                    local == "aboutEachPrefix")) {
            fail("rdf:" + std::string(local) + " cannot be a property element");
            return;
        }
        Frame& parent = frames_.back();
        frame.subject = parent.subject;
        // Successive rdf:li elements become rdf:_1, rdf:_2 and so on. An rdf:_5 written out in the
        // document does not move the counter.
        if (rdf && local == "li") {
            iriText_.assign(vocabulary::kRdf)
                .append("_")
                .append(std::to_string(parent.nextMember++));
            frame.predicate = graph_.iriNode(iriText_);
        } else {
            frame.predicate = elementIri(uri, localname);
        }
        const Attributes& a = attributes_;
        if (a.hasAbout) {
            fail("rdf:about is not allowed on a property element");
            return;
        }
        if (a.hasId) frame.reification = idNode(a.id);
        if (a.hasParseType) {
            // rdf:ID is not in this list and may stand beside rdf:parseType.
            if (a.hasResource || a.hasNodeId || a.hasDatatype || !a.properties.empty()) {
                fail("a property element with rdf:parseType has other RDF attributes");
                return;
            }
            if (a.parseType == "Resource") {
                RdfNodeId object = graph_.freshBlankNode();
                // Added before the subject is replaced: the new blank node is the object of this
                // statement and the subject of the child elements.
                addStatement(frame.subject, frame.predicate, object, frame.reification);
                frame.subject = object;
                frame.content = Content::PropertyElements;
            } else if (a.parseType == "Collection") {
                // Nothing is added yet, since the end tag must first show whether there were
                // members.
                frame.content = Content::Collection;
            } else {
                // RDF/XML has unknown parseType values read as "Literal", so there is no error
                // branch.
                frame.content = Content::XmlLiteral;
                literalDepth_ = 1;
            }
            frames_.push_back(frame);
            return;
        }
        if (a.hasResource + a.hasNodeId > 1) {
            fail("a property element has both rdf:resource and rdf:nodeID");
            return;
        }
        // Property attributes alone also mean that the object is a node; without a name it becomes
        // a new blank node.
        if (a.hasResource || a.hasNodeId || !a.properties.empty()) {
            if (a.hasDatatype) {
                fail("rdf:datatype is not allowed on a property element with a node object");
                return;
            }
            RdfNodeId object = a.hasResource ? iriNode(a.resource)
                               : a.hasNodeId ? graph_.blankNode(a.nodeId)
                                             : graph_.freshBlankNode();
            addStatement(frame.subject, frame.predicate, object, frame.reification);
            // The attributes describe the object, not the node that holds this property.
            addPropertyAttributes(object);
            // emitOnEnd stays false, so the end tag does not add the statement a second time.
            frame.content = Content::Empty;
            frames_.push_back(frame);
            return;
        }
        if (a.hasDatatype) frame.datatype = iriNode(a.datatype);
        // Whether this holds text or a node element is not known yet. It counts as a literal until
        // a child element arrives.
        frame.content = Content::Object;
        frames_.push_back(frame);
    }

    void endElement(const xmlChar* localname, const xmlChar* prefix) {
        if (error_) return;
        // An end tag inside the literal is always written out, so <br/> is stored as <br></br>.
        if (literalDepth_ > 1) {
            text_ += "</";
            appendQName(text_, prefix, localname);
            text_ += '>';
            --literalDepth_;
            return;
        }
        if (frames_.empty()) return;
        Frame frame = frames_.back();
        switch (frame.content) {
        case Content::NodeElements:
        case Content::PropertyElements:
            break;
        case Content::Empty:
            // False when the start tag has already added the statement; true when the object was a
            // nested node element.
            if (frame.emitOnEnd)
                addStatement(frame.subject, frame.predicate, frame.object, frame.reification);
            break;
        case Content::Object: {
            // A typed literal carries no language, so rdf:datatype hides any xml:lang in force. An
            // element without content gives the empty literal.
            std::string_view datatype =
                frame.datatype != kNoRdfNode ? graph_.iri(frame.datatype).string() : "";
            std::string_view language =
                frame.datatype != kNoRdfNode ? "" : std::string_view(languages_[languageDepth_]);
            RdfNodeId literal = graph_.literalNode(std::string_view(text_).substr(frame.textStart),
                                                   datatype, language);
            addStatement(frame.subject, frame.predicate, literal, frame.reification);
            break;
        }
        case Content::Collection: {
            RdfNodeId nil = rdfTerm(rdfNil_, "nil");
            // An empty collection has no cells and is rdf:nil itself.
            if (frame.lastCell == kNoRdfNode) {
                addStatement(frame.subject, frame.predicate, nil, frame.reification);
            } else {
                graph_.addTriple(frame.lastCell, rdfTerm(rdfRest_, "rest"), nil);
                addStatement(frame.subject, frame.predicate, frame.object, frame.reification);
            }
            break;
        }
        case Content::XmlLiteral: {
            // Must return to 0, or the elements that follow would be copied as text instead of
            // being read.
            literalDepth_ = 0;
            iriText_.assign(vocabulary::kRdf).append("XMLLiteral");
            std::string datatype = iriText_;
            RdfNodeId literal =
                graph_.literalNode(std::string_view(text_).substr(frame.textStart), datatype, {});
            addStatement(frame.subject, frame.predicate, literal, frame.reification);
            break;
        }
        }
        // Removes the text of this element only. This and the two steps after it must follow the
        // switch, which still reads the text and the language.
        text_.resize(frame.textStart);
        if (frame.ownsBase) --baseDepth_;
        if (frame.ownsLanguage) --languageDepth_;
        frames_.pop_back();
    }

    void characters(std::string_view text) {
        // The parser may deliver one run of text in several pieces, so the pieces are collected,
        // and judged only at the next tag.
        if (error_ || frames_.empty()) return;
        switch (frames_.back().content) {
        case Content::Object:
            text_.append(text);
            break;
        case Content::XmlLiteral:
            appendEscaped(text_, text, false);
            break;
        default:
            // White space used for indentation between elements is ignored.
            if (!isBlank(text)) fail("text is not allowed here");
        }
    }

    void writeLiteralStart(const xmlChar* localname, const xmlChar* prefix, int namespaceCount,
                           const xmlChar** namespaces, int attributeCount,
                           const xmlChar** attributes) {
        text_ += '<';
        appendQName(text_, prefix, localname);
        // Namespaces come as pairs of prefix and IRI, with a null prefix for the default
        // namespace.
        for (int i = 0; i < namespaceCount; ++i) {
            text_ += " xmlns";
            if (namespaces[2 * i] != nullptr) text_.append(":").append(view(namespaces[2 * i]));
            text_ += "=\"";
            appendEscaped(text_, view(namespaces[2 * i + 1]), true);
            text_ += '"';
        }
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** at = attributes + 5 * i;
            text_ += ' ';
            appendQName(text_, at[1], at[0]);
            text_ += "=\"";
            appendEscaped(text_, view(at[3], at[4]), true);
            text_ += '"';
        }
        text_ += '>';
    }

    DocumentSource& source_;
    RdfGraph& graph_;
    std::vector<std::string>& warnings_;
    // Needed by here() and fail(), so it has to be set before the first callback runs.
    xmlParserCtxtPtr ctxt_ = nullptr;
    std::optional<LoadError> error_;
    std::size_t warningCount_ = 0;
    std::vector<Frame> frames_;
    std::vector<std::string> bases_; // [0] is the document's; strings are reused
    // Index of the base in force. Leaving an element only lowers it, so the strings above keep
    // their memory for the next xml:base.
    std::size_t baseDepth_ = 0;
    std::vector<std::string> languages_; // [0] is empty
    std::size_t languageDepth_ = 0;
    std::size_t literalDepth_ = 0; // elements open inside a parseType="Literal" property
    std::string text_;             // text of the open literals
    // Shared scratch space: its contents last only until the next helper that builds an IRI.
    std::string iriText_;
    std::string refText_;
    std::string scratch_;
    Attributes attributes_;
    // One remembered element or attribute name. The stored addresses are only compared and not
    // read through.
    struct NameEntry {
        const xmlChar* uri = nullptr;
        const xmlChar* localname = nullptr;
        RdfNodeId node = kNoRdfNode;
    };
    std::array<NameEntry, 512> names_{};
    // These nodes belong to graph_ and are filled in by rdfTerm when first needed.
    RdfNodeId rdfType_ = kNoRdfNode;
    RdfNodeId rdfFirst_ = kNoRdfNode;
    RdfNodeId rdfRest_ = kNoRdfNode;
    RdfNodeId rdfNil_ = kNoRdfNode;
    RdfNodeId rdfStatement_ = kNoRdfNode;
    RdfNodeId rdfSubject_ = kNoRdfNode;
    RdfNodeId rdfPredicate_ = kNoRdfNode;
    RdfNodeId rdfObject_ = kNoRdfNode;
};

} // namespace

// Each call uses a new reader. On an error, the triples added up to that point remain in the
// graph; nullopt means that the whole document was read.
std::optional<LoadError> readRdfXmlTriples(DocumentSource& source, RdfGraph& graph,
                                           std::vector<std::string>& warnings) {
    RdfXmlReader reader(source, graph, warnings);
    return reader.run();
}

} // namespace dozuv
