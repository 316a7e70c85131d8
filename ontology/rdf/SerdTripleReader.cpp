/*
 * Streams a Turtle or N-Triples document through the serd C library and adds each statement to an
 * RdfGraph. The parser pulls pages of text through a read callback, which tracks position and
 * turns away unacceptable input, and pushes base, prefix and statement events back through static
 * callbacks that receive the reader object as their handle. Base and prefix events update a serd
 * environment, which later statements use to expand relative and prefixed names. Callbacks report
 * failure by storing a LoadError in the object, and the first one stored is kept. Triples added
 * before an error stay in the graph.
 */
#include "SerdTripleReader.h"

#include "DocumentBaseIri.h"
#include "TurtleNestingGuard.h"

#include <serd/serd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace dozuv {
namespace {

// Bytes the parser asks for per read, so the NUL check and the nesting scan see at most 65536
// bytes at a time.
constexpr std::size_t kPageSize = 1 << 16;

// Borrows the node's bytes without copying, so the view must not outlive the node's buffer. The
// length is n_bytes, not the character count.
std::string_view view(const SerdNode* node) {
    return {reinterpret_cast<const char*>(node->buf), node->n_bytes};
}

std::string_view view(const SerdChunk& chunk) {
    return {reinterpret_cast<const char*>(chunk.buf), chunk.len};
}

struct EnvDeleter {
    void operator()(SerdEnv* env) const { serd_env_free(env); }
};
struct ReaderDeleter {
    void operator()(SerdReader* reader) const { serd_reader_free(reader); }
};

class SerdTripleReader {
public:
    SerdTripleReader(DocumentSource& source, RdfGraph& graph) : source_(source), graph_(graph) {}

    // Meant for one call per object: the position, the nesting state and the stored error are not
    // reset here.
    std::optional<LoadError> run(OntologySyntax syntax) {
        std::string base = documentBaseIri(source_);
        // The node points into `base` rather than copying it, so `base` has to stay alive while
        // the environment is created from it.
        SerdNode baseNode =
            serd_node_from_string(SERD_URI, reinterpret_cast<const uint8_t*>(base.c_str()));
        env_.reset(serd_env_new(&baseNode));
        std::unique_ptr<SerdReader, ReaderDeleter> reader(
            serd_reader_new(syntax == OntologySyntax::NTriples ? SERD_NTRIPLES : SERD_TURTLE, this,
                            nullptr, &SerdTripleReader::onBase, &SerdTripleReader::onPrefix,
                            &SerdTripleReader::onStatement, nullptr));
        if (!env_ || !reader) return LoadError{source_.name(), 0, 0, "cannot start the RDF parser"};
        serd_reader_set_strict(reader.get(), true);
        // N-Triples has no nested blank node or collection syntax, so only Turtle text is scanned
        // for depth.
        guardNesting_ = syntax != OntologySyntax::NTriples;
        serd_reader_set_error_sink(reader.get(), &SerdTripleReader::onError, this);
        // A byte-order mark is no part of the text.
        if (source_.peek(3) == "\xEF\xBB\xBF") {
            char bom[3];
            source_.read(bom, sizeof bom);
        }
        SerdStatus status = serd_reader_read_source(
            reader.get(), &SerdTripleReader::readSource, &SerdTripleReader::sourceError, this,
            reinterpret_cast<const uint8_t*>(source_.name().c_str()), kPageSize);
        // The order matters. A failed read can look like truncated text and draw a syntax error as
        // well, so the source's own error comes first. A stored error carries more detail than the
        // bare status and comes next. SERD_FAILURE is a non-fatal status, so only values above it
        // count as a stop.
        if (source_.error()) return source_.error();
        if (error_) return error_;
        if (status > SERD_FAILURE) return LoadError{source_.name(), 0, 0, "the RDF parser stopped"};
        return std::nullopt;
    }

private:
    // Returning 0 looks like the end of input to the parser, so a rejected page is withheld whole.
    // The error is stored before that, which keeps any complaint about the sudden end from
    // replacing it.
    static size_t readSource(void* buffer, size_t size, size_t count, void* stream) {
        auto& self = *static_cast<SerdTripleReader*>(stream);
        // Like fread, a short count means the end: fill the page unless the source is done.
        auto* out = static_cast<char*>(buffer);
        std::size_t wanted = size * count;
        std::size_t n = 0;
        while (n < wanted) {
            std::size_t got = self.source_.read(out + n, wanted - n);
            if (got == 0) break;
            n += got;
        }
        // A NUL byte has no place in a Turtle or N-Triples document; the parser would pass over
        // it, so a file of zeros (a sparse or damaged file) would read as an empty document.
        if (const void* nul = std::memchr(out, '\0', n)) {
            const std::size_t at = static_cast<const char*>(nul) - out;
            self.advancePosition({out, at});
            self.error_ = LoadError{self.source_.name(), self.line_, self.column_,
                                    "a NUL byte, which no Turtle or N-Triples text holds"};
            return 0;
        }
        self.advancePosition({out, n});
        // The parser only ever sees text that nests within bounds.
        if (self.guardNesting_ && !self.nesting_.scan({out, n})) {
            self.error_ =
                LoadError{self.source_.name(), self.nesting_.line(), self.nesting_.column(),
                          "blank nodes and collections nest deeper than " +
                              std::to_string(kMaxTurtleNesting) + " levels"};
            return 0;
        }
        // The fread contract counts items, not bytes.
        return n / size;
    }

