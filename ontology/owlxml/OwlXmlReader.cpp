#include "OwlXmlReader.h"

#include "ontology/IriCache.h"
#include "ontology/OWLOntologyManager.h"
#include "ontology/XmlPushParser.h"
#include "ontology/rdf/RdfVocabulary.h"

#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>

namespace dozuv {
namespace {

constexpr std::string_view kOwlNamespace = "http://www.w3.org/2002/07/owl#";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::size_t kMaxReaderWarnings = 100;

// What an element of the OWL/XML vocabulary stands for.
enum class ElementRole : std::uint8_t {
    Ontology,
    Prefix,
    Import,
    Entity,              // Class, Datatype, ... with an IRI or abbreviatedIRI attribute
    AnonymousIndividual, // nodeID attribute
    Literal,
    FullIri,        // <IRI>text</IRI>
    AbbreviatedIri, // <AbbreviatedIRI>pre:local</AbbreviatedIRI>
    Structure,      // expressions, annotations and axioms, built from their children
    Unknown,        // skipped with its content
};

struct ElementInfo {
    ElementRole role;
    TermKind kind;
};

const std::unordered_map<std::string_view, ElementInfo>& elementTable() {
    static const auto table = [] {
        std::unordered_map<std::string_view, ElementInfo> t;
        for (int k = 0; k <= static_cast<int>(kLastAxiomKind); ++k) {
            auto kind = static_cast<TermKind>(k);
            ElementRole role = isEntityKind(kind) ? ElementRole::Entity : ElementRole::Structure;
            switch (kind) {
            case TermKind::AnonymousIndividual:
                role = ElementRole::AnonymousIndividual;
                break;
            case TermKind::Literal:
                role = ElementRole::Literal;
                break;
            case TermKind::IRI:
                role = ElementRole::FullIri;
                break;
            case TermKind::PropertySet:
                continue; // not an element: built for HasKey
            default:
                break;
            }
            t.emplace(termKindName(kind), ElementInfo{role, kind});
        }
        t.emplace("Ontology", ElementInfo{ElementRole::Ontology, TermKind::Class});
        t.emplace("Prefix", ElementInfo{ElementRole::Prefix, TermKind::Class});
        t.emplace("Import", ElementInfo{ElementRole::Import, TermKind::Class});
        t.emplace("AbbreviatedIRI", ElementInfo{ElementRole::AbbreviatedIri, TermKind::IRI});
        return t;
    }();
    return table;
}

std::string_view text(const xmlChar* s) {
    return s != nullptr ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view{};
}

bool hasScheme(std::string_view iri) {
    std::size_t i = 0;
    while (i < iri.size() && (std::isalnum(static_cast<unsigned char>(iri[i])) || iri[i] == '+' ||
                              iri[i] == '-' || iri[i] == '.'))
        ++i;
    return i > 0 && i < iri.size() && iri[i] == ':' &&
           std::isalpha(static_cast<unsigned char>(iri[0]));
}

// ---- Shapes of well-formed structures ----------------------------------------------------

bool isClassExpression(const TermStore& s, TermId t) {
    return isClassExpressionKind(s.kind(t));
}
bool isObjectPropertyExpression(const TermStore& s, TermId t) {
    return s.kind(t) == TermKind::ObjectProperty || s.kind(t) == TermKind::ObjectInverseOf;
}
bool isDataProperty(const TermStore& s, TermId t) {
    return s.kind(t) == TermKind::DataProperty;
}
bool isAnnotationProperty(const TermStore& s, TermId t) {
    return s.kind(t) == TermKind::AnnotationProperty;
}
bool isIndividual(const TermStore& s, TermId t) {
    return s.kind(t) == TermKind::NamedIndividual || s.kind(t) == TermKind::AnonymousIndividual;
}
bool isLiteral(const TermStore& s, TermId t) {
    return s.kind(t) == TermKind::Literal;
}
bool isDataRange(const TermStore& s, TermId t) {
    TermKind k = s.kind(t);
    return k == TermKind::Datatype ||
           (k >= TermKind::DataIntersectionOf && k <= TermKind::DatatypeRestriction);
}
bool isAnnotationSubject(const TermStore& s, TermId t) {
    return s.kind(t) == TermKind::IRI || s.kind(t) == TermKind::AnonymousIndividual;
}
bool isAnnotationValue(const TermStore& s, TermId t) {
    return isAnnotationSubject(s, t) || isLiteral(s, t);
}

using Shape = bool (*)(const TermStore&, TermId);

// `ops` is `fixed` followed by one or more operands matching `repeated` (when given).
bool matches(const TermStore& s, std::span<const TermId> ops, std::initializer_list<Shape> fixed,
             Shape repeated = nullptr) {
    if (ops.size() < fixed.size() + (repeated ? 1 : 0)) return false;
    if (!repeated && ops.size() != fixed.size()) return false;
    std::size_t i = 0;
    for (Shape shape : fixed)
        if (!shape(s, ops[i++])) return false;
    for (; i < ops.size(); ++i)
        if (!repeated(s, ops[i])) return false;
    return true;
}

// True when `ops` (the arguments, annotations excluded) fit a structure of kind `kind`.
bool isWellFormed(const TermStore& s, TermKind kind, std::span<const TermId> ops) {
    using K = TermKind;
    switch (kind) {
    case K::ObjectInverseOf:
        return ops.size() == 1 && s.kind(ops[0]) == TermKind::ObjectProperty;
    case K::ObjectPropertyChain:
        return matches(s, ops, {}, isObjectPropertyExpression);
    case K::DataIntersectionOf:
    case K::DataUnionOf:
        return matches(s, ops, {}, isDataRange);
    case K::DataComplementOf:
        return matches(s, ops, {isDataRange});
    case K::DataOneOf:
        return matches(s, ops, {}, isLiteral);
    case K::DatatypeRestriction:
        return matches(
            s, ops,
            {[](const TermStore& st, TermId t) { return st.kind(t) == TermKind::Datatype; }},
            [](const TermStore& st, TermId t) { return st.kind(t) == TermKind::FacetRestriction; });
    case K::FacetRestriction:
        return matches(s, ops, {isLiteral});
    case K::ObjectIntersectionOf:
    case K::ObjectUnionOf:
        return matches(s, ops, {}, isClassExpression);
    case K::ObjectComplementOf:
        return matches(s, ops, {isClassExpression});
    case K::ObjectOneOf:
        return matches(s, ops, {}, isIndividual);
    case K::ObjectSomeValuesFrom:
    case K::ObjectAllValuesFrom:
    case K::ObjectMinCardinality:
    case K::ObjectMaxCardinality:
    case K::ObjectExactCardinality:
    case K::ObjectPropertyDomain:
    case K::ObjectPropertyRange:
        return matches(s, ops, {isObjectPropertyExpression, isClassExpression});
    case K::ObjectHasValue:
        return matches(s, ops, {isObjectPropertyExpression, isIndividual});
    case K::ObjectHasSelf:
    case K::FunctionalObjectProperty:
    case K::InverseFunctionalObjectProperty:
    case K::ReflexiveObjectProperty:
    case K::IrreflexiveObjectProperty:
    case K::SymmetricObjectProperty:
    case K::AsymmetricObjectProperty:
    case K::TransitiveObjectProperty:
        return matches(s, ops, {isObjectPropertyExpression});
    case K::DataSomeValuesFrom:
    case K::DataAllValuesFrom:
        return ops.size() >= 2 && isDataRange(s, ops.back()) &&
               matches(s, ops.first(ops.size() - 1), {}, isDataProperty);
    case K::DataHasValue:
        return matches(s, ops, {isDataProperty, isLiteral});
    case K::DataMinCardinality:
    case K::DataMaxCardinality:
    case K::DataExactCardinality:
    case K::DataPropertyRange:
        return matches(s, ops, {isDataProperty, isDataRange});
    case K::Annotation:
        return matches(s, ops, {isAnnotationProperty, isAnnotationValue});
    case K::Declaration:
        return ops.size() == 1 && isEntityKind(s.kind(ops[0]));
    case K::SubClassOf:
        return matches(s, ops, {isClassExpression, isClassExpression});
    case K::EquivalentClasses:
    case K::DisjointClasses:
        return matches(s, ops, {}, isClassExpression);
    case K::DisjointUnion:
        return matches(
            s, ops, {[](const TermStore& st, TermId t) { return st.kind(t) == TermKind::Class; }},
            isClassExpression);
    case K::SubObjectPropertyOf:
        return ops.size() == 2 && isObjectPropertyExpression(s, ops[1]) &&
               (isObjectPropertyExpression(s, ops[0]) ||
                s.kind(ops[0]) == TermKind::ObjectPropertyChain);
    case K::EquivalentObjectProperties:
    case K::DisjointObjectProperties:
        return matches(s, ops, {}, isObjectPropertyExpression);
    case K::InverseObjectProperties:
        return matches(s, ops, {isObjectPropertyExpression, isObjectPropertyExpression});
    case K::SubDataPropertyOf:
        return matches(s, ops, {isDataProperty, isDataProperty});
    case K::EquivalentDataProperties:
    case K::DisjointDataProperties:
        return matches(s, ops, {}, isDataProperty);
    case K::DataPropertyDomain:
        return matches(s, ops, {isDataProperty, isClassExpression});
    case K::FunctionalDataProperty:
        return matches(s, ops, {isDataProperty});
    case K::DatatypeDefinition:
        return matches(
            s, ops,
            {[](const TermStore& st, TermId t) { return st.kind(t) == TermKind::Datatype; },
             isDataRange});
    case K::HasKey:
        return ops.size() == 3 && isClassExpression(s, ops[0]) &&
               s.kind(ops[1]) == TermKind::PropertySet && s.kind(ops[2]) == TermKind::PropertySet;
    case K::SameIndividual:
    case K::DifferentIndividuals:
        return matches(s, ops, {}, isIndividual);
    case K::ClassAssertion:
        return matches(s, ops, {isClassExpression, isIndividual});
    case K::ObjectPropertyAssertion:
    case K::NegativeObjectPropertyAssertion:
        return matches(s, ops, {isObjectPropertyExpression, isIndividual, isIndividual});
    case K::DataPropertyAssertion:
    case K::NegativeDataPropertyAssertion:
        return matches(s, ops, {isDataProperty, isIndividual, isLiteral});
    case K::AnnotationAssertion:
        return matches(s, ops, {isAnnotationProperty, isAnnotationSubject, isAnnotationValue});
    case K::SubAnnotationPropertyOf:
        return matches(s, ops, {isAnnotationProperty, isAnnotationProperty});
    case K::AnnotationPropertyDomain:
    case K::AnnotationPropertyRange:
        return matches(s, ops, {isAnnotationProperty, [](const TermStore& st, TermId t) {
                                    return st.kind(t) == TermKind::IRI;
                                }});
    default:
        return false;
    }
}

// ---- The reader --------------------------------------------------------------------------

// Entities are expanded so that documents may use internal ones ("&xsd;string"), but an
// external entity would read a file named by the document: refused while this thread reads
// OWL/XML. The loader is libxml2's process-wide hook, installed once; other threads and other
// users of libxml2 keep the loader they had.
thread_local bool refuseExternalEntities = false;
xmlExternalEntityLoader previousEntityLoader = nullptr;

xmlParserInputPtr loadExternalEntity(const char* url, const char* id, xmlParserCtxtPtr context) {
    if (refuseExternalEntities) return nullptr;
    return previousEntityLoader != nullptr ? previousEntityLoader(url, id, context) : nullptr;
}

class ExternalEntityRefusal {
public:
    ExternalEntityRefusal() {
        static std::once_flag installed;
        std::call_once(installed, [] {
            previousEntityLoader = xmlGetExternalEntityLoader();
            xmlSetExternalEntityLoader(loadExternalEntity);
        });
        refuseExternalEntities = true;
    }
    ~ExternalEntityRefusal() { refuseExternalEntities = false; }
    ExternalEntityRefusal(const ExternalEntityRefusal&) = delete;
    ExternalEntityRefusal& operator=(const ExternalEntityRefusal&) = delete;
};

// One open element.
struct Frame {
    ElementRole role;
    TermKind kind;
    std::uint32_t operandStart; // its children's terms start here in `operands_`
    std::uint64_t value = 0;    // cardinality, or facet IRI index
    bool broken = false;        // a child was unknown or malformed: drop this structure
    std::size_t line = 0;
    TermId leaf = kNoTerm; // an entity or anonymous individual, known at the start tag
};

class OwlXmlReader {
public:
    OwlXmlReader(DocumentSource& source, OWLOntology& ontology, std::vector<std::string>& warnings)
        : source_(source), ontology_(ontology), terms_(ontology.mutableTerms()),
          warnings_(warnings), documentNumber_(ontology.manager().nextDocumentNumber()) {}

