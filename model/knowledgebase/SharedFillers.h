#pragma once

#include "model/description/SemanticDescription.h"
#include "model/ids/IdIndex.h"
#include "ontology/TermStore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dozuv {

/// The fillers of the universal restrictions of individuals' types, one per class expression
/// (and nesting depth): translated once, and unfolded once for as long as the knowledge base's
/// memos stay as they were. Offers of a marketplace repeat the same few fillers in very many
/// combinations; each is then built, unfolded and normalised once, and shared.
/// Internal to the knowledge base.
class SharedFillers {
public:
    /// One filler: as told, and unfolded in the memo state `memoVersion` (null until then).
    struct Filler {
        std::shared_ptr<const SemanticDescription> told;
        std::shared_ptr<const SemanticDescription> unfolded;
        std::uint64_t memoVersion = 0;
    };

    /// The told filler of `term` at `depth`, made by `translate(SemanticDescription&)` the first
    /// time.
    template <class Translate>
    const std::shared_ptr<const SemanticDescription>& told(TermId term, int depth,
                                                           Translate translate) {
        const std::int64_t key = static_cast<std::int64_t>(term) * kDepths + depth;
        std::uint32_t slot = byTerm_.find(key);
        if (slot == IdIndex::kAbsent) {
            SemanticDescription filler;
            translate(filler);
            slot = static_cast<std::uint32_t>(fillers_.size());
            fillers_.push_back(
                Filler{std::make_shared<const SemanticDescription>(std::move(filler)), nullptr, 0});
            byTerm_.assign(key, slot);
            byTold_.assign(addressKey(fillers_.back().told.get()), slot);
        }
        return fillers_[slot].told;
    }

    /// The filler whose told description is `told`, or null when it is none of these.
    Filler* byTold(const SemanticDescription* told) {
        const std::uint32_t slot = byTold_.find(addressKey(told));
        return slot == IdIndex::kAbsent ? nullptr : &fillers_[slot];
    }

private:
    // Depths stay below kMaxUniversalNesting + 1 (257).
    static constexpr std::int64_t kDepths = 512;

    static std::int64_t addressKey(const SemanticDescription* d) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(d));
    }

    IdIndex byTerm_;
    IdIndex byTold_;
    std::vector<Filler> fillers_;
};

} // namespace dozuv
