#include "ResourceRanking.h"

#include "MatchmakingJson.h"
#include "model/description/TextOrder.h"
#include "model/logging/Logger.h"
#include "model/matchmaking/Abduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

namespace dozuv {

namespace {

// Descriptions and items lie apart from one another on the heap, so a pass over many of them
// is a chain of cache misses; passes ask for the memory of those a few steps ahead early.
constexpr std::size_t kAhead = 8;
// The index does little with each resource, so it asks further ahead to keep enough misses in
// flight.
constexpr std::size_t kIndexAhead = 24;
// Each step of reaching a resource's IRI waits for a miss of a few hundred nanoseconds; the
// ranking's pass takes a few nanoseconds a resource.
constexpr std::size_t kIriAhead = 64;
// How many resources the ranking's pass counts over to tell whether level ones come seldom.
constexpr std::size_t kStretch = 1024;

// Every cache line of an object of `size` bytes: the five lists of a description (120 bytes)
// mostly straddle three lines.
void prefetchObject(const void* object, std::size_t size) {
    const char* first = static_cast<const char*>(object);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(first + at);
    __builtin_prefetch(first + size - 1);
}

void prefetchLists(const SemanticDescription& d) {
    __builtin_prefetch(d.atomicConcepts.data());
    __builtin_prefetch(d.negatedConcepts.data());
    __builtin_prefetch(d.greaterThanRoles.data());
    __builtin_prefetch(d.lessThanRoles.data());
    __builtin_prefetch(d.universalRoles.data());
}

} // namespace

RankingIndex::RankingIndex(const DozuvIdavovid& reasoner)
    : items_(&reasoner.resourceIndividuals()) {
    const DozuvIdavovid::ItemMap& items = *items_;
    if (!items.gapless()) {
        ranks_.reserve(items.size());
        items.forEachRank([&](std::uint32_t rank) { ranks_.push_back(rank); });
    }
    descriptionOf_.reserve(items.size());
    // Resources that share a description are found through a small direct-mapped table of the
    // descriptions met last: a catalogue of offers fits in it whole, while a million distinct
    // descriptions pass through it without growing a table as large as the marketplace. A
    // description that has left the table gets a second number, which costs one more
    // evaluation of the same description, never a different answer.
    struct Recent {
        const SemanticDescription* description = nullptr;
        std::uint32_t number = 0;
    };
    constexpr std::size_t kRecent = 1 << 12;
    std::vector<Recent> recent(kRecent);
    // Room for a description per resource: reserving touches no memory, while growing by
    // copying wrote a million distinct descriptions' numbers several times over.
    descriptions_.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + kIndexAhead < items.size())
            prefetchObject(items.atRank(rankOf(i + kIndexAhead)).get(), sizeof(Item));
        const SemanticDescription* d = items.atRank(rankOf(i))->sharedDescription().get();
        const auto address = reinterpret_cast<std::uintptr_t>(d);
        Recent& slot = recent[(address * 0x9E3779B97F4A7C15ULL >> 40) & (kRecent - 1)];
        if (slot.description != d) {
            slot = Recent{d, static_cast<std::uint32_t>(descriptions_.size())};
            descriptions_.push_back(d);
        }
        descriptionOf_.push_back(slot.number);
    }
    if (descriptions_.size() < descriptions_.capacity() / 2) descriptions_.shrink_to_fit();
}