    std::optional<LoadError> run() {
        ExternalEntityRefusal refusal;
        bases_.assign(1, Base{0, baseUri()});
        xmlSAXHandler sax = saxHandlerFor({&OwlXmlReader::onStartElement, &OwlXmlReader::onEndElement,
                                           &OwlXmlReader::onCharacters, &OwlXmlReader::onXmlError});
        // No XML_PARSE_HUGE: libxml2's own limits on entity amplification, nesting depth and
        // the length of one text node stay on, so a hostile document fails fast.
        bool wellFormed = false;
        std::optional<LoadError> sourceError =
            pushXmlDocument(source_, sax, this, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOCDATA,
                            ctxt_, error_, wellFormed);
        if (sourceError) return sourceError;
        if (error_) return error_;
        if (!wellFormed) return LoadError{source_.name(), 0, 0, "malformed XML"};
        if (!sawOntology_) return LoadError{source_.name(), 0, 0, "no OWL/XML Ontology element"};
        if (warningCount_ > kMaxReaderWarnings)
            warnings_.push_back(source_.name() + ": " +
                                std::to_string(warningCount_ - kMaxReaderWarnings) +
                                " more skipped elements");
        return std::nullopt;
    }

private:
    static OwlXmlReader& of(void* context) {
        return *static_cast<OwlXmlReader*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }

