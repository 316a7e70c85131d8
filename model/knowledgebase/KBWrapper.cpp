#include "model/knowledgebase/KBWrapper.h"

#include "model/ids/WellKnownIds.h"

#include <algorithm>

namespace dozuv {
bool Entry::onlyContainsNamedEquivalences() const {
    return equivalenceType.rawValue() == EquivalenceType::namedEquivalence && equivalents &&
           static_cast<std::ptrdiff_t>(equivalents->size()) == description.count();
}

KBWrapper::~KBWrapper() = default;

Entry* KBWrapper::entry(IriId iriId) const {
    Entry* const* e = ontology_.find(iriId);
    return e ? *e : nullptr;
}

bool KBWrapper::isTriviallyInconsistent() {
    if (!isTriviallyInconsistent_)
        isTriviallyInconsistent_ = features_.contains(KBFeatures::hasUnsatisfiableClass);
    return *isTriviallyInconsistent_;
}

bool KBWrapper::isTriviallyConsistent() {
    if (!isTriviallyConsistent_) {
        if (isTriviallyInconsistent()) {
            isTriviallyConsistent_ = false;
        } else {
            bool bothNumberKinds = features_.contains(KBFeatures::hasGreaterThanRoles) &&
                                   features_.contains(KBFeatures::hasLessThanRoles);
            isTriviallyConsistent_ =
                !bothNumberKinds && !features_.contains(KBFeatures::hasNegation);
        }
    }
    return *isTriviallyConsistent_;
}

std::optional<bool> KBWrapper::cachedSubsumption(SubsumptionKey key) const {
    return cache_.find(key.subsumed, key.subsumer);
}

void KBWrapper::setCache(IriId subsumed, IriId subsumer, bool value) {
    cache_.assign(subsumed, subsumer, value);
    if (!value) {
        auto i = static_cast<std::size_t>(subsumed);
        if (i >= answeredFalseAsSubsumed_.size())
            answeredFalseAsSubsumed_.resize(std::max(i + 1, OWLIRI::internedCount()), false);
        answeredFalseAsSubsumed_[i] = true;
    }
    if (value) {
        subsumees_.add(subsumer, subsumed);
        subsumers_.add(subsumed, subsumer);
    }
}

// A true answer found by a search. Its class on the subsumed side has a node already, so no
// later top search reads it from the index by subsumed class; a false one is not stored, since
// wherever a stored false answer would decide, its absence leads to the same false answer (by
// the same test, on normal forms already computed, or by the descendant rule).
void KBWrapper::storeSearchAnswer(IriId subsumed, IriId subsumer) {
    cache_.assign(subsumed, subsumer, true);
    subsumees_.add(subsumer, subsumed);
}

Entry& KBWrapper::createEntry(SemanticDescription description, Entry::EquivalenceType type,
                              std::optional<std::vector<IriId>> equivalents) {
    return entryStorage_.emplace_back(std::move(description), type, std::move(equivalents));
}

bool KBWrapper::isSubsumedCached(IriId subsumed, IriId subsumer) {
    if (std::optional<bool> known = cachedSubsumption({subsumed, subsumer})) {
        ++statistics_.cacheHits;
        return *known;
    }
    return runSubsumptionTest(subsumed, subsumer);
}

bool KBWrapper::runSubsumptionTest(IriId subsumed, IriId subsumer) {
    ++statistics_.subsumptionTests;
    auto a = normalizedDescription(subsumed);
    auto b = normalizedDescription(subsumer);
    bool answer = a->isSubsumedBy(*b);
    setCache(subsumed, subsumer, answer);
    return answer;
}

} // namespace dozuv
