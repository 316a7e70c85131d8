#include "model/description/SemanticDescription.h"

#include "model/description/FillerMemo.h"
#include "model/description/ListOperations.h"
#include "model/description/NormalizationMemo.h"
#include "model/ids/IdIndex.h"
#include "model/ids/IdLookup.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

namespace dozuv {
namespace {

// Lists of universal restrictions read as one, in order.
using UniversalLists = std::span<const std::vector<UniversalRole>* const>;

// The fillers of all universal restrictions on one role, conjoined. Only pointers to them are
// kept: their conjunction is built when its normal form is not remembered yet, which in large
// ontologies is rarely (the same combinations recur along many paths).
struct GatheredFiller {
    OWLIRI role;
    const std::shared_ptr<const SemanticDescription>* first;
    // Further fillers conjoined, in list order.
    std::vector<const std::shared_ptr<const SemanticDescription>*> more;

    /// The conjunction of the fillers without their universal restrictions, which are read
    /// from the fillers themselves (`universalLists`): copying them would copy and release a
    /// shared filler per restriction, and conjoined fillers may hold thousands.
    SemanticDescription conjunctionWithoutUniversals() const {
        const SemanticDescription& f = **first;
        SemanticDescription merged(f.atomicConcepts, f.negatedConcepts, f.greaterThanRoles,
                                   f.lessThanRoles, {});
        // Many fillers of many concepts each: a scan of the concepts gathered so far per
        // concept would be quadratic, so past a few dozen the ones present are indexed.
        std::size_t concepts = merged.atomicConcepts.size();
        for (const auto* m : more)
            concepts += (**m).atomicConcepts.size();
        IdIndex present;
        if (concepts > kScannedConcepts)
            for (const AtomicConcept& c : merged.atomicConcepts)
                present.assign(c.iriId(), 0);
        for (const auto* m : more) {
            if (concepts > kScannedConcepts) {
                for (const AtomicConcept& c : (**m).atomicConcepts)
                    if (present.findOrAssign(c.iriId(), 0) == IdIndex::kAbsent)
                        merged.atomicConcepts.push_back(c);
            } else {
                appendUnique(merged.atomicConcepts, (**m).atomicConcepts);
            }
            appendUnique(merged.negatedConcepts, (**m).negatedConcepts);
            appendUnique(merged.greaterThanRoles, (**m).greaterThanRoles);
            appendUnique(merged.lessThanRoles, (**m).lessThanRoles);
        }
        return merged;
    }
    /// The universal restrictions of the conjunction: those of each filler, in list order.
    std::vector<const std::vector<UniversalRole>*> universalLists() const {
        std::vector<const std::vector<UniversalRole>*> lists{&(**first).universalRoles};
        for (const auto* m : more)
            lists.push_back(&(**m).universalRoles);
        return lists;
    }

    void conjoin(const std::shared_ptr<const SemanticDescription>& other) {
        // Conjoining a filler with itself adds nothing to the normal form (its concepts and
        // number restrictions are there already, its universal restrictions merge with
        // themselves), so a filler reached twice is taken once. Past a few fillers they are
        // told apart by an index: a role may gather thousands.
        if (other == *first) return;
        if (more.size() < kScanned) {
            if (std::any_of(more.begin(), more.end(), [&](const auto* m) { return *m == other; }))
                return;
            more.push_back(&other);
            if (more.size() == kScanned)
                for (const auto* m : more)
                    seen.assign(key(*m), 0);
            return;
        }
        if (seen.findOrAssign(key(other), 0) == IdIndex::kAbsent) more.push_back(&other);
    }

    static constexpr std::size_t kScanned = 16;
    static constexpr std::size_t kScannedConcepts = 48;
    static std::int64_t key(const std::shared_ptr<const SemanticDescription>& filler) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(filler.get()));
    }
    IdIndex seen; // the fillers of `more`, once there are kScanned of them
};

} // namespace

// Fillers are shared between restrictions: unfolding a class copies the restrictions of its
// definitions, not their fillers, so one filler may be reached along very many paths of a
// description (in real ontologies, billions of paths over a few thousand fillers). The normal
// form of a role's filler depends only on the fillers conjoined for it, so within one
// normalisation each such combination is normalised once and its result shared. Most roles
// have a single filler; combinations of several get a table of their own, made when needed.
// A memo that outlives one normalisation (a knowledge base normalises many classes whose
// definitions share fillers) keeps the fillers it is keyed by alive, so that no address is
// ever reused for another filler while it is remembered.
class NormalizationMemo::Impl {
public:
    explicit Impl(bool outlivesCall) : outlivesCall_(outlivesCall) {}

