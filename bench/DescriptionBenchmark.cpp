// The structural inferences on descriptions of the size that ontologies and matchmaking give
// them: 10 to 50 elements at the top level, universal restrictions nested two or three levels
// deep. Every description comes from a fixed seed, so runs compare.

#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/description/Item.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace dozuv;

namespace {

// Times the inferences on random descriptions: normalising, testing subsumption and compatibility,
// abducing, and covering a request from a pool of resources. A seeded generator draws the
// descriptions from a fixed vocabulary, and each benchmark prepares its inputs before its timed
// loop, so generation is not measured. The loop then cycles through the prepared samples by index.
// Where two inputs belong together, they sit at the same index of parallel vectors, and that
// pairing must survive any change to the setup.
class DescriptionGenerator {
public:
    // Nothing is drawn here: the seed affects only the descriptions. Generators with different
    // seeds share the same 300 concepts and 24 roles, so their descriptions can overlap.
    explicit DescriptionGenerator(unsigned seed) : random_(seed) {
        for (int i = 0; i < 300; ++i)
            concepts_.emplace_back(
                OWLIRI::create("http://example.org/bench#C" + std::to_string(i)));
        for (int i = 0; i < 24; ++i)
            roles_.push_back(OWLIRI::create("http://example.org/bench#r" + std::to_string(i)));
    }

    /// A description with `size` elements at the top level and fillers nested `depth` levels.
    /// Roles repeat, so normalisation has restrictions and fillers to merge.
    SemanticDescription description(int size, int depth) {
        SemanticDescription d;
        for (int i = 0; i < size; ++i) {
            // Out of 100 draws, about 45 give an atomic concept, 10 a negated one, 15 a
            // greaterThanRoles entry with a number from 0 to 3, 10 a lessThanRoles entry with a
            // number from 2 to 7, and 20 a universal restriction. At depth 0 those last 20 become
            // atomic concepts, which ends the recursion. Fillers shrink to a fifth but keep at
            // least two elements: size 50 at depth 3 has fillers of 10, then 2, then 2.
            int kind = pick(100);
            if (kind < 45)
                d.atomicConcepts.push_back(namedConcept());
            else if (kind < 55)
                d.negatedConcepts.push_back(namedConcept());
            else if (kind < 70)
                d.greaterThanRoles.emplace_back(role(), pick(4));
            else if (kind < 80)
                d.lessThanRoles.emplace_back(role(), 2 + pick(6));
            else if (depth > 0)
                d.universalRoles.emplace_back(role(),
                                              description(std::max(2, size / 5), depth - 1));
            else
                d.atomicConcepts.push_back(namedConcept());
        }
        return d;
    }

    /// `general` with `extra` more elements, so that the result is subsumed by `general`.
    SemanticDescription specialised(const SemanticDescription& general, int extra) {
        SemanticDescription d = general;
        // The additions may hold universal restrictions one level deep, whatever the depth of
        // general. normalized() is not called on the result here.
        d.addAll(description(extra, 1));
        return d;
    }

private:
    // Both bounds are inclusive, hence n - 1, and n must be at least 1. The standard leaves the
    // distribution's algorithm to the library, so a seed repeats its descriptions only under the
    // same implementation.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    AtomicConcept namedConcept() { return concepts_[static_cast<std::size_t>(pick(300))]; }
    OWLIRI role() { return roles_[static_cast<std::size_t>(pick(24))]; }

