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
/// combinations; each is then built, unfolded and normalised once, and shared. A filler is
/// shared from the second time it is met: the first time only its expression is noted, since
/// on a marketplace of distinct offers most nested fillers are met once, and keeping their
/// told, unfolded and normalised forms for the whole build cost more than the offers' own
/// descriptions. Internal to the knowledge base.
class SharedFillers {
public:
    /// One filler: as told, and unfolded in the memo state `memoVersion` (null until then).
    struct Filler {
        std::shared_ptr<const SemanticDescription> told;
        std::shared_ptr<const SemanticDescription> unfolded;
        std::uint64_t memoVersion = 0;
    };

    /// The told filler of `term` at `depth`, made by `translate(SemanticDescription&)`: a
    /// filler of its own the first time, the shared one from the second time on.
    template <class Translate>
    std::shared_ptr<const SemanticDescription> told(TermId term, int depth, Translate translate) {
        const std::int64_t key = static_cast<std::int64_t>(term) * kDepths + depth;
        const std::uint32_t slot = byTerm_.findOrAssign(key, kMetOnce);
        if (slot != IdIndex::kAbsent && slot != kMetOnce) return fillers_[slot].told;
        SemanticDescription filler;
        translate(filler);
        auto made = std::make_shared<const SemanticDescription>(std::move(filler));
        if (slot == IdIndex::kAbsent) return made; // met for the first time, and noted
        const auto shared = static_cast<std::uint32_t>(fillers_.size());
        fillers_.push_back(Filler{made, nullptr, 0});
        byTerm_.assign(key, shared);
        byTold_.assign(addressKey(made.get()), shared);
        return made;
    }

    /// Asks for the memory that `told(term, depth, ...)` reads first.
    void prefetch(TermId term, int depth) const {
        byTerm_.prefetch(static_cast<std::int64_t>(term) * kDepths + depth);
    }

    /// The filler whose told description is `told`, or null when it is none of these.
    Filler* byTold(const SemanticDescription* told) {
        const std::uint32_t slot = byTold_.find(addressKey(told));
        return slot == IdIndex::kAbsent ? nullptr : &fillers_[slot];
    }

private:
    // Depths stay below kMaxUniversalNesting + 1 (257).
    static constexpr std::int64_t kDepths = 512;
    // The position noted for a filler met once.
    static constexpr std::uint32_t kMetOnce = IdIndex::kAbsent - 1;

    static std::int64_t addressKey(const SemanticDescription* d) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(d));
    }

    IdIndex byTerm_;
    IdIndex byTold_;
    std::vector<Filler> fillers_;
};

} // namespace dozuv
