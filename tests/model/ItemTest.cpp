/*
 * Pins down how items compare and print. Ordering goes by the text of the IRI and equality by the
 * IRI alone, so two items with different descriptions can be equal. The debug form is the one
 * place here where IRI, id and description appear together.
 */
#include "DescriptionBuilder.h"

#include "model/description/Item.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace dozuv;
using namespace dozuv::tests;

TEST(Item, OrderedByIriText) {
    struct Case {
        const char* a;
        const char* b;
        bool less;    // a < b
        bool greater; // a > b
    };
    // Two flags per row suffice, as the order is total: neither flag set means equal. In the last
    // row the decomposed é starts with the byte of "e", so comparing raw bytes would wrongly put
    // it before "f"; as U+00E9 it follows U+0066.
    const Case cases[] = {
        {"http://example.org/t#x", "http://example.org/t#y", true, false},
        {"http://example.org/t#y", "http://example.org/t#x", false, true},
        {"http://example.org/t#x", "http://example.org/t#x", false, false},
        {"http://example.org/t#B", "http://example.org/t#a", true, false}, // byte order
        {"http://example.org/t#a", "http://example.org/t#ab", true, false},
        // A composed and a decomposed é are the same text; é sorts after f by scalar value.
        {"http://example.org/t#\xC3\xA9", "http://example.org/t#e\xCC\x81", false, false},
        {"http://example.org/t#e\xCC\x81", "http://example.org/t#f", false, true},
    };
    for (const Case& c : cases) {
        Item a(OWLIRI::create(c.a), SemanticDescription{});
        Item b(OWLIRI::create(c.b), SemanticDescription{});
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
        EXPECT_EQ(a > b, c.greater) << c.a << " > " << c.b;
        EXPECT_EQ(a <= b, !c.greater) << c.a << " <= " << c.b;
        EXPECT_EQ(a >= b, !c.less) << c.a << " >= " << c.b;
    }
}

TEST(Item, EqualByIri) {
    ItemPtr a = item("x", "A");
    ItemPtr sameIri = item("x", "B ∧ C");
    ItemPtr other = item("y", "A");
    // The descriptions "A" and "(B ∧ C)" differ, yet the items are equal.
    EXPECT_EQ(*a, *sameIri);
    EXPECT_FALSE(*a == *other);
    EXPECT_EQ(a->iriId(), iri("x").id());
    EXPECT_EQ(a->description(), "http://example.org/t#x");
    EXPECT_EQ(sameIri->semanticDescription().description(), "(B ∧ C)");
}

TEST(Item, DebugViewShowsIriIdAndDescriptionInOrder) {
    ItemPtr x = item("x", "A ∧ ≥1R");
    std::ostringstream out;
    out << *x;
    // The id is read from the item, so the expected text does not depend on which number the IRI
    // received.
    EXPECT_EQ(out.str(), "Item(iri: <http://example.org/t#x>, iriId: " +
                             std::to_string(x->iriId()) + ", semanticDescription: (A ∧ ≥1R))");
}