    // Moves the line and column of the next byte read past `text`.
    void advancePosition(std::string_view text) {
        // Without a newline this stays 0 and the whole text extends the current column, so a line
        // may span pages. Columns count bytes: a two-byte UTF-8 character advances them by 2.
        std::size_t lineStart = 0;
        for (std::size_t i = text.find('\n'); i != std::string_view::npos;
             i = text.find('\n', i + 1)) {
            ++line_;
            column_ = 1;
            lineStart = i + 1;
        }
        column_ += text.size() - lineStart;
    }

    static int sourceError(void* stream) {
        return static_cast<SerdTripleReader*>(stream)->source_.error() ? 1 : 0;
    }

    // Keeps the first error and ignores later ones. The argument list belongs to serd, so a copy
    // is consumed. Messages longer than 511 bytes are cut by vsnprintf, and serd's column is
    // shifted by one.
    static SerdStatus onError(void* handle, const SerdError* error) {
        auto& self = *static_cast<SerdTripleReader*>(handle);
        if (self.error_) return SERD_SUCCESS;
        char message[512];
        std::va_list args;
        va_copy(args, *error->args);
        std::vsnprintf(message, sizeof message, error->fmt, args);
        va_end(args);
        std::string text(message);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        self.error_ = LoadError{self.source_.name(), error->line, error->col + 1, std::move(text)};
        return SERD_SUCCESS;
    }

    static SerdStatus onBase(void* handle, const SerdNode* uri) {
        return serd_env_set_base_uri(static_cast<SerdTripleReader*>(handle)->env_.get(), uri);
    }

    static SerdStatus onPrefix(void* handle, const SerdNode* name, const SerdNode* uri) {
        return serd_env_set_prefix(static_cast<SerdTripleReader*>(handle)->env_.get(), name, uri);
    }

    // All three nodes must resolve before anything is added, so a failed name never leaves a
    // partial triple. The failing helper has already stored the message when the bad status is
    // returned.
    static SerdStatus onStatement(void* handle, SerdStatementFlags, const SerdNode*,
                                  const SerdNode* subject, const SerdNode* predicate,
                                  const SerdNode* object, const SerdNode* datatype,
                                  const SerdNode* language) {
        auto& self = *static_cast<SerdTripleReader*>(handle);
        RdfNodeId s = self.node(subject);
        RdfNodeId p = self.node(predicate);
        RdfNodeId o = object->type == SERD_LITERAL ? self.literal(object, datatype, language)
                                                   : self.node(object);
        if (s == kNoRdfNode || p == kNoRdfNode || o == kNoRdfNode) return SERD_ERR_BAD_SYNTAX;
        self.graph_.addTriple(s, p, o);
        self.graph_.passed(self.source_.bytesRead());
        return SERD_SUCCESS;
    }

