#pragma once

// Seeded, reproducible TBoxes in Functional Syntax, for classification benchmarks and for
// comparing classification against the literal searches. The same shape and seed give the same
// text on every platform (own random source and range reduction, no std distributions).

#include <cstdint>
#include <string>
#include <vector>

namespace dozuv::generated {

/// What a generated TBox looks like. Fractions are per class.
struct TBoxShape {
    int classes = 1000;
    int minDepth = 8; ///< the hierarchy has between minDepth and maxDepth levels
    int maxDepth = 15;
    int roles = 20;
    double secondParent = 0.2;      ///< a second told superclass from any higher level
    double defined = 0.25;          ///< A ≡ B ⊓ ∃R.C (a complex definition)
    double definedTwoParents = 0.2; ///< of the defined: A ≡ B ⊓ B' ⊓ ∃R.C
    /// of the defined: A ≡ B ⊓ B1 ⊓ … ⊓ Bk ⊓ ∃R.C with k from 2 to 6, the Bi on higher levels
    double definedManyParents = 0.0;
    /// of the defined: A ≡ B ⊓ B' ⊓ ∃R.C with B and B' declared disjoint (A unsatisfiable)
    double unsatisfiableDefinition = 0.0;
    double existential = 0.3;       ///< A ⊑ ∃R.C
    double universal = 0.05;        ///< A ⊑ ∀R.C
    double nestedUniversal = 0.0;   ///< A ⊑ ∀R.∀S.C
    double disjoint = 0.02;         ///< DisjointClasses(A, sibling)
    double numberRestriction = 0.0; ///< A ⊑ ≥n R or A ⊑ ≤n R
    double namedEquivalence = 0.0;  ///< A ≡ B with B another class
    double cycle = 0.01;            ///< a told superclass below the class (definition cycle)
    double selfUniversal = 0.0;     ///< A ⊑ ∀R.A
    double nothing = 0.0;           ///< A ⊑ owl:Nothing
};

/// The shape of the large biomedical ontologies, at `classes` classes.
inline TBoxShape biomedicalShape(int classes) {
    TBoxShape s;
    s.classes = classes;
    return s;
}

/// A small TBox with every construct at high rates, for exhaustive comparisons.
inline TBoxShape stressShape(int classes, std::uint64_t variant) {
    TBoxShape s;
    s.classes = classes;
    s.minDepth = 2 + static_cast<int>(variant % 4);
    s.maxDepth = s.minDepth + static_cast<int>(variant % 7);
    s.roles = 2 + static_cast<int>(variant % 3);
    s.secondParent = 0.3;
    s.defined = 0.3;
    s.definedTwoParents = 0.3;
    s.existential = 0.3;
    s.universal = 0.2;
    s.nestedUniversal = 0.1;
    s.disjoint = (variant % 3 == 0) ? 0.0 : 0.08;
    s.numberRestriction = (variant % 2 == 0) ? 0.1 : 0.0;
    s.namedEquivalence = 0.06;
    s.cycle = 0.06;
    s.selfUniversal = 0.05;
    s.nothing = (variant % 5 == 0) ? 0.02 : 0.0;
    return s;
}

/// splitmix64: small, fast, and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, n); n > 0.
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    /// True with probability p.
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

private:
    std::uint64_t state_;
};

