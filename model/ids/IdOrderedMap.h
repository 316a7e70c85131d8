#pragma once

#include "model/ids/IdIndex.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dozuv {

/// A map from integer ids (`iriId`s) to values that iterates in insertion order. Assigning to
/// an existing key keeps its place; erased entries leave a gap that is compacted later. Small
/// maps are searched linearly and carry no hash index.
template <class V> class IdOrderedMap {
public:
    using Id = std::int64_t;

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    V* find(Id id) {
        std::uint32_t p = position(id);
        return p == IdIndex::kAbsent ? nullptr : &entries_[p].second;
    }
    const V* find(Id id) const { return const_cast<IdOrderedMap*>(this)->find(id); }
    bool contains(Id id) const { return position(id) != IdIndex::kAbsent; }
    /// A number that grows with `id`'s place in iteration order (valid until the next change),
    /// or IdIndex::kAbsent.
    std::uint32_t rank(Id id) const { return position(id); }
    /// The value of the entry at `rank` (as returned by `rank`, so present).
    const V& atRank(std::uint32_t rank) const { return entries_[rank].second; }

    /// Inserts `value` under `id` unless `id` is present; true when inserted.
    bool insert(Id id, V value) {
        if (indexed()) {
            // One probe of the index for both the test and the insertion: in a large map each
            // probe is a cache miss.
            const auto end = static_cast<std::uint32_t>(entries_.size());
            if (index_.findOrAssign(id, end) != IdIndex::kAbsent) return false;
            push(id, std::move(value));
            return true;
        }
        if (contains(id)) return false;
        append(id, std::move(value));
        return true;
    }
    /// Stores `value` under `id`, replacing the value of an existing entry in place.
    void assign(Id id, V value) {
        if (indexed()) {
            const auto end = static_cast<std::uint32_t>(entries_.size());
            const std::uint32_t p = index_.findOrAssign(id, end);
            if (p != IdIndex::kAbsent)
                entries_[p].second = std::move(value);
            else
                push(id, std::move(value));
            return;
        }
        if (V* existing = find(id)) {
            *existing = std::move(value);
            return;
        }
        append(id, std::move(value));
    }
    /// Stores the `count` pairs (id, value) made by `make(i)`, in order, as `assign` would one
    /// by one. The values are made first and indexed after: in a large map each id's slot is a
    /// memory miss, and slots looked up one after the other, with nothing in between, wait for
    /// memory together rather than in turn. `make` must not use the map.
    template <class Make> void assignEach(std::size_t count, Make make) {
        const std::size_t start = entries_.size();
        if (start + count <= kLinearLimit) {
            for (std::size_t i = 0; i < count; ++i) {
                std::pair<Id, V> made = make(i);
                assign(made.first, std::move(made.second));
            }
            return;
        }
        entries_.reserve(start + count);
        erased_.reserve(start + count);
        for (std::size_t i = 0; i < count; ++i) {
            std::pair<Id, V> made = make(i);
            push(made.first, std::move(made.second));
        }
        // The entries before `start` are in the index unless the map was searched linearly.
        const std::size_t from = start > kLinearLimit ? start : 0;
        index_.reserve(live_);
        constexpr std::size_t kAhead = 16;
        for (std::size_t p = from; p < entries_.size(); ++p) {
            if (p + kAhead < entries_.size()) index_.prefetch(entries_[p + kAhead].first);
            if (erasedAt(p)) continue;
            const std::uint32_t q =
                index_.findOrAssign(entries_[p].first, static_cast<std::uint32_t>(p));
            if (q == IdIndex::kAbsent) continue;
            // An id met before keeps its place and takes the later value.
            entries_[q].second = std::move(entries_[p].second);
            erased_[p] = true;
            --live_;
        }
        if (live_ * 2 < entries_.size() && entries_.size() > 16) compact();
    }
    /// Removes `id`; true when it was present.
    bool erase(Id id) {
        std::uint32_t p = position(id);
        if (p == IdIndex::kAbsent) return false;
        erased_[p] = true;
        if (indexed()) index_.erase(id);
        --live_;
        if (live_ * 2 < entries_.size() && entries_.size() > 16) compact();
        return true;
    }

    /// Calls `f(id, value)` for each entry in insertion order.
    template <class F> void forEach(F&& f) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!erasedAt(i)) f(entries_[i].first, entries_[i].second);
    }
    template <class F> void forEach(F&& f) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!erasedAt(i)) f(entries_[i].first, entries_[i].second);
    }
    /// Calls `f(rank)` for each entry in insertion order, with the rank `atRank` and `idAtRank`
    /// take.
    template <class F> void forEachRank(F&& f) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!erasedAt(i)) f(static_cast<std::uint32_t>(i));
    }
    /// True when no entry was erased since the last compaction: the ranks are then 0 to
    /// size() - 1.
    bool gapless() const { return live_ == entries_.size(); }
    /// The id of the entry at `rank` (as returned by `rank`, so present).
    Id idAtRank(std::uint32_t rank) const { return entries_[rank].first; }
    /// Asks for the memory of the entry at `rank` ahead of reading it.
    void prefetchRank(std::uint32_t rank) const { __builtin_prefetch(&entries_[rank]); }
    /// The keys, in insertion order.
    std::vector<Id> keys() const {
        std::vector<Id> out;
        out.reserve(live_);
        forEach([&](Id id, const V&) { out.push_back(id); });
        return out;
    }
    /// The values, in insertion order.
    std::vector<V> values() const {
        std::vector<V> out;
        out.reserve(live_);
        forEach([&](Id, const V& v) { out.push_back(v); });
        return out;
    }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        erased_.reserve(n);
        if (n > kLinearLimit) index_.reserve(n);
    }