namespace {

// A penalty's bits as an unsigned number in the order of the penalties: penalties are never
// NaN, and -0 counts as 0, so two are equal exactly when their bits are.
std::uint64_t orderedBits(double penalty) {
    if (penalty == 0.0) penalty = 0.0;
    const auto bits = std::bit_cast<std::uint64_t>(penalty);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

/// What orders the resources of each description for a request, before their IRIs, as whole
/// numbers held column by column: the keys of two descriptions compare as their scores do, in
/// one step rather than penalty by penalty. The contraction penalties are only needed when
/// incompatible resources are ranked, and a column never asked for is never allocated.
struct Scores {
    template <class T> using Column = std::vector<T, LargeArrayAllocator<T>>;
    /// The ordered abduction penalty; `kUnranked` for an incompatible description until its
    /// contraction is known.
    Column<std::uint64_t> abduction;
    /// Empty, or 0 for a compatible description and the ordered contraction penalty (never 0)
    /// for an incompatible one.
    Column<std::uint64_t> contraction;

    /// Above every ordered penalty: only a NaN would reach it.
    static constexpr std::uint64_t kUnranked = UINT64_MAX;

    bool compatible(std::uint32_t d) const {
        return contraction.empty() ? abduction[d] != kUnranked : contraction[d] == 0;
    }
    /// Negative, zero or positive as description `a` ranks before, level with or after `b`.
    int compare(std::uint32_t a, std::uint32_t b) const {
        if (!contraction.empty() && contraction[a] != contraction[b])
            return contraction[a] < contraction[b] ? -1 : 1;
        if (abduction[a] != abduction[b]) return abduction[a] < abduction[b] ? -1 : 1;
        return 0;
    }
};

/// How often the progress line hears of the work.
constexpr std::size_t kProgressStep = 1 << 14;

} // namespace

std::vector<RankedResource> rankResources(DozuvIdavovid& reasoner, const RankingIndex& index,
                                          const Item& request, std::size_t top,
                                          const RankingProgress& progress) {
    const SemanticDescription& wanted = request.semanticDescription();
    const std::size_t n = index.size();
    auto report = [&](std::size_t done) {
        if (progress) progress(done, n);
    };

    // Resources that share a description share its answers: each distinct description is
    // worked on once, in order of first use, which is the order in which the resources met
    // them one by one. A compatible one gets its abduction penalty right away, while its
    // memory is at hand: it ranks by that penalty however many resources are asked for.
    const std::size_t descriptionCount = index.descriptionCount();
    Scores scores;
    scores.abduction.resize(descriptionCount);
    for (std::uint32_t d = 0; d < descriptionCount; ++d) {
        if (d + 2 * kAhead < descriptionCount)
            prefetchObject(&index.description(d + 2 * kAhead), sizeof(SemanticDescription));
        if (d + kAhead < descriptionCount) prefetchLists(index.description(d + kAhead));
        const SemanticDescription& offered = index.description(d);
        scores.abduction[d] = offered.isCompatible(wanted)
                                  ? orderedBits(abductionPenalty(offered, wanted))
                                  : Scores::kUnranked;
    }
    std::size_t compatibleCount = 0;
    for (std::size_t i = 0; i < n; ++i)
        compatibleCount += scores.abduction[index.descriptionOf(i)] != Scores::kUnranked ? 1 : 0;
    // Compatible resources rank before every incompatible one, so when there are enough of
    // them for the ranking asked for, no contraction is needed.
    const bool withIncompatible = top == 0 || compatibleCount < top;
    if (withIncompatible) {
        scores.contraction.assign(descriptionCount, 0);
        for (std::uint32_t d = 0; d < descriptionCount; ++d) {
            if (scores.abduction[d] != Scores::kUnranked) continue;
            const SemanticDescription& offered = index.description(d);
            const Contraction contraction = offered.contract(wanted, reasoner.kb());
            scores.contraction[d] = orderedBits(contraction.penalty);
            scores.abduction[d] = orderedBits(abductionPenalty(offered, contraction.keep));
        }
    }

    // Negative, zero or positive as `a` ranks before, level with or after `b` by its scores.
    auto byScores = [&](std::uint32_t a, std::uint32_t b) {
        return scores.compare(index.descriptionOf(a), index.descriptionOf(b));
    };
    // Between resources level by their scores, with the IRI of each.
    auto byIri = [](std::uint32_t a, std::string_view iriOfA, std::uint32_t b,
                    std::string_view iriOfB) {
        const int order = compareText(iriOfA, iriOfB);
        // IRIs that differ only in how their characters are composed are equal in text order;
        // load order settles them, so that the ranking never depends on the sort.
        return order != 0 ? order < 0 : a < b;
    };
    auto before = [&](std::uint32_t a, std::uint32_t b) {
        const int order = byScores(a, b);
        if (order != 0) return order < 0;
        return byIri(a, index.iri(a).string(), b, index.iri(b).string());
    };
    auto ranked = [&](std::size_t i) {
        return withIncompatible || scores.abduction[index.descriptionOf(i)] != Scores::kUnranked;
    };
    const std::size_t candidates = withIncompatible ? n : compatibleCount;
    // The order is total, so the first `top` are the same however they are selected: a few
    // asked for of many are kept in a heap while the resources stream past, with no list of
    // every candidate; otherwise every candidate is sorted.
    std::vector<std::uint32_t> order;
    if (top != 0 && top < candidates) {
        order.reserve(top);
        // Every later resource is held against the last of the first `top` so far: its
        // description and IRI are looked up when it changes, not at every comparison. Many
        // resources of a catalogue are level with it by their scores; their IRIs lie scattered
        // far from all else read here, so the memory of each is asked for a few steps at a time
        // well before it is compared, and the waits overlap.
        std::uint32_t last = 0;
        std::string_view lastIri;
        auto levelWithLast = [&](std::size_t i) {
            return scores.compare(index.descriptionOf(i), last) == 0;
        };
        auto prefetchIfLevel = [&](std::size_t i, RankingIndex::IriStep step) {
            if (i < n && levelWithLast(i)) index.prefetchIri(i, step);
        };
        // Where level resources come close together, their IRIs are read in order and the
        // processor foresees them; asking for them as well would only crowd its queue.
        std::size_t levelInStretch = 0;
        bool sparse = true;
        for (std::size_t i = 0; i < n; ++i) {
            if ((i + 1) % kProgressStep == 0) report(i + 1);
            const auto r = static_cast<std::uint32_t>(i);
            if (order.size() < top) {
                if (!ranked(i)) continue;
                order.push_back(r);
                std::push_heap(order.begin(), order.end(), before);
            } else {
                if (i % kStretch == 0) {
                    sparse = levelInStretch < kStretch / 8;
                    levelInStretch = 0;
                }
                if (sparse) {
                    prefetchIfLevel(i + 3 * kIriAhead, RankingIndex::IriStep::mapEntry);
                    prefetchIfLevel(i + 2 * kIriAhead, RankingIndex::IriStep::iriEntry);
                    prefetchIfLevel(i + kIriAhead, RankingIndex::IriStep::text);
                }
                // An unranked resource is after every ranked one.
                const int level = scores.compare(index.descriptionOf(i), last);
                if (level > 0) continue;
                if (level == 0) ++levelInStretch;
                if (level == 0 && !byIri(r, index.iri(r).string(), order.front(), lastIri))
                    continue;
                std::pop_heap(order.begin(), order.end(), before);
                order.back() = r;
                std::push_heap(order.begin(), order.end(), before);
            }
            if (order.size() == top) {
                last = index.descriptionOf(order.front());
                lastIri = index.iri(order.front()).string();
            }
        }
        std::sort_heap(order.begin(), order.end(), before);
    } else {
        order.reserve(candidates);
        for (std::size_t i = 0; i < n; ++i) {
            if (ranked(i)) order.push_back(static_cast<std::uint32_t>(i));
            if ((i + 1) % kProgressStep == 0) report(i + 1);
        }
        std::sort(order.begin(), order.end(), before);
    }

    std::vector<RankedResource> ranking;
    ranking.reserve(order.size());
    for (std::uint32_t i : order) {
        const SemanticDescription& offered = index.description(index.descriptionOf(i));
        RankedResource entry;
        entry.resource = index.resource(i);
        entry.compatible = scores.compatible(index.descriptionOf(i));
        if (entry.compatible) {
            entry.abduction = offered.abduce(wanted);
        } else {
            entry.contraction = offered.contract(wanted, reasoner.kb());
            entry.abduction = offered.abduce(entry.contraction->keep);
        }
        ranking.push_back(std::move(entry));
    }
    report(n);
    return ranking;
}

std::vector<RankedResource> rankResources(DozuvIdavovid& reasoner, const Item& request) {
    return rankResources(reasoner, RankingIndex(reasoner), request);
}

namespace {

/// Columns of the ranking table; the last one is left unpadded.
constexpr std::size_t kColumns = 6;
using Row = std::array<std::string, kColumns>;

/// Screen columns of UTF-8 text, one per code point.
std::size_t widthOf(const std::string& text) {
    std::size_t width = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return width;
}

} // namespace

std::string rankingTableOf(const std::vector<RankedResource>& ranking) {
    std::vector<Row> rows;
    rows.push_back({"rank", "resource", "compatible", "contraction", "abduction", "explanation"});
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const RankedResource& r = ranking[i];
        std::string explanation;
        if (r.contraction) explanation = "give up: " + r.contraction->giveUp.description() + "; ";
        explanation += "hypothesis: " + r.abduction.hypotesis.description();
        rows.push_back({std::to_string(i + 1), std::string(r.resource->iri().string()),
                        r.compatible ? "yes" : "no",
                        r.contraction ? Logger::format(r.contraction->penalty) : "-",
                        Logger::format(r.abduction.penalty), explanation});
    }
    // Numbers are right-aligned, texts left-aligned.
    constexpr std::array<bool, kColumns> rightAligned{true, false, false, true, true, false};
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows)
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], widthOf(row[c]));
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string padding(widths[c] - widthOf(row[c]), ' ');
            if (c > 0) line += "  ";
            if (c + 1 == kColumns) {
                line += row[c];
            } else {
                line += rightAligned[c] ? padding + row[c] : row[c] + padding;
            }
        }
        table += line;
        table += '\n';
    }
    return table;
}

void printRankingTable(const std::vector<RankedResource>& ranking) {
    std::cout << rankingTableOf(ranking);
}

nlohmann::ordered_json jsonOf(const Item& request, const std::vector<RankedResource>& ranking) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const RankedResource& r = ranking[i];
        nlohmann::ordered_json entry;
        entry["rank"] = i + 1;
        entry["resource"] = std::string(r.resource->iri().string());
        entry["compatible"] = r.compatible;
        entry["abduction"] = jsonOf(r.abduction);
        if (r.contraction) entry["contraction"] = jsonOf(*r.contraction);
        entries.push_back(std::move(entry));
    }
    nlohmann::ordered_json json;
    json["request"] = std::string(request.iri().string());
    json["description"] = request.semanticDescription().description();
    json["ranking"] = std::move(entries);
    return json;
}

} // namespace dozuv
