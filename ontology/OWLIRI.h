#pragma once

#include "Export.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace dozuv {

/// Identity of an IRI for the life of the process: a dense index (0, 1, 2, ...).
/// Equal ids mean equal IRIs; the number means nothing beyond that.
using IriId = std::int64_t;

/// An IRI, interned once per process. Handles are cheap to copy; two handles are equal exactly
/// when their IRIs are equal, and every handle for one IRI refers to the same interned entry.
/// Interning is thread-safe; reading an interned IRI never locks.
class DOZUV_API OWLIRI {
public:
    /// Interns `text` (if needed) and returns its handle.
    static OWLIRI create(std::string_view text);
    /// The IRI with the given id. The id must come from `id()` of an interned IRI.
    static OWLIRI fromId(IriId id);
    /// Number of IRIs interned so far in the process.
    static std::size_t internedCount();
    /// Makes room for about `more` more IRIs, so that interning them moves nothing.
    static void reserve(std::size_t more);

    /// Asks for the memory that `string()` reads first, ahead of a call some time later: a walk
    /// over scattered IRIs then waits for several at once rather than for each in turn.
    void prefetch() const;

    /// The full IRI text.
    std::string_view string() const;
    /// The local name: the longest suffix that is an NCName (after the last '#', '/' or ':');
    /// absent when there is none.
    std::optional<std::string_view> remainder() const;
    /// Text used for reports: the full IRI.
    std::string_view description() const { return string(); }

    /// Dense identity of this IRI.
    IriId id() const { return index_; }
    std::uint32_t index() const { return index_; }

    friend bool operator==(OWLIRI a, OWLIRI b) { return a.index_ == b.index_; }

private:
    explicit OWLIRI(std::uint32_t index) : index_(index) {}
    std::uint32_t index_;
};

/// Well-known IRIs of the OWL vocabulary. owl:Thing and owl:Nothing are the first two IRIs
/// interned in every process (ids 0 and 1).
class DOZUV_API OWLRDFVocabulary {
public:
    static const OWLRDFVocabulary OWLThing;
    static const OWLRDFVocabulary OWLNothing;

    OWLIRI IRI() const { return OWLIRI::fromId(id_); }

private:
    constexpr explicit OWLRDFVocabulary(IriId id) : id_(id) {}
    IriId id_;
};

/// True when `codePoint` may start an XML NCName.
bool isNCNameStartChar(char32_t codePoint);
/// True when `codePoint` may occur in an XML NCName.
bool isNCNameChar(char32_t codePoint);

} // namespace dozuv

template <> struct std::hash<dozuv::OWLIRI> {
    std::size_t operator()(dozuv::OWLIRI iri) const noexcept {
        return std::hash<std::uint32_t>{}(iri.index());
    }
};
