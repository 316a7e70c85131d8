/*
 * Decides a document's syntax from its first significant bytes by trying signs in a fixed order,
 * because several syntaxes share the same opening characters. detectSyntax looks for Functional
 * Syntax keywords, then reads a leading '<' as XML through skipXmlProlog and readRootElement, then
 * looks for Turtle directives, and last weighs the forms that Turtle and N-Triples share. The file
 * name is consulted only in those last steps. The helpers pass on views into the caller's text,
 * which may be cut off anywhere, so the scans check for its end as they go.
 */
#include "SyntaxDetection.h"

#include <algorithm>

namespace dozuv {
namespace {

constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kOwlNamespace = "http://www.w3.org/2002/07/owl#";

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Only the text is folded to upper case, so `keyword` must be given in capitals. The byte after it
// has to be a delimiter: "prefix ex:" matches PREFIX, while "prefixes" doesn't, nor does a text
// that ends right after the keyword.
bool startsWithKeyword(std::string_view s, std::string_view keyword) {
    if (s.size() <= keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != keyword[i]) return false;
    }
    char next = s[keyword.size()];
    return next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '<' ||
           next == '(';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view skipSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return s.substr(i);
}

// Skips white space and '#' comments (Turtle, N-Triples, Functional Syntax).
std::string_view skipBlankAndComments(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else {
            break;
        }
    }
    return s.substr(i);
}

// The colon counts as a name character, so a qualified name is read in one piece and split later.
// The cast is needed because `char` may be signed, and the bytes of a multi-byte UTF-8 character
// would then compare as negative.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// Skips the XML declaration, comments, processing instructions and the document type
// declaration; returns the text from the root element's '<' on, or empty when there is none.
std::string_view skipXmlProlog(std::string_view s) {
    for (;;) {
        s = skipSpace(s);
        if (startsWith(s, "<?")) {
            std::size_t end = s.find("?>");
            if (end == std::string_view::npos) return {};
            s.remove_prefix(end + 2);
        } else if (startsWith(s, "<!--")) {
            std::size_t end = s.find("-->");
            if (end == std::string_view::npos) return {};
            s.remove_prefix(end + 3);
        } else if (startsWith(s, "<!DOCTYPE")) {
            // The internal subset may hold '>' inside its declarations.
            std::size_t i = 9;
            // A '>' ends the declaration only outside quotes and at depth 0: the one that closes
            // an ENTITY line inside [...] is met at depth 1 and passed over.
            int depth = 0;
            char quote = 0;
            for (; i < s.size(); ++i) {
                char c = s[i];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
            if (i >= s.size()) return {};
            s.remove_prefix(i + 1);
        } else {
            return startsWith(s, "<") ? s : std::string_view{};
        }
    }
}

struct RootElement {
    std::string_view prefix;
    std::string_view localName;
    std::string_view namespaceName; // empty when not declared on the root element
    bool declaresRdfNamespace = false;
};

// Reads the root element's start tag: its name and the namespaces it declares.
std::optional<RootElement> readRootElement(std::string_view s) {
    std::size_t i = 1;
    std::size_t nameStart = i;
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    if (i == nameStart || i >= s.size()) return std::nullopt;
    // An IRI with "//" after its scheme is turned away here, since its first '/' isn't followed by
    // '>'.
    if (!isSpace(s[i]) && s[i] != '>' && !(s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>'))
        return std::nullopt;
    RootElement root;
    std::string_view name = s.substr(nameStart, i - nameStart);
    std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        root.localName = name;
    } else {
        root.prefix = name.substr(0, colon);
        root.localName = name.substr(colon + 1);
    }
    // Attributes up to the end of the start tag (or of the peeked text).
    while (i < s.size() && s[i] != '>') {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        std::size_t attrStart = i;
        while (i < s.size() && isNameChar(s[i]))
            ++i;
        std::string_view attr = s.substr(attrStart, i - attrStart);
        while (i < s.size() && isSpace(s[i]))
            ++i;
        // Stepping over one byte keeps the loop moving where no attribute can be read, as at the
        // '/' of an empty element; a '>' is left in place to end the outer loop.
        if (attr.empty() || i >= s.size() || s[i] != '=') {
            if (i < s.size() && s[i] != '>') ++i;
            continue;
        }
        ++i;
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) break;
        char quote = s[i++];
        std::size_t valueStart = i;
        while (i < s.size() && s[i] != quote)
            ++i;
        std::string_view value = s.substr(valueStart, i - valueStart);
        if (i < s.size()) ++i;
        // Values are compared as written, without expanding entities. The RDF namespace counts
        // whatever prefix it is bound to.
        if (value == kRdfNamespace && startsWith(attr, "xmlns")) root.declaresRdfNamespace = true;
        // The root's own namespace comes from the plain xmlns when its name has no prefix,
        // otherwise from the matching one: for owl:Ontology that is xmlns:owl, whose part after
        // the six characters "xmlns:" is "owl".
        if ((root.prefix.empty() && attr == "xmlns") ||
            (!root.prefix.empty() && startsWith(attr, "xmlns:") && attr.substr(6) == root.prefix))
            root.namespaceName = value;
    }
    return root;
}

// True when the first statement looks like N-Triples: a subject IRI or blank node, an IRI
// predicate and an object, without prefixed names.
bool looksLikeNTriples(std::string_view s) {
    std::size_t lineEnd = s.find('\n');
    std::string_view line = s.substr(0, lineEnd);
    while (!line.empty() && isSpace(line.back()))
        line.remove_suffix(1);
    if (line.empty() || line.back() != '.') return false;
    // Takes one term off the front of `rest`. A literal is recognised by its opening quote and not
    // taken off, so it can only be the last term asked for.
    auto term = [&](std::string_view& rest, bool allowLiteral) {
        rest = skipSpace(rest);
        if (startsWith(rest, "<")) {
            std::size_t end = rest.find('>');
            if (end == std::string_view::npos) return false;
            std::string_view iri = rest.substr(1, end - 1);
            if (iri.find(':') == std::string_view::npos) return false; // relative: Turtle
            rest.remove_prefix(end + 1);
            return true;
        }
        if (startsWith(rest, "_:")) {
            std::size_t i = 2;
            while (i < rest.size() && !isSpace(rest[i]))
                ++i;
            rest.remove_prefix(i);
            return true;
        }
        return allowLiteral && startsWith(rest, "\"");
    };
    std::string_view rest = line;
    // The && order consumes subject, predicate and object from left to right. The extra '<' test
    // keeps out a blank node as predicate, which `term` alone would accept.
    return term(rest, false) && startsWith(skipSpace(rest), "<") && term(rest, false) &&
           term(rest, true);
}

// True when the text starts with "<iri>" followed by white space, as a Turtle statement does.
bool startsWithIriTerm(std::string_view s) {
    if (startsWith(s, "_:") || startsWith(s, "[")) return true;
    std::size_t end = s.find('>');
    if (end == std::string_view::npos || end + 1 >= s.size()) return false;
    // White space, '<' or a quote before the '>' points to markup with attributes, not to an IRI.
    for (std::size_t i = 1; i < end; ++i)
        if (isSpace(s[i]) || s[i] == '<' || s[i] == '"') return false;
    return isSpace(s[end + 1]);
}

bool endsWithAny(std::string_view name, std::initializer_list<std::string_view> suffixes) {
    // A compression suffix is taken off first, so "a.nt.gz" is judged as "a.nt".
    for (std::string_view suffix : {std::string_view(".gz"), std::string_view(".xz")})
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view suffix) {
        return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    });
}

} // namespace