    template <class Normalize>
    std::shared_ptr<const SemanticDescription> get(const GatheredFiller& g, Normalize normalize) {
        if (g.more.empty()) {
            if (outlivesCall_) {
                // A filler that no other restriction holds is met once and goes with the
                // description being normalised (an individual's own fillers, say): keeping it
                // alive for the memo would only grow the memo with every such description.
                if (g.first->use_count() <= 1)
                    return std::make_shared<const SemanticDescription>(normalize(**g.first, {}));
                if (const auto* known = single_.find(g.first->get())) return *known;
                keepAlive(*g.first);
                return single_.store(
                    g.first->get(), nullptr,
                    std::make_shared<const SemanticDescription>(normalize(**g.first, {})));
            }
            return single_.get(*g.first, nullptr, [&] {
                return std::make_shared<const SemanticDescription>(normalize(**g.first, {}));
            });
        }
        // Sized to fit: the combinations met are remembered, with thousands of parts in all.
        std::vector<const SemanticDescription*> parts;
        parts.reserve(1 + g.more.size());
        parts.push_back(g.first->get());
        for (const auto* m : g.more)
            parts.push_back(m->get());
        if (!combined_) combined_ = std::make_unique<Combined>();
        if (auto it = combined_->find(parts); it != combined_->end()) return it->second;
        if (outlivesCall_) {
            keepAlive(*g.first);
            for (const auto* m : g.more)
                keepAlive(*m);
        }
        auto filler = std::make_shared<const SemanticDescription>(
            normalize(g.conjunctionWithoutUniversals(), g.universalLists()));
        return combined_->emplace(std::move(parts), std::move(filler)).first->second;
    }

private:
    struct PartsHash {
        std::size_t operator()(const std::vector<const SemanticDescription*>& parts) const {
            std::size_t h = parts.size();
            for (const SemanticDescription* p : parts)
                h = h * 0x9E3779B97F4A7C15ULL + std::hash<const SemanticDescription*>{}(p);
            return h;
        }
    };
    using Combined = std::unordered_map<std::vector<const SemanticDescription*>,
                                        std::shared_ptr<const SemanticDescription>, PartsHash>;

    // Each filler is held once: combinations of many fillers recur with most of their parts
    // held already, and a hold per part and combination came to ten times the fillers held.
    void keepAlive(const std::shared_ptr<const SemanticDescription>& filler) {
        if (kept_.findOrAssign(GatheredFiller::key(filler), 0) == IdIndex::kAbsent)
            keepAlive_.push_back(filler);
    }

    bool outlivesCall_;
    FillerMemo<std::shared_ptr<const SemanticDescription>> single_;
    std::unique_ptr<Combined> combined_;
    std::vector<std::shared_ptr<const SemanticDescription>> keepAlive_;
    IdIndex kept_; // the fillers of `keepAlive_`, by address
};

NormalizationMemo::NormalizationMemo() : impl_(std::make_unique<Impl>(true)) {}
NormalizationMemo::~NormalizationMemo() = default;

namespace {

using NormalizedFillers = NormalizationMemo::Impl;

// The place of each role among the roles gathered by one normalisation step, by role id (ids
// are dense). Gathering never nests: the fillers are normalised after it ends. So one table per
// thread serves every step of the recursion, each step's entries told apart by a stamp.
class RolePlaces {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    void begin() {
        if (++stamp_ != 0) return;
        for (Place& p : places_)
            p.stamp = 0;
        stamp_ = 1;
    }
    std::uint32_t find(IriId role) const {
        const auto i = static_cast<std::size_t>(role);
        if (i >= places_.size() || places_[i].stamp != stamp_) return kAbsent;
        return places_[i].place;
    }
    void assign(IriId role, std::uint32_t place) {
        const auto i = static_cast<std::size_t>(role);
        if (i >= places_.size()) places_.resize(std::max(i + 1, 2 * places_.size()), Place{0, 0});
        places_[i] = Place{stamp_, place};
    }

private:
    struct Place {
        std::uint32_t stamp;
        std::uint32_t place;
    };
    std::vector<Place> places_;
    std::uint32_t stamp_ = 0;
};

thread_local RolePlaces rolePlaces;

// How many roles `list` restricts, for a list short enough to count them by a scan; its length
// otherwise. Normal forms are kept, often by the million, so their lists are sized to fit.
template <class Role> std::size_t rolesIn(const std::vector<Role>& list) {
    if (list.size() > 16) return list.size();
    std::size_t roles = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t j = 0;
        while (j < i && list[j].iriId() != list[i].iriId())
            ++j;
        if (j == i) ++roles;
    }
    return roles;
}

