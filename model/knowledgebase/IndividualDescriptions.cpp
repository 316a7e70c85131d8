#include "model/knowledgebase/IndividualDescriptions.h"

#include "model/knowledgebase/KBWrapper.h"

#include <algorithm>

namespace dozuv {

std::shared_ptr<const SemanticDescription>
IndividualDescriptions::describe(const std::vector<OWLClassExpression>& types) {
    // Class expressions are hash-consed by the ontology layer, so the same types written twice
    // are the same terms.
    ++described_;
    std::uint32_t slot = IdIndex::kAbsent;
    if (types.size() == 1) {
        const auto next = static_cast<std::uint32_t>(known_.size());
        slot = remembering_ ? byType_.findOrAssign(types.front().termId(), next)
                            : byType_.find(types.front().termId());
        if (slot != IdIndex::kAbsent) {
            ++typesMetAgain_;
        } else if (remembering_) {
            slot = next;
            known_.emplace_back();
        }
    } else {
        std::string key;
        key.reserve(types.size() * sizeof(TermId));
        for (const OWLClassExpression& type : types) {
            const TermId id = type.termId();
            key.append(reinterpret_cast<const char*>(&id), sizeof id);
        }
        if (auto it = byTypes_.find(key); it != byTypes_.end()) {
            slot = it->second;
            ++typesMetAgain_;
        } else if (remembering_) {
            slot = static_cast<std::uint32_t>(known_.size());
            byTypes_.emplace(std::move(key), slot);
            known_.emplace_back();
        }
    }
    if (slot == IdIndex::kAbsent) {
        Known once;
        return build(types, once);
    }
    // Individuals whose types are met again share their description; when hardly any are
    // after many kinds (nearly every individual has types of its own), no more kinds are
    // remembered, and the tables stop growing with the individuals.
    if (known_.size() % kReviewEvery == 0 && typesMetAgain_ < known_.size() / 8)
        remembering_ = false;
    Known& known = known_[slot];
    if (known.reusable && known.memoVersion == kb_.memoVersion()) return known.description;
    return build(types, known);
}

void IndividualDescriptions::prefetch(const std::vector<OWLClassExpression>& types,
                                      int step) const {
    for (const OWLClassExpression& type : types) {
        const TermStore& store = type.store();
        // The parts of an intersection, or of a restriction.
        for (TermId part : store.operands(type.termId())) {
            switch (step) {
            case 0:
                __builtin_prefetch(&store.node(part));
                break;
            case 1:
                __builtin_prefetch(store.operands(part).data());
                break;
            default:
                if (store.kind(part) == TermKind::ObjectAllValuesFrom) {
                    const TermId filler = store.arguments(part)[1];
                    __builtin_prefetch(&store.node(filler));
                    fillers_.prefetch(filler, 1);
                }
                break;
            }
        }
    }
}

namespace {

void clearLists(SemanticDescription& d) {
    d.atomicConcepts.clear();
    d.negatedConcepts.clear();
    d.greaterThanRoles.clear();
    d.lessThanRoles.clear();
    d.universalRoles.clear();
}

} // namespace

std::shared_ptr<const SemanticDescription>
IndividualDescriptions::build(const std::vector<OWLClassExpression>& types, Known& known) {
    if (!normalized_) {
        SemanticDescription told;
        for (const OWLClassExpression& type : types)
            kb_.load(type, told, false);
        known = Known{keep(std::move(told)), 0, true};
        return known.description;
    }
    clearLists(told_);
    for (const OWLClassExpression& type : types)
        kb_.loadType(type, told_, fillers_);
    // Unfolding reads the memoised unfoldings of classes and may add to them. It is a function
    // of the description and of those memos alone, so its result may be shared for as long as
    // the memos stay as they were when it was computed; a run that changed them is not taken
    // for later individuals, which unfold again in the changed state.
    const std::uint64_t before = kb_.memoVersion();
    kb_.unfolded(told_, fillers_, unfolded_);
    auto description = keep(unfolded_.normalized(normalizedFillers_));
    const std::uint64_t after = kb_.memoVersion();
    // Emptied, so that they hold on to no filler: whether a filler is held elsewhere decides
    // whether normalisation remembers it.
    clearLists(told_);
    clearLists(unfolded_);
    known = Known{description, after, before == after};
    return description;
}

std::shared_ptr<const SemanticDescription>
IndividualDescriptions::keep(SemanticDescription description) {
    if (!block_ || block_->size() == block_->capacity()) {
        const std::size_t room =
            block_ ? std::min(block_->capacity() * 2, kLargestBlock) : kFirstBlock;
        block_ = std::make_shared<Block>();
        block_->reserve(room);
    }
    const SemanticDescription& kept = block_->emplace_back(std::move(description));
    return {block_, &kept};
}

} // namespace dozuv