    static void onStartElement(void* context, const xmlChar* localName, const xmlChar* /*prefix*/,
                               const xmlChar* namespaceUri, int /*namespaceCount*/,
                               const xmlChar** /*namespaces*/, int attributeCount,
                               int /*defaulted*/, const xmlChar** attributes) {
        OwlXmlReader& self = of(context);
        if (self.error_) return;
        self.openElement(text(namespaceUri), text(localName),
                         std::span(attributes, static_cast<std::size_t>(attributeCount) * 5));
    }

    static void onEndElement(void* context, const xmlChar* /*localName*/,
                             const xmlChar* /*prefix*/, const xmlChar* /*namespaceUri*/) {
        OwlXmlReader& self = of(context);
        if (self.error_) return;
        self.closeElement();
    }

    static void onCharacters(void* context, const xmlChar* characters, int length) {
        OwlXmlReader& self = of(context);
        if (!self.collectingText_ || self.error_) return;
        // A literal or IRI arrives in pieces; it is held to libxml2's own limit on one text.
        if (self.text_.size() + static_cast<std::size_t>(length) > XML_MAX_TEXT_LENGTH) {
            self.error_ = self.positioned("a text longer than the XML parser's limit of "
                                          "10,000,000 bytes");
            xmlStopParser(self.ctxt_);
            return;
        }
        self.text_.append(reinterpret_cast<const char*>(characters),
                          static_cast<std::size_t>(length));
    }

