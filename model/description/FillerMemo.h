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
        for (std::size_t i = 0; i < used_; ++i)
            if (slots_[i].a == a && slots_[i].b == b) return &slots_[i].value;
        if (spilled_.empty()) return nullptr;
        for (std::size_t i = home(a, b);; i = (i + 1) & (spilled_.size() - 1)) {
            const Slot& s = spilled_[i];
            if (s.a == nullptr) return nullptr;
            if (s.a == a && s.b == b) return &s.value;
        }
    }

    /// Remembers `value` for `a` (and `b`) and returns the remembered copy.
    const Value& store(const SemanticDescription* a, const SemanticDescription* b, Value value) {
        if (used_ < slots_.size()) {
            Slot& slot = slots_[used_++];
            slot.a = a;
            slot.b = b;
            slot.value = std::move(value);
            return slot.value;
        }
        if ((spilledCount_ + 1) * 4 > spilled_.size() * 3) grow();
        Slot& s = spilledSlot(a, b);
        if (s.a == nullptr) {
            s.a = a;
            s.b = b;
            ++spilledCount_;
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

    std::size_t home(const SemanticDescription* a, const SemanticDescription* b) const {
        const auto x = reinterpret_cast<std::uintptr_t>(a) * 0x9E3779B97F4A7C15ULL ^
                       reinterpret_cast<std::uintptr_t>(b) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(x >> 32) & (spilled_.size() - 1);
    }
    // The slot holding `a` and `b`, or the empty one where they go.
    Slot& spilledSlot(const SemanticDescription* a, const SemanticDescription* b) {
        for (std::size_t i = home(a, b);; i = (i + 1) & (spilled_.size() - 1)) {
            Slot& s = spilled_[i];
            if (s.a == nullptr || (s.a == a && s.b == b)) return s;
        }
    }
    void grow() {
        std::vector<Slot> old(spilled_.empty() ? 32 : spilled_.size() * 2,
                              Slot{nullptr, nullptr, Value{}});
        old.swap(spilled_);
        for (Slot& s : old) {
            if (s.a == nullptr) continue;
            Slot& t = spilledSlot(s.a, s.b);
            t.a = s.a;
            t.b = s.b;
            t.value = std::move(s.value);
        }
    }

    // Left uninitialised: only the first `used_` slots are ever read.
    std::array<Slot, 16> slots_;
    std::size_t used_ = 0;
    // The rest, in a flat open-addressing table (fillers are never null, so a null `a` marks
    // an empty slot): one allocation per doubling rather than one per result.
    std::vector<Slot> spilled_;
    std::size_t spilledCount_ = 0;
};

} // namespace dozuv
