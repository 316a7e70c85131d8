/*
 * Checks that IRIs are interned: equal text gives one identity with an integer id, and the id
 * leads back to the text. The table is reached through static calls and shared by the tests, so
 * they rely on no fixed ids except those of owl:Thing and owl:Nothing.
 */
#include "ontology/OWLIRI.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace dozuv;

TEST(OWLIRI, ThingAndNothingComeFirst) {
    EXPECT_EQ(OWLRDFVocabulary::OWLThing.IRI().id(), 0);
    EXPECT_EQ(OWLRDFVocabulary::OWLNothing.IRI().id(), 1);
    EXPECT_EQ(OWLRDFVocabulary::OWLThing.IRI().string(), "http://www.w3.org/2002/07/owl#Thing");
    EXPECT_EQ(OWLIRI::create("http://www.w3.org/2002/07/owl#Nothing"), OWLRDFVocabulary::OWLNothing.IRI());
}

TEST(OWLIRI, OneIdentityPerIriRecoverableFromItsId) {
    OWLIRI a = OWLIRI::create("http://example.org/a");
    // Assembled at run time, so the match must come from the characters and not from a shared
    // literal's address.
    OWLIRI b = OWLIRI::create(std::string("http://example.org/") + "a");
    OWLIRI c = OWLIRI::create("http://example.org/c");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, c);
    EXPECT_EQ(OWLIRI::fromId(c.id()), c);
    EXPECT_EQ(OWLIRI::fromId(c.id()).string(), "http://example.org/c");
    EXPECT_EQ(a.description(), a.string());
}

TEST(OWLIRI, RemainderIsTheLongestNCNameSuffix) {
    struct Case {
        const char* iri;
        const char* remainder; // nullptr: absent
    };
    // A name may contain digits, dots and hyphens but not start with them: "123abc" gives "abc",
    // while "v1.2" stays whole. In "has%20space" the percent sign ends the search and "20" cannot
    // start a name, leaving "space". A blank node label has no remainder.
    const Case cases[] = {
        {"http://example.org/onto#Person", "Person"},
        {"http://example.org/onto/Person", "Person"},
        {"urn:isbn:Book", "Book"},
        {"http://example.org/onto#", nullptr},
        {"http://example.org/onto/", nullptr},
        {"http://example.org/123abc", "abc"},
        {"http://example.org/a-b.c_d", "a-b.c_d"},
        {"http://example.org/#has%20space", "space"},
        {"http://example.org/p#\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"http://example.org/v1.2", "v1.2"},
        {"_:genid1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto r = OWLIRI::create(c.iri).remainder();
        if (c.remainder == nullptr) {
            EXPECT_FALSE(r.has_value()) << c.iri << " gave " << *r;
        } else {
            ASSERT_TRUE(r.has_value()) << c.iri;
            EXPECT_EQ(*r, c.remainder) << c.iri;
        }
    }
}

TEST(OWLIRI, InterningFromTwoThreadsAgrees) {
    constexpr int kCount = 20000;
    // Sized beforehand, and one vector per thread, so the threads share nothing here but the
    // intern table.
    std::vector<IriId> first(kCount), second(kCount);
    auto work = [](std::vector<IriId>& out) {
        for (int i = 0; i < kCount; ++i)
            out[i] = OWLIRI::create("http://example.org/threads#c" + std::to_string(i)).id();
    };
    std::thread t1(work, std::ref(first));
    std::thread t2(work, std::ref(second));
    t1.join();
    t2.join();
    EXPECT_EQ(first, second);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(OWLIRI::fromId(first[i]).string(), "http://example.org/threads#c" + std::to_string(i));
}