private:
    static constexpr std::size_t kLinearLimit = 8;

    bool indexed() const { return entries_.size() > kLinearLimit; }
    // The marks are read only when some entry is erased: one memory miss less per walk.
    bool erasedAt(std::size_t i) const { return live_ != entries_.size() && erased_[i]; }

    std::uint32_t position(Id id) const {
        if (indexed()) return index_.find(id);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == id && !erasedAt(i)) return static_cast<std::uint32_t>(i);
        return IdIndex::kAbsent;
    }

    /// Adds an entry whose place the index already holds.
    void push(Id id, V value) {
        entries_.emplace_back(id, std::move(value));
        erased_.push_back(false);
        ++live_;
    }

    void append(Id id, V value) {
        push(id, std::move(value));
        if (entries_.size() == kLinearLimit + 1) {
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (!erased_[i]) index_.assign(entries_[i].first, static_cast<std::uint32_t>(i));
        } else if (indexed()) {
            index_.assign(id, static_cast<std::uint32_t>(entries_.size() - 1));
        }
    }

    void compact() {
        std::vector<std::pair<Id, V>, LargeArrayAllocator<std::pair<Id, V>>> kept;
        kept.reserve(live_);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!erased_[i]) kept.push_back(std::move(entries_[i]));
        entries_.swap(kept);
        erased_.assign(entries_.size(), false);
        index_.clear();
        if (indexed())
            for (std::size_t i = 0; i < entries_.size(); ++i)
                index_.assign(entries_[i].first, static_cast<std::uint32_t>(i));
    }

    std::vector<std::pair<Id, V>, LargeArrayAllocator<std::pair<Id, V>>> entries_;
    std::vector<bool> erased_;
    IdIndex index_;
    std::size_t live_ = 0;
};

/// A set of integer ids that iterates in insertion order, kept as the keys of a map of the
/// kind `Map` (IdOrderedMap, or another with its interface).
template <template <class> class Map> class IdSetOf {
public:
    using Id = std::int64_t;

    std::size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    bool contains(Id id) const { return map_.contains(id); }
    /// True when `id` was not there yet.
    bool insert(Id id) { return map_.insert(id, Empty{}); }
    bool erase(Id id) { return map_.erase(id); }
    template <class F> void forEach(F&& f) const {
        map_.forEach([&](Id id, const Empty&) { f(id); });
    }
    std::vector<Id> items() const { return map_.keys(); }
    /// For maps that can make room ahead.
    void reserve(std::size_t n) { map_.reserve(n); }

private:
    struct Empty {};
    Map<Empty> map_;
};

/// A set of integer ids that iterates in insertion order.
using IdOrderedSet = IdSetOf<IdOrderedMap>;

} // namespace dozuv
