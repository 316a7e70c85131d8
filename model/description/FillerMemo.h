#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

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
        if (spilled_) {
            auto it = spilled_->find(Key{a, b});
            if (it != spilled_->end()) return &it->second;
        }
        return nullptr;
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
        if (!spilled_) spilled_ = std::make_unique<Spilled>();
        return spilled_->insert_or_assign(Key{a, b}, std::move(value)).first->second;
    }

private:
    using Key = std::pair<const SemanticDescription*, const SemanticDescription*>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            auto a = reinterpret_cast<std::uintptr_t>(k.first);
            auto b = reinterpret_cast<std::uintptr_t>(k.second);
            return std::hash<std::uintptr_t>{}(a * 0x9E3779B97F4A7C15ULL ^ b);
        }
    };
    using Spilled = std::unordered_map<Key, Value, KeyHash>;
    struct Slot {
        const SemanticDescription* a;
        const SemanticDescription* b;
        Value value;
    };

    // Left uninitialised: only the first `used_` slots are ever read.
    std::array<Slot, 16> slots_;
    std::size_t used_ = 0;
    std::unique_ptr<Spilled> spilled_;
};

} // namespace dozuv