    static void onXmlError(void* context, xmlError* error) {
        if (context == nullptr) return;
        OwlXmlReader* self = &of(context);
        if (error == nullptr || error->level < XML_ERR_ERROR) return;
        if (self->error_) return;
        std::string message = error->message != nullptr ? error->message : "XML error";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        if (std::optional<std::string> limit = limitHit(*error, message)) {
            // Positions inside an entity's text are of no use to the reader of the message:
            // name the place in the document where the parser stands.
            self->error_ = self->positioned(std::move(*limit));
            return;
        }
        self->error_ = LoadError{
            self->source_.name(), error->line > 0 ? static_cast<std::size_t>(error->line) : 0,
            error->int2 > 0 ? static_cast<std::size_t>(error->int2) : 0, std::move(message)};
    }

    // libxml2's words for the limits it keeps documents within, in the words of this reader.
    static std::optional<std::string> limitHit(const xmlError& error, std::string_view message) {
        if (error.code == XML_ERR_ENTITY_LOOP)
            return "entity expansion beyond the XML parser's limits (an entity that refers to "
                   "itself, or expands to far more text than the document holds)";
        if (message.starts_with("Excessive depth in document"))
            return "elements nested more than " + std::to_string(xmlParserMaxDepth) +
                   " deep: beyond the XML parser's limit";
        if (message.find("huge text node") != std::string_view::npos)
            return "a text longer than the XML parser's limit of 10,000,000 bytes";
        if (error.code == XML_ERR_NAME_TOO_LONG || message.find("too long") != std::string_view::npos)
            return std::string(message) + ": beyond the XML parser's limit";
        return std::nullopt;
    }

