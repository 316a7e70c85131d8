#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace dozuv {

class SemanticDescription;

/// Answers of a structural test between two fillers, remembered for one top-level test.
/// Fillers are shared between restrictions, so a test that recurses into fillers may meet the
/// same pair along very many paths; each pair is decided once. The first few pairs live in the
/// memo itself, so small tests allocate nothing.
class FillerPairMemo {
public:
    std::optional<bool> find(const SemanticDescription* a, const SemanticDescription* b) const {
        for (std::size_t i = 0; i < used_; ++i)
            if (inline_[i].a == a && inline_[i].b == b) return inline_[i].answer;
        if (spilled_) {
            auto it = spilled_->find(key(a, b));
            if (it != spilled_->end()) return it->second;
        }
        return std::nullopt;
    }

    void store(const SemanticDescription* a, const SemanticDescription* b, bool answer) {
        if (used_ < inline_.size()) {
            inline_[used_++] = Slot{a, b, answer};
            return;
        }
        if (!spilled_) spilled_ = std::make_unique<Spilled>();
        spilled_->emplace(key(a, b), answer);
    }

private:
    struct Slot {
        const SemanticDescription* a;
        const SemanticDescription* b;
        bool answer;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<std::uintptr_t, std::uintptr_t>& k) const noexcept {
            return std::hash<std::uintptr_t>{}(k.first * 0x9E3779B97F4A7C15ULL ^ k.second);
        }
    };
    using Spilled = std::unordered_map<std::pair<std::uintptr_t, std::uintptr_t>, bool, KeyHash>;

    static std::pair<std::uintptr_t, std::uintptr_t> key(const SemanticDescription* a,
                                                         const SemanticDescription* b) {
        return {reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b)};
    }

    std::array<Slot, 32> inline_{};
    std::size_t used_ = 0;
    std::unique_ptr<Spilled> spilled_;
};

} // namespace dozuv
