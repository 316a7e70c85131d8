#pragma once

#include "model/description/SemanticDescription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dozuv {

/// Description-logic features met while loading a knowledge base (an option set).
class DOZUV_API KBFeatures {
public:
    static constexpr std::uint64_t hasThingDefinition = 1;
    static constexpr std::uint64_t hasUnsatisfiableClass = 2;
    static constexpr std::uint64_t hasGreaterThanRoles = 4;
    static constexpr std::uint64_t hasLessThanRoles = 8;
    static constexpr std::uint64_t hasNegation = 16;

    constexpr KBFeatures() = default;
    constexpr explicit KBFeatures(std::uint64_t rawValue) : rawValue_(rawValue) {}

    std::uint64_t rawValue() const { return rawValue_; }
    bool contains(std::uint64_t bits) const { return (rawValue_ & bits) == bits; }
    void insert(std::uint64_t bits) { rawValue_ |= bits; }
    bool isEmpty() const { return rawValue_ == 0; }

private:
    std::uint64_t rawValue_ = 0;
};

/// Outcome of consistency checking and classification.
struct KBState {
    bool isClassified = false;
    /// Absent while not yet known.
    std::optional<bool> isConsistent;
};

/// Key of the subsumption cache: is `subsumed` subsumed by `subsumer`?
struct SubsumptionKey {
    IriId subsumed;
    IriId subsumer;
    friend bool operator==(const SubsumptionKey&, const SubsumptionKey&) = default;
};

/// One loaded class: its told definition and the memo of its unfolding. Classes declared
/// equivalent share one entry.
class DOZUV_API Entry {
public:
    /// Option set of how the class is defined by equivalence.
    class EquivalenceType {
    public:
        static constexpr std::uint64_t complexEquivalence = 1;
        static constexpr std::uint64_t namedEquivalence = 2;

        constexpr EquivalenceType() = default;
        constexpr explicit EquivalenceType(std::uint64_t rawValue) : rawValue_(rawValue) {}
        std::uint64_t rawValue() const { return rawValue_; }
        bool contains(std::uint64_t bits) const { return (rawValue_ & bits) == bits; }
        void insert(std::uint64_t bits) { rawValue_ |= bits; }

    private:
        std::uint64_t rawValue_ = 0;
    };

    /// The memoised unfolding of the class.
    struct Cached {
        enum class State { none, unfolded, normalized };
        State state = State::none;
        std::shared_ptr<const SemanticDescription> description;

        bool holdsDescription() const { return state != State::none; }
    };

    Entry(SemanticDescription told, EquivalenceType type, std::optional<std::vector<IriId>> named)
        : description(std::move(told)), equivalenceType(type), equivalents(std::move(named)) {}

    /// The told definition: named superclasses and equivalents, negated disjoint classes, and
    /// the parts of complex superclass and equivalent class expressions.
    SemanticDescription description;
    EquivalenceType equivalenceType;
    /// The named classes declared equivalent, in the order met (repeats kept); absent when none.
    std::optional<std::vector<IriId>> equivalents;
    Cached cached;

    /// True when the told definition is nothing but the named equivalents.
    bool onlyContainsNamedEquivalences() const;
};

} // namespace dozuv

template <> struct std::hash<dozuv::SubsumptionKey> {
    std::size_t operator()(const dozuv::SubsumptionKey& k) const noexcept {
        std::size_t h = std::hash<dozuv::IriId>{}(k.subsumed);
        return h ^ (std::hash<dozuv::IriId>{}(k.subsumer) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};