// The normal form of `d`, whose universal restrictions are those of `universals` when given
// (the lists of several fillers being conjoined) and its own otherwise.
SemanticDescription normalizedWith(const SemanticDescription& d, NormalizedFillers& memo,
                                   UniversalLists universals) {
    const SemanticDescription& nothing = SemanticDescription::nothing();
    // Atomic concepts: owl:Nothing, or a concept that is also negated, is a clash.
    for (const AtomicConcept& c : d.atomicConcepts) {
        if (c.iriId() == dozuv::nothing) return nothing;
        if (holdsId(d.negatedConcepts, c.iriId())) return nothing;
    }

    SemanticDescription result;
    result.atomicConcepts.reserve(d.atomicConcepts.size());
    for (const AtomicConcept& c : d.atomicConcepts)
        if (c.iriId() != dozuv::thing) result.atomicConcepts.push_back(c);
    result.negatedConcepts = d.negatedConcepts;

    // Sized by the roles of the number restrictions alone: an unfolded description may hold
    // thousands of universal restrictions, and room for them would stay unused in every
    // memoised normal form.
    result.greaterThanRoles.reserve(rolesIn(d.greaterThanRoles));
    result.lessThanRoles.reserve(rolesIn(d.lessThanRoles));
    // The per-role maps are the result lists themselves: descriptions are short, so a scan of
    // contiguous memory beats hashing, and each role keeps the place of its first occurrence.
    // Number restrictions: the largest at-least and the smallest at-most number survive per
    // role; among equal numbers the first in list order stays.
    for (const GreaterThanRole& r : d.greaterThanRoles) {
        GreaterThanRole* kept = findId(result.greaterThanRoles, r.iriId());
        if (kept == nullptr)
            result.greaterThanRoles.push_back(r);
        else if (kept->cardinality() < r.cardinality())
            *kept = r;
    }
    for (const LessThanRole& r : d.lessThanRoles) {
        LessThanRole* kept = findId(result.lessThanRoles, r.iriId());
        if (kept == nullptr)
            result.lessThanRoles.push_back(r);
        else if (r.cardinality() < kept->cardinality())
            *kept = r;
    }
    // Some (≥ n R) and (≤ m R) with m < n exist exactly when the merged at-most number of a
    // role is below its merged at-least number.
    for (const GreaterThanRole& atLeast : result.greaterThanRoles) {
        const LessThanRole* atMost = findId(result.lessThanRoles, atLeast.iriId());
        if (atMost != nullptr && atMost->cardinality() < atLeast.cardinality()) return nothing;
    }

    const std::vector<UniversalRole>* const own = &d.universalRoles;
    const UniversalLists lists = universals.empty() ? UniversalLists(&own, 1) : universals;
    if (std::all_of(lists.begin(), lists.end(), [](const auto* l) { return l->empty(); }))
        return result;

    // One entry per role: an unfolded description may repeat a few roles thousands of times,
    // so the list grows with the roles met rather than being sized by the restrictions.
    std::vector<GatheredFiller> gathered;
    RolePlaces& places = rolePlaces;
    places.begin();
    for (const std::vector<UniversalRole>* list : lists) {
        for (const UniversalRole& r : *list) {
            const std::uint32_t at = places.find(r.iriId());
            if (at != RolePlaces::kAbsent) {
                gathered[at].conjoin(r.sharedFiller());
                continue;
            }
            places.assign(r.iriId(), static_cast<std::uint32_t>(gathered.size()));
            gathered.push_back(GatheredFiller{r.name(), &r.sharedFiller(), {}, {}});
        }
    }

    result.universalRoles.reserve(gathered.size());
    for (const GatheredFiller& g : gathered) {
        std::shared_ptr<const SemanticDescription> filler =
            memo.get(g, [&memo](const SemanticDescription& f, UniversalLists fLists) {
                return normalizedWith(f, memo, fLists);
            });
        if (!filler->isNothing()) {
            result.universalRoles.emplace_back(g.role, filler);
            continue;
        }
        // (∀ R.⊥) allows no R-successor at all: it is (≤ 0 R).
        const GreaterThanRole* atLeast = findId(result.greaterThanRoles, g.role.id());
        if (atLeast != nullptr && atLeast->cardinality() != 0) return nothing;
        if (LessThanRole* atMost = findId(result.lessThanRoles, g.role.id()))
            *atMost = LessThanRole(g.role, 0);
        else
            result.lessThanRoles.emplace_back(g.role, 0);
    }
    return result;
}

} // namespace

SemanticDescription SemanticDescription::normalized() const {
    NormalizedFillers memo(false);
    return normalizedWith(*this, memo, {});
}

SemanticDescription SemanticDescription::normalized(NormalizationMemo& memo) const {
    return normalizedWith(*this, *memo.impl_, {});
}

} // namespace dozuv
