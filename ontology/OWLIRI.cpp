/*
 * Gives each distinct IRI text a dense 32-bit index and answers questions about it from one
 * process-wide table. `create` hashes the text under a mutex and either finds the existing entry
 * or appends a new one, working out where the local name starts once, at that moment. `string` and
 * `remainder` then only index the table and return views into the stored text. The table interns
 * owl:Thing and owl:Nothing in its constructor, before anything else can, and the vocabulary's
 * constant ids 0 and 1 rely on that order.
 */
#include "OWLIRI.h"

#include "HashIndex.h"
#include "LargeArrayAllocator.h"
#include "TextArena.h"
#include "Utf8.h"

#include <array>
#include <atomic>
#include <cassert>
#include <memory>
#include <mutex>

namespace dozuv {
namespace {

constexpr std::uint32_t kNoRemainder = UINT32_MAX;

struct Entry {
    const char* data;
    std::uint32_t length;
    std::uint32_t remainderStart;
};

// Walks back from the end, one code point at a time, while the characters may occur in an NCName,
// and remembers the leftmost one that may also start it. For `x#1b2` it passes `2`, `b` and `1`,
// stops at `#` and returns 3, the index of `b`, so the local name is `b2`. Empty text, or text
// ending in `#`, gives kNoRemainder.
std::uint32_t computeRemainderStart(std::string_view s) {
    // Blank-node labels are never split.
    if (s.size() > 1 && s[0] == '_' && s[1] == ':') return kNoRemainder;
    std::uint32_t start = kNoRemainder;
    std::size_t end = s.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && (static_cast<unsigned char>(s[begin]) & 0xC0) == 0x80) --begin;
        char32_t cp = decodeUtf8At(s, begin);
        if (isNCNameStartChar(cp)) start = static_cast<std::uint32_t>(begin);
        if (!isNCNameChar(cp)) break;
        end = begin;
    }
    if (start != kNoRemainder && start >= s.size()) return kNoRemainder;
    return start;
}

/// Process-wide intern table. Entries live in segments that never move, so readers index
/// them without a lock; only interning takes the mutex.
class IriTable {
public:
    static IriTable& instance() {
        static IriTable table;
        return table;
    }

    std::uint32_t intern(std::string_view text) {
        std::lock_guard lock(mutex_);
        // Relaxed is enough here: count_ is written only by `append`, which runs under this mutex.
        const std::uint32_t count = count_.load(std::memory_order_relaxed);
        return index_.findOrAdd(
            hashBytes(text),
            [&](std::uint32_t id) {
                const Entry& e = entryAt(id);
                return std::string_view(e.data, e.length) == text;
            },
            [&] { return append(count, text); });
    }

    void reserve(std::size_t more) {
        std::lock_guard lock(mutex_);
        // Grows the hash index only; segments are still allocated one at a time in `append`.
        index_.reserve(count_.load(std::memory_order_relaxed) + more);
    }

    const Entry& entry(std::uint32_t id) const {
        assert(id < count_.load(std::memory_order_acquire));
        return entryAt(id);
    }

    std::size_t count() const { return count_.load(std::memory_order_acquire); }

private:
    static constexpr unsigned kBaseBits = 10;
    // The largest 32-bit id falls in segment 22, so `locate` stays within the array.
    static constexpr unsigned kSegments = 32;

    IriTable() {
        intern("http://www.w3.org/2002/07/owl#Thing");
        intern("http://www.w3.org/2002/07/owl#Nothing");
    }

    static std::size_t segmentSize(unsigned segment) { return std::size_t{1} << (segment + kBaseBits); }

    // Segment k holds ids [2^(k+b) - 2^b, 2^(k+b+1) - 2^b).
    static std::pair<unsigned, std::size_t> locate(std::uint32_t id) {
        // Adding 2^b makes the highest set bit name the segment and the bits below it the offset.
        // With b = 10, id 1023 becomes 2047, which is segment 0, offset 1023; id 1024 becomes
        // 2048, which is segment 1, offset 0. The sum is 64-bit so that ids near 2^32 do not wrap,
        // and it is never zero, for which __builtin_clzll is undefined.
        std::uint64_t v = std::uint64_t{id} + (std::uint64_t{1} << kBaseBits);
        unsigned top = 63u - static_cast<unsigned>(__builtin_clzll(v));
        unsigned segment = top - kBaseBits;
        return {segment, static_cast<std::size_t>(v - (std::uint64_t{1} << top))};
    }

    const Entry& entryAt(std::uint32_t id) const {
        auto [segment, offset] = locate(id);
        return segments_[segment].load(std::memory_order_acquire)[offset];
    }

    // Stores `text` as entry `id`, the next one, and publishes it.
    std::uint32_t append(std::uint32_t id, std::string_view text) {
        auto [segment, offset] = locate(id);
        Entry* entries = segments_[segment].load(std::memory_order_relaxed);
        if (entries == nullptr) {
            // Never freed: the table lives as long as the process.
            entries = static_cast<Entry*>(
                allocateLargeArray(segmentSize(segment) * sizeof(Entry), false));
            segments_[segment].store(entries, std::memory_order_release);
        }
        std::string_view stored = text_.store(text);
        entries[offset] = Entry{stored.data(), static_cast<std::uint32_t>(stored.size()),
                                computeRemainderStart(stored)};
        // Stored last, with release, so a thread that sees the new count also sees the filled
        // entry.
        count_.store(id + 1, std::memory_order_release);
        return id;
    }

    std::mutex mutex_;
    HashIndex index_{12}; // of the entries, by text
    std::array<std::atomic<Entry*>, kSegments> segments_{};
    std::atomic<std::uint32_t> count_{0};
    TextArena text_;
};

} // namespace

const OWLRDFVocabulary OWLRDFVocabulary::OWLThing{0};
const OWLRDFVocabulary OWLRDFVocabulary::OWLNothing{1};

OWLIRI OWLIRI::create(std::string_view text) { return OWLIRI(IriTable::instance().intern(text)); }

OWLIRI OWLIRI::fromId(IriId id) {
    // Touch the table so that owl:Thing and owl:Nothing exist even before any other use.
    IriTable::instance();
    return OWLIRI(static_cast<std::uint32_t>(id));
}

std::size_t OWLIRI::internedCount() { return IriTable::instance().count(); }

void OWLIRI::reserve(std::size_t more) {
    IriTable::instance().reserve(more);
}

// Fetches the entry, not the characters it points to.
void OWLIRI::prefetch() const { __builtin_prefetch(&IriTable::instance().entry(index_)); }

std::string_view OWLIRI::string() const {
    const Entry& e = IriTable::instance().entry(index_);
    return {e.data, e.length};
}

std::optional<std::string_view> OWLIRI::remainder() const {
    const Entry& e = IriTable::instance().entry(index_);
    if (e.remainderStart == kNoRemainder) return std::nullopt;
    return std::string_view(e.data + e.remainderStart, e.length - e.remainderStart);
}

bool isNCNameStartChar(char32_t c) {
    // `:` is left out, so the backward scan for a local name stops at a colon.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNCNameChar(char32_t c) {
    if (c < 0x80)
        return isNCNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9');
    return isNCNameStartChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

} // namespace dozuv
