#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dozuv {

class SemanticDescription;

/// Results of a recursive operation on the fillers of universal restrictions, remembered for
/// one top-level call and keyed by the fillers' addresses (one filler, or a pair). Fillers are
/// shared between copies of a restriction, so a recursion may meet the same filler along very
/// many paths of a description; each is worked on once. A filler held by one restriction only
/// is met once per visit of the description holding it, so results that involve no shared
/// filler are not kept: descriptions without sharing never touch the memo. The first entries
/// live in the memo itself, so small calls allocate nothing.
template <class Value> class FillerMemo {
public:
    FillerMemo() = default;
    FillerMemo(const FillerMemo&) = delete;
    FillerMemo& operator=(const FillerMemo&) = delete;

    /// The result for the filler `a` (and `b`): remembered, or computed by `compute()` (and
    /// remembered when some of the fillers is shared).
    template <class Compute>
    Value get(const std::shared_ptr<const SemanticDescription>& a,
              const std::shared_ptr<const SemanticDescription>* b, Compute compute) {
        if (a.use_count() <= 1 && (b == nullptr || b->use_count() <= 1)) return compute();
        const SemanticDescription* keyB = b != nullptr ? b->get() : nullptr;
        if (const Value* known = find(a.get(), keyB)) return *known;
        return store(a.get(), keyB, compute());
    }

    /// The remembered result for `a` (and `b`), or null.
    const Value* find(const SemanticDescription* a, const SemanticDescription* b = nullptr) const {
        if (count_ == 0) return nullptr;
        const Slot* slots = table();
        for (std::size_t i = home(a, b);; i = (i + 1) & (capacity_ - 1)) {
            const Slot& s = slots[i];
            if (s.a == nullptr) return nullptr;
            if (s.a == a && s.b == b) return &s.value;
        }
    }

    /// Remembers `value` for `a` (and `b`) and returns the remembered copy, valid until the
    /// next call of `store`.
    const Value& store(const SemanticDescription* a, const SemanticDescription* b, Value value) {
        if (count_ == 0 && spilled_.empty())
            for (Slot& s : inline_)
                s.a = nullptr;
        if ((count_ + 1) * 4 > capacity_ * 3) grow();
        Slot& s = slotOf(a, b);
        if (s.a == nullptr) {
            s.a = a;
            s.b = b;
            ++count_;
        }
        s.value = std::move(value);
        return s.value;
    }

private:
    struct Slot {
        const SemanticDescription* a;
        const SemanticDescription* b;
        Value value;
    };

    const Slot* table() const { return spilled_.empty() ? inline_.data() : spilled_.data(); }
    Slot* table() { return spilled_.empty() ? inline_.data() : spilled_.data(); }

    std::size_t home(const SemanticDescription* a, const SemanticDescription* b) const {
        const auto x = reinterpret_cast<std::uintptr_t>(a) * 0x9E3779B97F4A7C15ULL ^
                       reinterpret_cast<std::uintptr_t>(b) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(x >> 32) & (capacity_ - 1);
    }
    // The slot holding `a` and `b`, or the empty one where they go.
    Slot& slotOf(const SemanticDescription* a, const SemanticDescription* b) {
        Slot* slots = table();
        for (std::size_t i = home(a, b);; i = (i + 1) & (capacity_ - 1)) {
            Slot& s = slots[i];
            if (s.a == nullptr || (s.a == a && s.b == b)) return s;
        }
    }
    void grow() {
        const std::size_t capacity = spilled_.empty() ? 4 * inline_.size() : 2 * capacity_;
        std::vector<Slot> bigger(capacity, Slot{nullptr, nullptr, Value{}});
        Slot* const old = table(); // stays valid: a swap of vectors moves no element
        const std::size_t oldCapacity = capacity_;
        std::vector<Slot> oldSpilled;
        oldSpilled.swap(spilled_);
        spilled_.swap(bigger);
        capacity_ = capacity;
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            Slot& from = old[i];
            if (from.a == nullptr) continue;
            Slot& to = slotOf(from.a, from.b);
            to.a = from.a;
            to.b = from.b;
            to.value = std::move(from.value);
        }
    }

    // Every lookup is one probe sequence of an open-addressing table (fillers are never null,
    // so a null `a` marks an empty slot): first the slots below, then a flat table of their
    // own, doubled as needed. The slots below are left uninitialised until the first result
    // is stored: most calls store none.
    std::array<Slot, 16> inline_;
    std::vector<Slot> spilled_;
    std::size_t capacity_ = 16;
    std::size_t count_ = 0;
};

} // namespace dozuv