    std::string baseUri() const {
        if (source_.path().empty()) return "file:///" + source_.name();
        std::error_code ec;
        auto absolute = std::filesystem::absolute(source_.path(), ec);
        std::string path = (ec ? source_.path() : absolute).generic_string();
        xmlChar* escaped = xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(path.c_str()),
                                           reinterpret_cast<const xmlChar*>("/"));
        std::string result = "file://" + std::string(text(escaped));
        xmlFree(escaped);
        return result;
    }

    LoadError positioned(std::string message) const {
        int line = ctxt_ != nullptr ? xmlSAX2GetLineNumber(ctxt_) : 0;
        int column = ctxt_ != nullptr ? xmlSAX2GetColumnNumber(ctxt_) : 0;
        return LoadError{source_.name(), line > 0 ? static_cast<std::size_t>(line) : 0,
                         column > 0 ? static_cast<std::size_t>(column) : 0, std::move(message)};
    }

    void warn(std::string message) {
        if (warningCount_++ < kMaxReaderWarnings)
            warnings_.push_back(positioned(std::move(message)).toString());
    }

    // Resolves an IRI attribute or text against the element's base (xml:base or the file).
    OWLIRI resolve(std::string_view iri) {
        if (hasScheme(iri)) return OWLIRI::create(iri);
        std::string relative(iri);
        xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(relative.c_str()),
                                     reinterpret_cast<const xmlChar*>(base().c_str()));
        if (built == nullptr) return OWLIRI::create(iri);
        OWLIRI result = OWLIRI::create(text(built));
        xmlFree(built);
        return result;
    }

    std::optional<OWLIRI> expand(std::string_view abbreviated) {
        std::size_t colon = abbreviated.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        auto it = prefixes_.find(std::string(abbreviated.substr(0, colon)));
        if (it == prefixes_.end()) return std::nullopt;
        return OWLIRI::create(it->second + std::string(abbreviated.substr(colon + 1)));
    }

    // The term of `kind` (an entity kind, or TermKind::IRI) for an IRI written in full or
    // abbreviated; kNoTerm when the abbreviation's prefix is not declared. Each spelling is
    // resolved and looked up once; relative IRIs are resolved each time, as their base may
    // change from element to element.
    TermId iriTerm(std::string_view written, bool abbreviated, TermKind kind) {
        if (!abbreviated && !hasScheme(written)) return termFor(kind, resolve(written));
        IriCache& cache = abbreviated ? *abbreviatedIris_ : fullIris_;
        IriCache::EntryId entry = cache.find(written);
        if (entry == IriCache::kAbsent) {
            std::optional<OWLIRI> iri =
                abbreviated ? expand(written) : std::optional(OWLIRI::create(written));
            if (!iri) return kNoTerm;
            entry = cache.insert(written, *iri);
        }
        return cache.term(entry, kind, [&](TermKind k, OWLIRI iri) { return termFor(k, iri); });
    }

    TermId termFor(TermKind kind, OWLIRI iri) {
        return kind == TermKind::IRI ? terms_.iri(iri) : terms_.entity(kind, iri);
    }

    struct Attributes {
        std::string_view iri, abbreviatedIri, datatypeIri, cardinality, facet, nodeId, name,
            ontologyIri, versionIri, language;
        bool hasIri = false, hasAbbreviatedIri = false;
    };