std::optional<OntologySyntax> detectSyntax(std::string_view content, std::string_view fileName) {
    // A UTF-8 byte order mark would hide the first token from the tests below.
    if (startsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);
    std::string_view head = skipBlankAndComments(content);
    if (head.empty()) return std::nullopt;
    // The match is case-sensitive, so "PREFIX" passes on to the Turtle test below.
    if (startsWith(head, "Prefix") || startsWith(head, "Ontology"))
        return OntologySyntax::FunctionalSyntax;
    // '#' opens no comment in XML, so only white space is skipped here.
    std::string_view xmlHead = skipSpace(content);
    if (startsWith(xmlHead, "<")) {
        // An XML prolog, or a root element with a namespace, settles it; a bare "<name>" may
        // still be a Turtle IRI.
        bool prolog = startsWith(xmlHead, "<?") || startsWith(xmlHead, "<!");
        std::string_view root = skipXmlProlog(xmlHead);
        std::optional<RootElement> element;
        if (!root.empty()) element = readRootElement(root);
        if (element && (prolog || !element->prefix.empty() || !element->namespaceName.empty() ||
                        element->declaresRdfNamespace)) {
            // Must come before the RDF test, because an OWL/XML root may declare the RDF namespace
            // too and would then be taken for RDF/XML.
            if (element->localName == "Ontology" && element->namespaceName == kOwlNamespace)
                return OntologySyntax::OWLXML;
            if (element->localName == "RDF" || element->declaresRdfNamespace)
                return OntologySyntax::RDFXML;
            if (element->localName == "Ontology") return OntologySyntax::OWLXML;
            return std::nullopt;
        }
        if (prolog) return std::nullopt;
    }
    if (startsWith(head, "@prefix") || startsWith(head, "@base") ||
        startsWithKeyword(head, "PREFIX") || startsWithKeyword(head, "BASE"))
        return OntologySyntax::Turtle;
    if (startsWith(head, "<") || startsWith(head, "_:") || startsWith(head, "[")) {
        // N-Triples is a subset of Turtle, so a Turtle file name wins even if the statement would
        // pass looksLikeNTriples.
        if (endsWithAny(fileName, {".ttl", ".turtle"})) return OntologySyntax::Turtle;
        if (endsWithAny(fileName, {".nt"}) || looksLikeNTriples(head))
            return OntologySyntax::NTriples;
        if (startsWithIriTerm(head)) return OntologySyntax::Turtle;
        return std::nullopt;
    }
    // A statement that starts with a prefixed name (":a :b :c .") is Turtle.
    std::size_t i = 0;
    // For ":a" the loop stops at once with an empty prefix. Since ordinary text such as "note: x"
    // has the same shape, the file name must confirm it.
    while (i < head.size() && isNameChar(head[i]) && head[i] != ':')
        ++i;
    if (i < head.size() && head[i] == ':' && endsWithAny(fileName, {".ttl", ".turtle", ".n3"}))
        return OntologySyntax::Turtle;
    return std::nullopt;
}

} // namespace dozuv
