/*
 * Drives Raptor's push parser: `readRdfTriples` hands it the source chunk by chunk, and Raptor
 * calls back `onStatement` for a triple and `onLog` for a problem while it parses. Both callbacks
 * work on one `ParseState`, reached through the user data pointer. They cannot return an error, so
 * `onLog` leaves it in the state, where the read loop looks after each chunk. Triples added before
 * an error stay in the graph. The graph's `buildIndex` has to come afterwards, since it drops the
 * lookup tables that nodes are found with.
 */
#include "RaptorTripleReader.h"

#include "DocumentBaseIri.h"
#include "XmlErrorLocator.h"

#include <raptor2.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace dozuv {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
constexpr std::size_t kMaxParserWarnings = 100;

// Parsers and URIs belong to a world and must be freed before it. `readRdfTriples` declares the
// world first, so it is destroyed after them.
struct WorldDeleter {
    void operator()(raptor_world* w) const { raptor_free_world(w); }
};
struct ParserDeleter {
    void operator()(raptor_parser* p) const { raptor_free_parser(p); }
};
struct UriDeleter {
    void operator()(raptor_uri* u) const { raptor_free_uri(u); }
};

// The view points into Raptor's own string, so it is valid only while the URI lives.
std::string_view uriText(raptor_uri* uri) {
    std::size_t length = 0;
    const unsigned char* text = raptor_uri_as_counted_string(uri, &length);
    return {reinterpret_cast<const char*>(text), length};
}

/// Remembers the nodes of recently seen Raptor URIs by address, so that the IRIs that recur in
/// almost every triple (rdf:type, rdfs:subClassOf, ...) skip hashing their text. An address
/// may be reused for another URI once Raptor frees the first, so a hit is confirmed by
/// comparing the text.
class UriNodeCache {
public:
    RdfNodeId lookup(RdfGraph& graph, raptor_uri* uri) {
        std::string_view text = uriText(uri);
        // An address has a single slot, and a newcomer overwrites what was there. The shift drops
        // low bits that alignment tends to make equal: 0x1000 and 0x1010 give 256 and 257, two
        // neighbouring slots.
        Entry& e = entries_[(reinterpret_cast<std::uintptr_t>(uri) >> 4) % kSize];
        // The stored address is compared but not followed, as its URI may be gone; the text to
        // compare with comes from the graph.
        if (e.uri == uri && e.node != kNoRdfNode && graph.iri(e.node).string() == text)
            return e.node;
        e.uri = uri;
        e.node = graph.iriNode(text);
        return e.node;
    }

private:
    static constexpr std::size_t kSize = 1021;
    struct Entry {
        raptor_uri* uri = nullptr;
        RdfNodeId node = kNoRdfNode;
    };
    std::array<Entry, kSize> entries_{};
};

/// What the callbacks share: the graph being filled and the first error.
struct ParseState {
    RdfGraph& graph;
    std::vector<std::string>& warnings;
    const std::string& name;
    // Null until the parser has been created; the log handler is installed before that, so `onLog`
    // checks it.
    raptor_parser* parser = nullptr;
    std::optional<LoadError> error;
    std::size_t warningCount = 0;
    UriNodeCache uris{};
};

// Maps a term to its graph node. A term of any other kind gives `kNoRdfNode`, which makes
// `onStatement` drop the whole triple.
RdfNodeId nodeOf(ParseState& state, const raptor_term* term) {
    RdfGraph& graph = state.graph;
    switch (term->type) {
    case RAPTOR_TERM_TYPE_URI:
        return state.uris.lookup(graph, term->value.uri);
    case RAPTOR_TERM_TYPE_BLANK:
        return graph.blankNode({reinterpret_cast<const char*>(term->value.blank.string),
                                term->value.blank.string_len});
    case RAPTOR_TERM_TYPE_LITERAL: {
        const raptor_term_literal_value& l = term->value.literal;
        std::string_view datatype =
            l.datatype != nullptr ? uriText(l.datatype) : std::string_view{};
        std::string_view language =
            l.language != nullptr
                ? std::string_view(reinterpret_cast<const char*>(l.language), l.language_len)
                : std::string_view{};
        // With both views empty the graph types the literal as xsd:string; a language takes
        // precedence over a datatype.
        return graph.literalNode({reinterpret_cast<const char*>(l.string), l.string_len}, datatype,
                                 language);
    }
    default:
        return kNoRdfNode;
    }
}

void onStatement(void* userData, raptor_statement* statement) {
    auto& state = *static_cast<ParseState*>(userData);
    RdfNodeId s = nodeOf(state, statement->subject);
    RdfNodeId p = nodeOf(state, statement->predicate);
    RdfNodeId o = nodeOf(state, statement->object);
    if (s != kNoRdfNode && p != kNoRdfNode && o != kNoRdfNode) state.graph.addTriple(s, p, o);
}