    // The attribute values stay valid until the element's start has been handled. libxml2
    // lists each attribute as five pointers: local name, prefix, namespace, value, value end.
    static Attributes readAttributes(std::span<const xmlChar*> attributes) {
        Attributes a;
        for (std::size_t i = 0; i + 4 < attributes.size(); i += 5) {
            std::string_view local = text(attributes[i]);
            std::string_view ns = text(attributes[i + 2]);
            std::string_view value(reinterpret_cast<const char*>(attributes[i + 3]),
                                   static_cast<std::size_t>(attributes[i + 4] - attributes[i + 3]));
            if (ns == kXmlNamespace) {
                if (local == "lang") a.language = value;
                continue;
            }
            if (!ns.empty()) continue;
            if (local == "IRI") {
                a.iri = value;
                a.hasIri = true;
            } else if (local == "abbreviatedIRI") {
                a.abbreviatedIri = value;
                a.hasAbbreviatedIri = true;
            } else if (local == "datatypeIRI") {
                a.datatypeIri = value;
            } else if (local == "cardinality") {
                a.cardinality = value;
            } else if (local == "facet") {
                a.facet = value;
            } else if (local == "nodeID") {
                a.nodeId = value;
            } else if (local == "name") {
                a.name = value;
            } else if (local == "ontologyIRI") {
                a.ontologyIri = value;
            } else if (local == "versionIRI") {
                a.versionIri = value;
            }
        }
        return a;
    }

    // ---- Bases: xml:base on any element, skipped ones included, sets the base of its content

    struct Base {
        std::size_t depth; // of the element that set it
        std::string iri;
    };

    const std::string& base() const { return bases_.back().iri; }

