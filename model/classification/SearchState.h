#pragma once

// What the taxonomy insertion searches keep over dense numbers (node indices, class ids), so
// that a search touches only what it visits: marks emptied in constant time, the normal forms
// already computed for node names with a small signature of what they hold, and the memo of
// the descendant rule of one bottom search. The arrays indexed by class id or node are read at
// random places on large taxonomies, so they live in huge pages where they are large.

#include "model/classification/Taxonomy.h"
#include "model/description/SemanticDescription.h"
#include "model/ids/IdIndex.h"
#include "ontology/LargeArrayAllocator.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dozuv {

class Entry;

/// A set of nodes (or of other dense numbers: class ids) emptied in constant time (an epoch
/// counter per number).
class NodeMarks {
public:
    /// Empties the set, sized for numbers below `count`.
    void clear(std::size_t count) {
        if (stamps_.size() < count) stamps_.resize(count, 0);
        if (++epoch_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            epoch_ = 1;
        }
    }
    bool contains(const Node& n) const { return contains(std::size_t{n.index()}); }
    bool contains(std::size_t i) const { return stamps_[i] == epoch_; }
    /// True when `n` was not in the set yet.
    bool insert(const Node& n) { return insert(std::size_t{n.index()}); }
    bool insert(std::size_t i) {
        std::uint32_t& s = stamps_[i];
        if (s == epoch_) return false;
        s = epoch_;
        return true;
    }

private:
    std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>> stamps_;
    std::uint32_t epoch_ = 0;
};

/// The nodes one search has entered, by address, in an open-addressing table: a search meets
/// many nodes it entered already, and telling so must not read the node (most likely not in
/// cache) for its number. Reused from one search to the next: each starts on a small prefix of
/// the table, which grows within the storage the largest search so far left behind, so that a
/// search entering the whole taxonomy does not take fresh memory from the system each time.
class EnteredNodes {
public:
    /// Empties the set, in time proportional to the part of the table the last search used.
    void clear() {
        std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(capacity_), nullptr);
        capacity_ = std::min<std::size_t>(kInitial, slots_.size());
        size_ = 0;
    }
    /// True when `n` was not in the set yet.
    bool insert(const Node* n) {
        if ((size_ + 1) * 2 > capacity_) grow();
        std::size_t i = home(n);
        while (slots_[i] != nullptr) {
            if (slots_[i] == n) return false;
            i = (i + 1) & (capacity_ - 1);
        }
        slots_[i] = n;
        ++size_;
        return true;
    }
    bool contains(const Node* n) const {
        if (capacity_ == 0) return false;
        for (std::size_t i = home(n);; i = (i + 1) & (capacity_ - 1)) {
            if (slots_[i] == n) return true;
            if (slots_[i] == nullptr) return false;
        }
    }

private:
    static constexpr std::size_t kInitial = 64;

    std::size_t home(const Node* n) const {
        const auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(n));
        return static_cast<std::size_t>((x * 0x9E3779B97F4A7C15ULL) >> 32) & (capacity_ - 1);
    }
    void grow() {
        moved_.clear();
        for (std::size_t i = 0; i < capacity_; ++i)
            if (slots_[i] != nullptr) moved_.push_back(slots_[i]);
        std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(capacity_), nullptr);
        capacity_ = capacity_ == 0 ? kInitial : capacity_ * 2;
        if (slots_.size() < capacity_) slots_.resize(capacity_, nullptr);
        size_ = 0;
        for (const Node* n : moved_)
            insert(n);
    }

    std::vector<const Node*> slots_; // in use: the first `capacity_`, a power of two
    std::vector<const Node*> moved_; // scratch of `grow`
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

/// A 64-bit summary of the names a normal form mentions at its top level (atomic and negated
/// concepts, roles of number and universal restrictions). A description subsumed by another
/// that is not Nothing mentions everything the other mentions, so a bit of the subsumer
/// missing from the subsumee proves the subsumption false without running the test.
inline std::uint64_t signatureOf(const SemanticDescription& d) {
    auto bit = [](IriId id, std::uint64_t salt) {
        std::uint64_t x = (static_cast<std::uint64_t>(id) + salt) * 0x9E3779B97F4A7C15ULL;
        return 1ULL << (x >> 58);
    };
    std::uint64_t s = 0;
    for (const AtomicConcept& a : d.atomicConcepts)
        s |= bit(a.iriId(), 0);
    for (const AtomicConcept& a : d.negatedConcepts)
        s |= bit(a.iriId(), 0x1000001);
    for (const GreaterThanRole& r : d.greaterThanRoles)
        s |= bit(r.iriId(), 0x2000003);
    for (const LessThanRole& r : d.lessThanRoles)
        s |= bit(r.iriId(), 0x3000005);
    for (const UniversalRole& r : d.universalRoles)
        s |= bit(r.iriId(), 0x4000007);
    return s;
}