    // Every draw advances this one engine, nested fillers included, so adding or reordering a draw
    // changes all the descriptions that follow.
    std::mt19937 random_;
    std::vector<AtomicConcept> concepts_;
    std::vector<OWLIRI> roles_;
};

constexpr int kSamples = 64;

std::vector<SemanticDescription> normalizedSamples(int size, int depth, unsigned seed) {
    DescriptionGenerator generator(seed);
    std::vector<SemanticDescription> out;
    // A description that normalises to nothing is replaced by a further draw, so the result always
    // holds kSamples entries and callers can index it modulo kSamples.
    while (static_cast<int>(out.size()) < kSamples) {
        SemanticDescription d = generator.description(size, depth).normalized();
        if (!d.isNothing()) out.push_back(std::move(d));
    }
    return out;
}

void BM_Normalized(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    DescriptionGenerator generator(1);
    std::vector<SemanticDescription> samples;
    // These samples stay as drawn, since normalising them is the work being timed; contradictory
    // ones are not filtered out.
    for (int i = 0; i < kSamples; ++i)
        samples.push_back(generator.description(size, depth));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(samples[i++ % kSamples].normalized());
}

// A subsumption that holds walks every list of the more general description.
void BM_IsSubsumedByHolding(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    DescriptionGenerator generator(2);
    std::vector<SemanticDescription> general = normalizedSamples(size, depth, 3);
    std::vector<SemanticDescription> specific;
    // Keeps the order of general, so that specific[k] extends general[k] and the subsumption
    // tested below is one that holds.
    for (const SemanticDescription& d : general)
        specific.push_back(generator.specialised(d, 5));
    std::size_t i = 0;
    for (auto _ : state) {
        // i advances once per iteration and k serves both sides; a second i++ would pair unrelated
        // samples.
        std::size_t k = i++ % kSamples;
        benchmark::DoNotOptimize(specific[k].isSubsumedBy(general[k]));
    }
}

// Unrelated descriptions, as most pairs met in classification are.
void BM_IsSubsumedByUnrelated(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    std::vector<SemanticDescription> a = normalizedSamples(size, depth, 4);
    // The seed must differ from the one above, or each description would be compared with its own
    // equal.
    std::vector<SemanticDescription> b = normalizedSamples(size, depth, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i++ % kSamples;
        benchmark::DoNotOptimize(a[k].isSubsumedBy(b[k]));
    }
}

void BM_IsCompatible(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    std::vector<SemanticDescription> a = normalizedSamples(size, depth, 6);
    std::vector<SemanticDescription> b = normalizedSamples(size, depth, 7);
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i++ % kSamples;
        benchmark::DoNotOptimize(a[k].isCompatible(b[k]));
    }
}

void BM_Abduce(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    std::vector<SemanticDescription> resources = normalizedSamples(size, depth, 8);
    std::vector<SemanticDescription> requests = normalizedSamples(size, depth, 9);
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i++ % kSamples;
        // The resource is the receiver and the request the argument; swapping them would time a
        // different question.
        benchmark::DoNotOptimize(resources[k].abduce(requests[k]));
    }
}

// One request against 32 candidate resources that each hold a part of it.
void BM_Cover(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int depth = static_cast<int>(state.range(1));
    DescriptionGenerator generator(10);
    std::vector<SemanticDescription> requests = normalizedSamples(size, depth, 11);
    std::vector<std::vector<ItemPtr>> candidates;
    for (const SemanticDescription& request : requests) {
        std::vector<ItemPtr> pool;
        for (int r = 0; r < 32; ++r) {
            // A resource offers a few of the request's elements and some of its own.
            SemanticDescription offered = generator.description(size / 2, depth);
            // Each of the 32 resources takes the same part of the request: at most its first two
            // atomic concepts, and all its greaterThanRoles and universalRoles. The pool differs
            // only through the generated elements.
            SemanticDescription part = request;
            // With fewer than two concepts, begin() + 2 would point past the end.
            if (part.atomicConcepts.size() > 2)
                part.atomicConcepts.erase(part.atomicConcepts.begin() + 2,
                                          part.atomicConcepts.end());
            part.negatedConcepts.clear();
            part.lessThanRoles.clear();
            offered.addAll(part);
            // Resource names are unique within a pool but repeat from one pool to the next.
            // Normalising comes after addAll so that it sees the generated elements and the
            // request's part together.
            pool.push_back(Item::create(
                OWLIRI::create("http://example.org/bench#resource" + std::to_string(r)),
                offered.normalized()));
        }
        candidates.push_back(std::move(pool));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i++ % kSamples;
        benchmark::DoNotOptimize(requests[k].cover(candidates[k]));
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"size", "depth"});
    // Gives the pairs 10 and 2, 25 and 3, 50 and 3. The benchmarks read size from range(0) and
    // depth from range(1), so the order of the arguments matters.
    for (int size : {10, 25, 50})
        b->Args({size, size < 25 ? 2 : 3});
}

} // namespace

// Each benchmark here reads two arguments, so a new one of this kind needs Apply(sizes) or its own
// pair.
BENCHMARK(BM_Normalized)->Apply(sizes);
BENCHMARK(BM_IsSubsumedByHolding)->Apply(sizes);
BENCHMARK(BM_IsSubsumedByUnrelated)->Apply(sizes);
BENCHMARK(BM_IsCompatible)->Apply(sizes);
BENCHMARK(BM_Abduce)->Apply(sizes);
BENCHMARK(BM_Cover)->Apply(sizes);