/// A TBox of `shape.classes` classes :C0 … in Functional Syntax, prefix `:` =
/// <http://example.org/gen#>. Classes are spread over levels growing in width; each class below
/// the first level has a told superclass on the level above, and the axioms are written in a
/// shuffled class order, so that document order is not hierarchy order.
inline std::string generateTBox(const TBoxShape& shape, std::uint64_t seed) {
    Random random(seed);
    const int n = shape.classes < 1 ? 1 : shape.classes;
    const int span = shape.maxDepth > shape.minDepth ? shape.maxDepth - shape.minDepth + 1 : 1;
    int depth = shape.minDepth + static_cast<int>(random.below(static_cast<std::uint64_t>(span)));
    if (depth < 1) depth = 1;
    if (depth > n) depth = n;

    // Level widths grow geometrically to the middle of the hierarchy, then stay level.
    std::vector<double> weight(static_cast<std::size_t>(depth));
    double total = 0;
    for (int l = 0; l < depth; ++l) {
        int e = l < depth / 2 ? l : depth / 2;
        weight[static_cast<std::size_t>(l)] = static_cast<double>(1ULL << (e < 20 ? e : 20));
        total += weight[static_cast<std::size_t>(l)];
    }
    std::vector<int> levelStart(static_cast<std::size_t>(depth) + 1, 0);
    int placed = 0;
    for (int l = 0; l < depth; ++l) {
        levelStart[static_cast<std::size_t>(l)] = placed;
        int width = static_cast<int>(static_cast<double>(n - depth) *
                                     weight[static_cast<std::size_t>(l)] / total) +
                    1;
        if (l == depth - 1 || placed + width > n) width = n - placed - (depth - 1 - l);
        if (width < 1) width = 1;
        placed += width;
    }
    levelStart[static_cast<std::size_t>(depth)] = n;
    std::vector<int> level(static_cast<std::size_t>(n));
    for (int l = 0; l < depth; ++l)
        for (int i = levelStart[static_cast<std::size_t>(l)];
             i < levelStart[static_cast<std::size_t>(l) + 1]; ++i)
            level[static_cast<std::size_t>(i)] = l;

    auto name = [](int i) { return ":C" + std::to_string(i); };
    auto role = [&] {
        return ":r" + std::to_string(random.below(
                          static_cast<std::uint64_t>(shape.roles < 1 ? 1 : shape.roles)));
    };
    auto anyClass = [&] { return static_cast<int>(random.below(static_cast<std::uint64_t>(n))); };
    auto inLevel = [&](int l) {
        int from = levelStart[static_cast<std::size_t>(l)];
        int to = levelStart[static_cast<std::size_t>(l) + 1];
        return from + static_cast<int>(random.below(static_cast<std::uint64_t>(to - from)));
    };
    auto above = [&](int i) { // a class on some level above i's
        int l = level[static_cast<std::size_t>(i)];
        return inLevel(static_cast<int>(random.below(static_cast<std::uint64_t>(l))));
    };
    auto below = [&](int i) { // a class on some level below i's, or -1
        int l = level[static_cast<std::size_t>(i)];
        if (l + 1 >= depth) return -1;
        return inLevel(l + 1 +
                       static_cast<int>(random.below(static_cast<std::uint64_t>(depth - l - 1))));
    };

    // Shuffled document order.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    for (int i = n - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[random.below(static_cast<std::uint64_t>(i) + 1)]);

    std::string out =
        "Prefix(:=<http://example.org/gen#>)\nPrefix(owl:=<http://www.w3.org/2002/07/owl#>)\n"
        "Ontology(<http://example.org/gen>\n";
    out.reserve(static_cast<std::size_t>(n) * 80);
    for (int i : order) {
        const std::string c = name(i);
        out += "Declaration(Class(" + c + "))\n";
        const int l = level[static_cast<std::size_t>(i)];
        if (l == 0) continue;
        const int parent = inLevel(l - 1);
        const bool second = l > 1 && random.chance(shape.secondParent);
        const int parent2 = second ? above(i) : -1;
        if (random.chance(shape.defined)) {
            out += "EquivalentClasses(" + c + " ObjectIntersectionOf(" + name(parent);
            // Drawn only when asked for, so that other shapes give the same text as before.
            int clashing = -1;
            if (shape.unsatisfiableDefinition > 0 && l > 1 &&
                random.chance(shape.unsatisfiableDefinition))
                clashing = above(i);
            if (clashing >= 0) {
                out += " " + name(clashing);
            } else if (shape.definedManyParents > 0 && l > 1 &&
                       random.chance(shape.definedManyParents)) {
                const int extra = 2 + static_cast<int>(random.below(5));
                for (int k = 0; k < extra; ++k)
                    out += " " + name(above(i));
            } else if (random.chance(shape.definedTwoParents) && l > 1) {
                out += " " + name(above(i));
            }
            out += " ObjectSomeValuesFrom(" + role() + " " + name(anyClass()) + ")))\n";
            if (clashing >= 0)
                out += "DisjointClasses(" + name(parent) + " " + name(clashing) + ")\n";
            if (second) out += "SubClassOf(" + c + " " + name(parent2) + ")\n";
        } else {
            out += "SubClassOf(" + c + " " + name(parent) + ")\n";
            if (second) out += "SubClassOf(" + c + " " + name(parent2) + ")\n";
        }
        if (random.chance(shape.existential))
            out += "SubClassOf(" + c + " ObjectSomeValuesFrom(" + role() + " " + name(anyClass()) +
                   "))\n";
        if (random.chance(shape.universal))
            out += "SubClassOf(" + c + " ObjectAllValuesFrom(" + role() + " " + name(anyClass()) +
                   "))\n";
        if (random.chance(shape.nestedUniversal))
            out += "SubClassOf(" + c + " ObjectAllValuesFrom(" + role() + " ObjectAllValuesFrom(" +
                   role() + " " + name(anyClass()) + ")))\n";
        if (random.chance(shape.selfUniversal))
            out += "SubClassOf(" + c + " ObjectAllValuesFrom(" + role() + " " + c + "))\n";
        if (random.chance(shape.numberRestriction)) {
            const char* kind =
                random.chance(0.5) ? "ObjectMinCardinality(" : "ObjectMaxCardinality(";
            out += "SubClassOf(" + c + " " + kind + std::to_string(random.below(4)) + " " + role() +
                   "))\n";
        }
        if (random.chance(shape.disjoint))
            out += "DisjointClasses(" + c + " " + name(inLevel(l)) + ")\n";
        if (random.chance(shape.namedEquivalence))
            out += "EquivalentClasses(" + c + " " + name(anyClass()) + ")\n";
        if (random.chance(shape.cycle)) {
            int d = below(i);
            if (d >= 0) out += "SubClassOf(" + c + " " + name(d) + ")\n";
        }
        if (random.chance(shape.nothing)) out += "SubClassOf(" + c + " owl:Nothing)\n";
    }
    out += ")\n";
    return out;
}

} // namespace dozuv::generated