/// The normal form of a class that has a node, once the knowledge base has computed it.
/// Fields ordered to keep the record at 32 bytes: the searches read one per neighbour.
struct KnownNormalForm {
    const SemanticDescription* description = nullptr; // owned by the class's entry
    std::uint64_t signature = 0;
    /// The entry of the class, once looked up (absent for a class without one).
    const Entry* entry = nullptr;
    /// An atomic concept of the normal form (the class itself when the form holds it, else the
    /// first one): only a description holding it too can be subsumed by this one, unless that
    /// description is Nothing. Absent (0 with `hasKey` false) for a form without atomic concepts.
    std::uint32_t key = 0; // class ids are 32-bit interned indices
    bool hasKey = false;
    bool isNothing = false;
    bool entryLooked = false;
};

/// The cache's true answers grouped by one side (the subsumer, or the subsumed class), so that
/// the classes known to be on the other side are found without scanning candidates. An answer
/// later overwritten stays listed; readers check the cache.
class TrueAnswerIndex {
public:
    void add(IriId key, IriId other) {
        std::uint32_t head = heads_.find(key);
        links_.push_back(Link{static_cast<std::uint32_t>(other), head});
        heads_.assign(key, static_cast<std::uint32_t>(links_.size() - 1));
    }
    /// Starts loading the list head of `key`, so that adding to it soon after does not wait.
    void prefetch(IriId key) const { heads_.prefetch(key); }
    /// Calls `f(other)` for each class listed under `key` (latest first).
    template <class F> void forEach(IriId key, F&& f) const {
        for (std::uint32_t i = heads_.find(key); i != IdIndex::kAbsent; i = links_[i].next)
            f(static_cast<IriId>(links_[i].other));
    }

private:
    struct Link {
        std::uint32_t other; // class ids are 32-bit interned indices
        std::uint32_t next;
    };
    IdIndex heads_;
    std::vector<Link, LargeArrayAllocator<Link>> links_;
};

/// Answers of one search by node index (or class id), forgotten in constant time when the
/// next one starts. Each number holds the search's epoch and the answer in one word, so that
/// a lookup reads one place.
class NodeAnswers {
public:
    /// Forgets every answer; sized for numbers below `count`.
    void clear(std::size_t count) {
        if (words_.size() < count) words_.resize(count, 0);
        if (++epoch_ == kEpochs) {
            std::fill(words_.begin(), words_.end(), 0);
            epoch_ = 1;
        }
    }
    std::optional<bool> find(const Node& n) const { return find(std::size_t{n.index()}); }
    std::optional<bool> find(std::size_t i) const {
        const std::uint32_t w = words_[i];
        if (w >> 1 != epoch_) return std::nullopt;
        return (w & 1) != 0;
    }
    bool remember(const Node& n, bool answer) { return remember(std::size_t{n.index()}, answer); }
    bool remember(std::size_t i, bool answer) {
        words_[i] = epoch_ << 1 | (answer ? 1 : 0);
        return answer;
    }
    /// Starts loading the answer for `i`, so that lookups of several can wait for memory
    /// together.
    void prefetch(std::size_t i) const { __builtin_prefetch(&words_[i]); }

private:
    static constexpr std::uint32_t kEpochs = 1U << 31;
    std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>> words_;
    std::uint32_t epoch_ = 0;
};

/// For each key (a class id), the nodes that have successors filed under it: up to seven
/// node indices, or "many" past that, when the key may be filed under any node. Keys filed
/// under several nodes are common (classes with several parents, definitions sharing a key),
/// and each node they are not filed under would otherwise cost a lookup of the pair.
class KeyFilings {
public:
    /// Records that a successor of the node `nodeIndex` is filed under `key`.
    void add(std::uint32_t key, std::uint32_t nodeIndex) {
        if (key >= filings_.size()) filings_.resize(std::size_t{key} + 1);
        Filing& f = filings_[key];
        if (f.count > kHeld) return;
        for (std::uint32_t i = 0; i < f.count; ++i)
            if (f.nodes[i] == nodeIndex) return;
        if (f.count == kHeld)
            f.count = kHeld + 1;
        else
            f.nodes[f.count++] = nodeIndex;
    }
    /// False only when no successor of the node `nodeIndex` was ever filed under `key`.
    bool mayHave(std::uint32_t key, std::uint32_t nodeIndex) const {
        if (key >= filings_.size()) return false;
        const Filing& f = filings_[key];
        if (f.count > kHeld) return true;
        for (std::uint32_t i = 0; i < f.count; ++i)
            if (f.nodes[i] == nodeIndex) return true;
        return false;
    }

private:
    static constexpr std::uint32_t kHeld = 7;
    struct Filing {
        std::uint32_t nodes[kHeld];
        std::uint32_t count = 0; // kHeld + 1: many
    };
    std::vector<Filing> filings_;
};

