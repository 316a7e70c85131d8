#pragma once

#include "model/description/NormalizationMemo.h"
#include "model/description/SemanticDescription.h"
#include "model/ids/IdIndex.h"
#include "model/knowledgebase/SharedFillers.h"
#include "ontology/OWLClassExpression.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dozuv {

class KBWrapper;

/// The descriptions of individuals, built from their asserted types: told, or unfolded against
/// a knowledge base and normalised. Individuals asserted to have the very same types (the same
/// class expressions, in the same order) share one description, built once: a marketplace of
/// a million offers drawn from a small catalogue holds and normalises a few hundred. When
/// thousands of kinds have been met with hardly a repeat, no further kinds are remembered. Distinct
/// individuals still share the fillers of their universal restrictions, which they build,
/// unfold and normalise once (see `SharedFillers`).
/// Internal to the knowledge base.
class IndividualDescriptions {
public:
    IndividualDescriptions(KBWrapper& kb, bool normalized) : kb_(kb), normalized_(normalized) {}

    /// The description of an individual with `types`, shared with earlier individuals of the
    /// same types.
    std::shared_ptr<const SemanticDescription>
    describe(const std::vector<OWLClassExpression>& types);

    /// Whether describing an individual now most likely reads its types: not while most
    /// individuals share the description of one before.
    bool readsTypes() const { return normalized_ && 2 * typesMetAgain_ <= described_; }
    /// How many steps `prefetch` takes for one individual's types.
    static constexpr int kPrefetchSteps = 3;
    /// Asks for the memory that describing an individual of `types` reads, step `step` of
    /// `kPrefetchSteps`; each step reads what the one before asked for. The restrictions that
    /// offers share lie anywhere in the ontology, and describing them one after the other
    /// waits for each in turn; asked for a few individuals ahead, a step at a time, the waits
    /// overlap with other work.
    void prefetch(const std::vector<OWLClassExpression>& types, int step) const;

private:
    /// A description built before, and the state of the knowledge base's memo in which a new
    /// one would come out the same.
    struct Known {
        std::shared_ptr<const SemanticDescription> description;
        std::uint64_t memoVersion = 0;
        bool reusable = false;
    };

    std::shared_ptr<const SemanticDescription> build(const std::vector<OWLClassExpression>& types,
                                                     Known& known);
    /// `description`, held in the current block of descriptions.
    std::shared_ptr<const SemanticDescription> keep(SemanticDescription description);

    // Descriptions are kept side by side in blocks, each shared by the descriptions in it (and
    // so by the individuals that have them): a million distinct offers are a million small
    // objects fewer, and a pass over them reads memory in order. Blocks grow from a few
    // descriptions, so that a handful of individuals costs little.
    using Block = std::vector<SemanticDescription>;
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = 4096;
    std::shared_ptr<Block> block_;

    /// How many kinds are remembered before each review of whether remembering pays.
    static constexpr std::size_t kReviewEvery = 4096;

    KBWrapper& kb_;
    bool normalized_;
    bool remembering_ = true;
    std::size_t described_ = 0;
    std::size_t typesMetAgain_ = 0;
    // Reused for every individual, so that their lists keep their room.
    SemanticDescription told_;
    SemanticDescription unfolded_;
    SharedFillers fillers_;
    // Normal forms of the fillers shared while describing these individuals; it goes with them,
    // so the knowledge base's own memo does not grow with every filler of the individuals.
    NormalizationMemo normalizedFillers_;
    std::vector<Known> known_;
    IdIndex byType_;                                         // one type: by its term
    std::unordered_map<std::string, std::uint32_t> byTypes_; // several types: by their terms
};

} // namespace dozuv