    void enterBase(std::span<const xmlChar*> attributes) {
        ++depth_;
        for (std::size_t i = 0; i + 4 < attributes.size(); i += 5) {
            if (text(attributes[i]) != "base" || text(attributes[i + 2]) != kXmlNamespace) continue;
            std::string value(reinterpret_cast<const char*>(attributes[i + 3]),
                              static_cast<std::size_t>(attributes[i + 4] - attributes[i + 3]));
            xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(value.c_str()),
                                         reinterpret_cast<const xmlChar*>(base().c_str()));
            if (built != nullptr) {
                value.assign(text(built));
                xmlFree(built);
            }
            bases_.push_back(Base{depth_, std::move(value)});
        }
    }

    void leaveBase() {
        if (bases_.size() > 1 && bases_.back().depth == depth_) bases_.pop_back();
        --depth_;
    }

    void openElement(std::string_view ns, std::string_view local,
                     std::span<const xmlChar*> attributes) {
        enterBase(attributes);
        // libxml2 bounds nesting only when it parses a whole document at once; the push parser
        // leaves it to its user.
        if (depth_ > xmlParserMaxDepth) {
            error_ = positioned("elements nested more than " + std::to_string(xmlParserMaxDepth) +
                                " deep: beyond the XML parser's limit");
            xmlStopParser(ctxt_);
            return;
        }
        if (skipDepth_ > 0) {
            ++skipDepth_;
            return;
        }
        if (!startElement(ns, local, attributes) && error_) xmlStopParser(ctxt_);
    }

    void closeElement() {
        if (skipDepth_ > 0) {
            --skipDepth_;
        } else {
            endElement();
        }
        leaveBase();
        if (error_) xmlStopParser(ctxt_);
    }

    void markParentBroken() {
        if (!frames_.empty()) frames_.back().broken = true;
    }

    // Opens a frame for the element; false when the element is skipped, with its content.
    bool startElement(std::string_view ns, std::string_view local,
                      std::span<const xmlChar*> attributes) {
        const auto& table = elementTable();
        auto it = ns == kOwlNamespace ? table.find(local) : table.end();
        if (it == table.end() || (frames_.empty() && it->second.role != ElementRole::Ontology) ||
            (!frames_.empty() && it->second.role == ElementRole::Ontology)) {
            if (frames_.empty()) {
                error_ = positioned("the root element is not an OWL/XML Ontology");
                return false;
            }
            // Rules and other extensions: skipped. Inside an axiom they break it.
            if (frames_.back().role != ElementRole::Ontology) markParentBroken();
            warn("unsupported element " + std::string(local) + " skipped");
            skipDepth_ = 1;
            return false;
        }
        const ElementInfo info = it->second;
        Frame frame{info.role, info.kind, static_cast<std::uint32_t>(operands_.size())};
        Attributes a = readAttributes(attributes);
        switch (info.role) {
        case ElementRole::Ontology:
            sawOntology_ = true;
            if (!a.ontologyIri.empty()) ontology_.setOntologyIRI(resolve(a.ontologyIri));
            if (!a.versionIri.empty()) ontology_.setVersionIRI(resolve(a.versionIri));
            break;
        case ElementRole::Prefix:
            prefixes_[std::string(a.name)] = std::string(a.iri);
            abbreviatedIris_ = std::make_unique<IriCache>(); // what they stand for may change
            break;
        case ElementRole::Entity:
            frame.leaf = a.hasIri              ? iriTerm(a.iri, false, info.kind)
                         : a.hasAbbreviatedIri ? iriTerm(a.abbreviatedIri, true, info.kind)
                                               : kNoTerm;
            if (frame.leaf == kNoTerm) {
                warn("entity without a usable IRI");
                frame.broken = true;
            }
            break;
        case ElementRole::AnonymousIndividual:
            label_.assign("_:");
            label_ += std::to_string(documentNumber_);
            label_ += '-';
            label_ += a.nodeId;
            frame.leaf = terms_.anonymousIndividual(label_);
            break;
        case ElementRole::Literal:
            datatype_.assign(a.datatypeIri);
            language_.assign(a.language);
            [[fallthrough]];
        case ElementRole::FullIri:
        case ElementRole::AbbreviatedIri:
        case ElementRole::Import:
            text_.clear();
            collectingText_ = true;
            break;
        case ElementRole::Structure:
            if (isCardinalityKind(info.kind)) {
                std::uint64_t n = 0;
                bool ok = !a.cardinality.empty() && a.cardinality.size() <= 19;
                for (char c : a.cardinality) {
                    if (c < '0' || c > '9') ok = false;
                    n = n * 10 + static_cast<std::uint64_t>(c - '0');
                }
                if (!ok) {
                    warn("cardinality that is not a non-negative integer");
                    frame.broken = true;
                }
                frame.value = n;
            } else if (info.kind == TermKind::FacetRestriction) {
                frame.value = resolve(a.facet).index();
            }
            break;
        case ElementRole::Unknown:
            break;
        }
        frame.line = static_cast<std::size_t>(std::max(0, xmlSAX2GetLineNumber(ctxt_)));
        frames_.push_back(frame);
        return true;
    }

    void endElement() {
        if (frames_.empty()) return;
        Frame frame = frames_.back();
        frames_.pop_back();
        TermId result = kNoTerm;
        switch (frame.role) {
        case ElementRole::Ontology:
        case ElementRole::Prefix:
            return;
        case ElementRole::Import:
            collectingText_ = false;
            ontology_.addImportsDeclaration(resolve(trimmed(text_)));
            return;
        case ElementRole::Entity:
        case ElementRole::AnonymousIndividual:
            result = frame.leaf;
            break;
        case ElementRole::Literal:
            result = literal();
            break;
        case ElementRole::FullIri:
            collectingText_ = false;
            result = iriTerm(trimmed(text_), false, TermKind::IRI);
            break;
        case ElementRole::AbbreviatedIri: {
            collectingText_ = false;
            result = iriTerm(trimmed(text_), true, TermKind::IRI);
            if (result == kNoTerm) warn("abbreviated IRI with an undeclared prefix");
            break;
        }
        case ElementRole::Structure:
            if (!frame.broken) result = buildStructure(frame);
            break;
        case ElementRole::Unknown:
            break;
        }
        if (frame.broken) result = kNoTerm;
        operands_.resize(frame.operandStart);
        if (frames_.empty()) return;
        Frame& parent = frames_.back();
        if (parent.role != ElementRole::Ontology) {
            if (result == kNoTerm) {
                parent.broken = true;
            } else {
                operands_.push_back(result);
            }
            return;
        }
        if (result == kNoTerm) {
            if (frame.role == ElementRole::Structure)
                warn("malformed " + std::string(termKindName(frame.kind)) + " on line " +
                     std::to_string(frame.line) + " dropped");
            return;
        }
        if (isAxiomKind(frame.kind)) {
            ontology_.addAxiom(result);
        } else if (frame.kind == TermKind::Annotation) {
            ontology_.addOntologyAnnotation(result);
        } else {
            warn(std::string(termKindName(frame.kind)) + " outside an axiom skipped");
        }
    }

    static std::string_view trimmed(std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    }

    TermId literal() {
        collectingText_ = false;
        std::string_view lexical = text_;
        std::string_view language = language_;
        OWLIRI datatype = OWLIRI::create(vocabulary::kXsdString);
        if (!language.empty()) {
            datatype = OWLIRI::create(vocabulary::kRdfLangString);
        } else if (!datatype_.empty()) {
            OWLIRI given = resolve(datatype_);
            if (given.string() == vocabulary::kRdfPlainLiteral) {
                // "text@lang": a plain literal with its language folded into the text.
                std::size_t at = lexical.rfind('@');
                if (at != std::string_view::npos) {
                    language = lexical.substr(at + 1);
                    lexical = lexical.substr(0, at);
                    if (!language.empty()) datatype = OWLIRI::create(vocabulary::kRdfLangString);
                }
            } else {
                datatype = given;
            }
        }
        return terms_.literal(lexical, datatype, language);
    }

    TermId buildStructure(const Frame& frame) {
        std::span<const TermId> children(operands_.data() + frame.operandStart,
                                         operands_.size() - frame.operandStart);
        // Annotations come first in OWL/XML and last in the term store.
        arguments_.clear();
        annotations_.clear();
        for (TermId child : children) {
            (terms_.kind(child) == TermKind::Annotation ? annotations_ : arguments_)
                .push_back(child);
        }
        TermKind kind = frame.kind;
        if (kind == TermKind::Annotation) {
            // Nested annotations were split off above; property and value remain.
        } else if (!isAxiomKind(kind) && !annotations_.empty()) {
            return kNoTerm;
        }
        if (isCardinalityKind(kind) && arguments_.size() == 1) {
            bool object =
                kind >= TermKind::ObjectMinCardinality && kind <= TermKind::ObjectExactCardinality;
            arguments_.push_back(object ? TermStore::kThingClass
                                        : terms_.entity(TermKind::Datatype,
                                                        OWLIRI::create(vocabulary::kRdfsLiteral)));
        }
        if (kind == TermKind::HasKey) {
            if (arguments_.empty()) return kNoTerm;
            std::vector<TermId> objectProperties;
            std::vector<TermId> dataProperties;
            for (std::size_t i = 1; i < arguments_.size(); ++i) {
                TermId p = arguments_[i];
                if (isObjectPropertyExpression(terms_, p)) {
                    objectProperties.push_back(p);
                } else if (isDataProperty(terms_, p)) {
                    dataProperties.push_back(p);
                } else {
                    return kNoTerm;
                }
            }
            arguments_.resize(1);
            arguments_.push_back(terms_.make(TermKind::PropertySet, objectProperties));
            arguments_.push_back(terms_.make(TermKind::PropertySet, dataProperties));
        }
        if (!isWellFormed(terms_, kind, arguments_)) return kNoTerm;
        std::size_t annotationCount = annotations_.size();
        arguments_.insert(arguments_.end(), annotations_.begin(), annotations_.end());
        return terms_.make(kind, arguments_, frame.value,
                           static_cast<std::uint32_t>(annotationCount));
    }

    DocumentSource& source_;
    OWLOntology& ontology_;
    TermStore& terms_;
    std::vector<std::string>& warnings_;
    std::uint64_t documentNumber_;
    xmlParserCtxtPtr ctxt_ = nullptr; // while the document is parsed
    std::vector<Base> bases_;
    std::size_t depth_ = 0;
    std::optional<LoadError> error_;
    std::vector<Frame> frames_;
    std::vector<TermId> operands_;
    std::vector<TermId> arguments_;
    std::vector<TermId> annotations_;
    std::unordered_map<std::string, std::string> prefixes_;
    IriCache fullIris_;
    std::unique_ptr<IriCache> abbreviatedIris_ = std::make_unique<IriCache>();
    std::string text_;
    std::string datatype_;
    std::string language_;
    std::string label_;
    bool collectingText_ = false;
    bool sawOntology_ = false;
    std::size_t skipDepth_ = 0;
    std::size_t warningCount_ = 0;
};

} // namespace

std::optional<LoadError> readOwlXmlDocument(DocumentSource& source, OWLOntology& ontology,
                                            std::vector<std::string>& warnings) {
    return OwlXmlReader(source, ontology, warnings).run();
}

} // namespace dozuv