    // The full IRI of an IRI or prefixed-name node, in `out`; false when it has none.
    bool expand(const SerdNode* node, std::string& out) {
        if (node->type == SERD_URI) {
            if (serd_uri_string_has_scheme(node->buf)) {
                out.assign(view(node));
                return true;
            }
            // The expanded node owns a new buffer, so it is copied to `out` and then freed.
            SerdNode resolved = serd_env_expand_node(env_.get(), node);
            if (resolved.buf == nullptr) return false;
            out.assign(view(&resolved));
            serd_node_free(&resolved);
            return true;
        }
        // The chunks are borrowed, so nothing is freed here. With ex: bound to urn:x:, the name
        // ex:a yields urn:x: and a, joined as urn:x:a.
        SerdChunk prefix{};
        SerdChunk suffix{};
        if (serd_env_expand(env_.get(), node, &prefix, &suffix) != SERD_SUCCESS) return false;
        out.assign(view(prefix)).append(view(suffix));
        return true;
    }

    RdfNodeId node(const SerdNode* node) {
        switch (node->type) {
        case SERD_URI:
            // An absolute IRI (every one in N-Triples) is taken as the parser holds it.
            if (serd_uri_string_has_scheme(node->buf)) return graph_.iriNode(view(node));
            [[fallthrough]];
        case SERD_CURIE:
            if (!expand(node, iri_)) {
                fail(node, "cannot expand '" + std::string(view(node)) + "' to an IRI");
                return kNoRdfNode;
            }
            // The next name that needs expanding overwrites `iri_`, so this view holds good only
            // for the duration of the call.
            return graph_.iriNode(iri_);
        case SERD_BLANK:
            return graph_.blankNode(view(node));
        default:
            fail(node, "unexpected node '" + std::string(view(node)) + "'");
            return kNoRdfNode;
        }
    }

    // An absent datatype or language is passed on as an empty view. `type` points into
    // `datatype_`, which must stay unchanged until the graph call returns.
    RdfNodeId literal(const SerdNode* lexical, const SerdNode* datatype, const SerdNode* language) {
        std::string_view type;
        if (datatype != nullptr) {
            if (!expand(datatype, datatype_)) {
                fail(datatype, "cannot expand '" + std::string(view(datatype)) + "' to an IRI");
                return kNoRdfNode;
            }
            type = datatype_;
        }
        return graph_.literalNode(view(lexical), type,
                                  language != nullptr ? view(language) : std::string_view{});
    }

    // The position is given as 0, 0, as for the other errors here that have no line to point at.
    void fail(const SerdNode*, std::string message) {
        if (!error_) error_ = LoadError{source_.name(), 0, 0, std::move(message)};
    }

    DocumentSource& source_;
    RdfGraph& graph_;
    // Filled in by run() before parsing starts, since the base, prefix and statement callbacks use
    // it.
    std::unique_ptr<SerdEnv, EnvDeleter> env_;
    TurtleNestingGuard nesting_;
    bool guardNesting_ = false;
    std::optional<LoadError> error_;
    // One-based position of the next byte to be read, used for NUL errors; nesting errors take
    // theirs from the guard.
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    std::string iri_;
    std::string datatype_;
};

} // namespace

// A fresh reader for each document keeps prefixes, position and errors from carrying over to the
// next.
std::optional<LoadError> readSerdTriples(DocumentSource& source, OntologySyntax syntax,
                                         RdfGraph& graph) {
    SerdTripleReader reader(source, graph);
    return reader.run(syntax);
}

} // namespace dozuv
