// The structural tests run millions of times in classification and covering: they must not
// allocate. Counting works by replacing the global allocation functions of this test program;
// the replacements only count and forward to malloc and free.

#include "DescriptionBuilder.h"

#include "model/description/SemanticDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
} // namespace

// Every unaligned form, so that each allocation is freed by the matching replacement.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace dozuv;
using namespace dozuv::tests;

TEST(Allocation, SubsumptionAndCompatibilityAllocateNothing) {
    const char* pairs[][2] = {
        {"A ∧ B ∧ ¬C ∧ ≥3P ∧ ≤1Q ∧ ∀S.(D ∧ ∀T.(E ∧ ≥2U))", "A ∧ ¬C ∧ ≥2P ∧ ≤4Q ∧ ∀S.∀T.E"},
        {"∀P.¬A ∧ ≥1P ∧ ∀Q.(B ∧ ∀R.C)", "∀P.(A ∧ B) ∧ ∀Q.∀R.¬C ∧ ≥2Q"},
        {"Nothing", "A"},
        {"A", "Nothing"},
    };
    for (const auto& pair : pairs) {
        SemanticDescription c = describe(pair[0]);
        SemanticDescription d = describe(pair[1]);
        std::size_t before = allocations;
        bool results[] = {c.isSubsumedBy(d), d.isSubsumedBy(c), c.isCompatible(d),
                          d.isCompatible(c)};
        EXPECT_EQ(allocations, before) << pair[0] << " / " << pair[1];
        (void)results;
    }
    // Copies share their fillers, so the tests remember pairs of fillers: in the memo itself.
    SemanticDescription c = describe("∀P.(A ∧ ∀Q.B) ∧ ∀R.(C ∧ ∀S.D ∧ ∀T.E) ∧ ∀U.∀V.F");
    SemanticDescription d = c;
    std::size_t before = allocations;
    EXPECT_TRUE(c.isSubsumedBy(d));
    EXPECT_TRUE(c.isCompatible(d));
    EXPECT_EQ(allocations, before);

    SemanticDescription copy = describe("A ∧ B");
    EXPECT_GT(allocations, before); // the counter counts
}
