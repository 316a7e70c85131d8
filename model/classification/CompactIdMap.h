#pragma once

// The neighbour and name sets of taxonomy nodes. A large taxonomy has one node per class, most
// with a neighbour or two on each side, so a set costs what its members need and little more:
// an erased member is marked in its own entry rather than in a separate bit vector, and the
// hash index of a large set lives apart, so that a small set carries only a pointer for it.

#include "model/ids/IdIndex.h"
#include "model/ids/IdOrderedMap.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace dozuv {

/// A map from class ids to values that iterates in insertion order, like IdOrderedMap, sized
/// for the many small sets of a taxonomy. Erased entries leave a gap that is compacted later;
/// small maps are searched linearly.
template <class V> class CompactIdMap {
public:
    using Id = std::int64_t;

    CompactIdMap() = default;
    CompactIdMap(const CompactIdMap& other)
        : entries_(other.entries_),
          index_(other.index_ ? std::make_unique<IdIndex>(*other.index_) : nullptr),
          live_(other.live_) {}
    CompactIdMap& operator=(const CompactIdMap& other) {
        if (this != &other) *this = CompactIdMap(other);
        return *this;
    }
    CompactIdMap(CompactIdMap&&) noexcept = default;
    CompactIdMap& operator=(CompactIdMap&&) noexcept = default;

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    V* find(Id id) {
        const std::uint32_t p = position(id);
        return p == IdIndex::kAbsent ? nullptr : &entries_[p].second;
    }
    const V* find(Id id) const { return const_cast<CompactIdMap*>(this)->find(id); }
    bool contains(Id id) const { return position(id) != IdIndex::kAbsent; }
    /// A number that grows with `id`'s place in iteration order (valid until the next change),
    /// or IdIndex::kAbsent.
    std::uint32_t rank(Id id) const { return position(id); }
    /// The value of the entry at `rank` (as returned by `rank`, so present).
    const V& atRank(std::uint32_t rank) const { return entries_[rank].second; }

    /// Inserts `value` under `id` unless `id` is present; true when inserted.
    bool insert(Id id, V value) {
        if (index_) {
            const auto end = static_cast<std::uint32_t>(entries_.size());
            if (index_->findOrAssign(id, end) != IdIndex::kAbsent) return false;
            push(id, std::move(value));
            return true;
        }
        if (contains(id)) return false;
        push(id, std::move(value));
        if (entries_.size() > kLinearLimit) reindex();
        return true;
    }
    /// Removes `id`; true when it was present.
    bool erase(Id id) {
        const std::uint32_t p = position(id);
        if (p == IdIndex::kAbsent) return false;
        entries_[p].first = kErased;
        if (index_) index_->erase(id);
        --live_;
        if (live_ * 2 < entries_.size() && entries_.size() > 16) compact();
        return true;
    }

    /// Calls `f(id, value)` for each entry in insertion order.
    template <class F> void forEach(F&& f) const {
        for (const auto& [id, value] : entries_)
            if (id != kErased) f(id, value);
    }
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

private:
    static constexpr std::size_t kLinearLimit = 8;
    // Class ids are interned indices, never negative.
    static constexpr Id kErased = std::numeric_limits<Id>::min();

    std::uint32_t position(Id id) const {
        if (index_) return index_->find(id);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == id) return static_cast<std::uint32_t>(i);
        return IdIndex::kAbsent;
    }
    void push(Id id, V value) {
        entries_.emplace_back(id, std::move(value));
        ++live_;
    }
    // Indexes every entry, or drops the index of a map small enough to scan.
    void reindex() {
        if (entries_.size() <= kLinearLimit) {
            index_.reset();
            return;
        }
        if (!index_) index_ = std::make_unique<IdIndex>();
        index_->clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first != kErased)
                index_->assign(entries_[i].first, static_cast<std::uint32_t>(i));
    }
    void compact() {
        std::vector<std::pair<Id, V>> kept;
        kept.reserve(live_);
        for (auto& entry : entries_)
            if (entry.first != kErased) kept.push_back(std::move(entry));
        entries_.swap(kept);
        reindex();
    }

    std::vector<std::pair<Id, V>> entries_;
    std::unique_ptr<IdIndex> index_; // once there are more than kLinearLimit entries
    std::uint32_t live_ = 0;
};

/// A set of class ids that iterates in insertion order, sized like CompactIdMap.
using CompactIdSet = IdSetOf<CompactIdMap>;

} // namespace dozuv