void onLog(void* userData, raptor_log_message* message) {
    auto& state = *static_cast<ParseState*>(userData);
    std::size_t line = 0;
    std::size_t column = 0;
    if (message->locator != nullptr) {
        if (message->locator->line > 0) line = static_cast<std::size_t>(message->locator->line);
        if (message->locator->column > 0)
            column = static_cast<std::size_t>(message->locator->column);
    }
    std::string text = message->text != nullptr ? message->text : "unknown problem";
    if (message->level >= RAPTOR_LOG_LEVEL_ERROR) {
        // The first error wins: later ones may only be consequences of it.
        if (!state.error) state.error = LoadError{state.name, line, column, std::move(text)};
        if (state.parser != nullptr) raptor_parser_parse_abort(state.parser);
    } else if (message->level == RAPTOR_LOG_LEVEL_WARN) {
        // Warnings past the limit are still counted, though not stored: of 130, the first 100 are
        // kept and `readRdfTriples` sums up the other 30 in one line.
        if (state.warningCount++ < kMaxParserWarnings)
            state.warnings.push_back(
                LoadError{state.name, line, column, std::move(text)}.toString());
    }
}

const char* parserName(OntologySyntax syntax) {
    switch (syntax) {
    case OntologySyntax::RDFXML:
        return "rdfxml";
    case OntologySyntax::NTriples:
        return "ntriples";
    default:
        return "turtle";
    }
}

// Raptor passes libxml2's well-formedness errors on without their position: find it.
LoadError positioned(const DocumentSource& source, OntologySyntax syntax, LoadError error) {
    if (error.line > 0 || syntax != OntologySyntax::RDFXML) return error;
    std::optional<LoadError> reopenError;
    std::unique_ptr<DocumentSource> again = source.reopen(reopenError);
    if (!again) return error;
    if (std::optional<LoadError> located = locateXmlError(*again)) {
        error.line = located->line;
        error.column = located->column;
    }
    return error;
}

} // namespace

std::optional<LoadError> readRdfTriples(DocumentSource& source, OntologySyntax syntax,
                                        RdfGraph& graph, std::vector<std::string>& warnings) {
    std::unique_ptr<raptor_world, WorldDeleter> world(raptor_new_world());
    if (!world || raptor_world_open(world.get()) != 0)
        return LoadError{source.name(), 0, 0, "cannot start the RDF parser"};
    ParseState state{graph, warnings, source.name(), nullptr, std::nullopt, 0, {}};
    raptor_world_set_log_handler(world.get(), &state, onLog);
    std::unique_ptr<raptor_parser, ParserDeleter> parser(
        raptor_new_parser(world.get(), parserName(syntax)));
    if (!parser) return LoadError{source.name(), 0, 0, "cannot start the RDF parser"};
    state.parser = parser.get();
    // Nothing a document names (a DTD, an external entity) is fetched or read.
    raptor_parser_set_option(parser.get(), RAPTOR_OPTION_NO_NET, nullptr, 1);
    raptor_parser_set_option(parser.get(), RAPTOR_OPTION_NO_FILE, nullptr, 1);
    raptor_parser_set_statement_handler(parser.get(), &state, onStatement);
    std::string base = documentBaseIri(source);
    std::unique_ptr<raptor_uri, UriDeleter> baseUri(
        raptor_new_uri(world.get(), reinterpret_cast<const unsigned char*>(base.c_str())));
    // An error logged during the start says more than the general message, so it is preferred.
    if (!baseUri || raptor_parser_parse_start(parser.get(), baseUri.get()) != 0)
        return state.error ? state.error
                           : LoadError{source.name(), 0, 0, "cannot start the RDF parser"};
    auto buffer = std::make_unique<unsigned char[]>(kChunkSize);
    for (;;) {
        std::size_t n = source.read(reinterpret_cast<char*>(buffer.get()), kChunkSize);
        // Checked before `n` is used, so that a failed read is not taken for the end of the
        // document.
        if (source.error()) return source.error();
        bool end = n == 0;
        // The empty last chunk is passed on too: its end flag lets Raptor finish pending input and
        // report a document that breaks off.
        int status = raptor_parser_parse_chunk(parser.get(), buffer.get(), n, end ? 1 : 0);
        if (status != 0 && !state.error)
            state.error = LoadError{source.name(), 0, 0, "the RDF parser stopped"};
        if (state.error) return positioned(source, syntax, std::move(*state.error));
        if (end) break;
    }
    if (state.warningCount > kMaxParserWarnings)
        warnings.push_back(source.name() + ": " +
                           std::to_string(state.warningCount - kMaxParserWarnings) +
                           " more parser warnings");
    return std::nullopt;
}

} // namespace dozuv