/// For each node, which of up to `kWalks` walks of one search have reached it, forgotten in
/// constant time when the next search starts (an epoch counter per node, beside the bits).
class WalkMarks {
public:
    static constexpr unsigned kWalks = 4;

    /// Forgets every mark; sized for nodes below `count`.
    void clear(std::size_t count) {
        if (stamps_.size() < count) stamps_.resize(count, 0);
        if (++epoch_ == kEpochs) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            epoch_ = 1;
        }
    }
    /// Starts loading the marks of `n`, so that marking several nodes waits for memory once.
    void prefetch(const Node& n) const { __builtin_prefetch(&stamps_[n.index()]); }
    /// True when walk `walk` had not reached `n` yet.
    bool insert(const Node& n, unsigned walk) {
        std::uint32_t& s = stamps_[n.index()];
        if (s >> kWalks != epoch_) s = epoch_ << kWalks;
        const std::uint32_t bit = 1U << walk;
        if ((s & bit) != 0) return false;
        s |= bit;
        return true;
    }

private:
    static constexpr std::uint32_t kEpochs = 1U << (32 - kWalks);
    std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>> stamps_;
    std::uint32_t epoch_ = 0;
};

/// A walk down the taxonomy from one node, taken a node at a time, and the leaves it has met.
struct DownWalk {
    std::vector<const Node*> stack;
    // The node taken in the walk's last turn, whose successors load while the other walks take
    // theirs: they are marked in the walk's next turn.
    const Node* loading = nullptr;
    std::vector<Node*> leaves;
    std::size_t budget = 0; // nodes it may still reach
    bool over = false;      // reached more than its budget
};

/// Working memory of the searches, reused from one search to the next.
struct SearchState {
    NodeMarks visited;
    NodeMarks candidates;
    NodeMarks walked;
    // By class id, for the names of nodes: sized when a search starts (every node's class is
    // interned by then), so that the records handed out stay put during the search.
    std::vector<KnownNormalForm, LargeArrayAllocator<KnownNormalForm>> normalForms;

    // Top search: the answers for the class sought by class id of the other side (those the
    // cache held at the start and the search's own), and whether the cache held a false answer
    // for it at the start. By class id, so that a successor is decided from its name alone.
    NodeAnswers topAnswers;
    bool soughtHadFalseAnswers = true;

    // Top search: for each node, how far its added successors were looked at; those with a
    // known key filed under (node, key), the others (normal form not yet computed, or without
    // atomic concepts) kept apart and filed once their key is known.
    std::vector<std::uint32_t> successorsSeen;
    std::vector<std::vector<Node*>> openSuccessors;
    NodeMarks successorsListed; // by class id
    IdIndex keyedHeads;         // packed (node index, key) -> last link
    struct KeyedLink {
        Node* successor;
        std::uint32_t name; // the successor's, so that selecting it does not read the node
        std::uint32_t next;
    };
    std::vector<KeyedLink> keyedLinks;
    // By key: the nodes successors are filed under by that key, so that a wide step looks up
    // only the concepts of the class that have successors filed under its node.
    KeyFilings keyFilings;
    std::vector<std::int64_t> keySlots; // scratch: the (node, key) slots one step looks up
    struct Candidate {
        std::uint32_t rank;
        IriId name;
        Node* node;
    };
    std::vector<Candidate> keyedCandidates; // scratch: the successors one wide step decides

    // Bottom search: the answers decided for the class sought, by the node on the subsumed side,
    // and the classes the cache held true answers for at the start, by class id.
    NodeAnswers bottomAnswers;
    NodeMarks soughtSubsumees;

    // Descendant rule of one bottom search: for each node, which members of the predecessor
    // list lie above it (bit i for member i), computed once per node and search.
    std::vector<std::uint32_t> aboveStamps;
    std::vector<std::uint64_t> aboveMasks;
    std::vector<bool> aboveDone;
    std::uint32_t aboveEpoch = 0;

    // Bottom search below several predecessors: a walk down from each of the first few, in
    // turns, and what each has reached.
    std::vector<DownWalk> downWalks;
    WalkMarks walkMarks;

    // Scratch of the bottom search: the leaves it decides, and those with their places.
    std::vector<Node*> leafCandidates;
    std::vector<std::pair<std::uint32_t, Node*>> rankedLeaves;

    // Scratch of the walk that tells whether a top search could only end at the bottom node.
    std::vector<const Node*> walkStack;

    // The depth-first walk of both searches: the nodes entered, and the positive neighbours of
    // every open node, one range per node, in one buffer.
    EnteredNodes entered;
    std::vector<Node*> positivesBuffer;
};

} // namespace dozuv
