#include "ontology/fss/Grammar.h"

#include <gtest/gtest.h>

#include <string>

namespace dozuv::fss {
namespace {

// Every keyword finds its own production; names that differ from a keyword by a byte, a
// prefix or a suffix find none, and neither do the keyword-less property lists.
TEST(FunctionalSyntaxGrammar, KeywordsFindExactlyTheirProduction) {
    for (std::size_t i = 0; i < productionCount(); ++i) {
        const auto id = static_cast<ProductionId>(i);
        const std::string name(production(id).name);
        ProductionId found = 0xFF;
        if (production(id).category == Category::PropertyList) {
            EXPECT_FALSE(findProduction(name, found)) << name;
            continue;
        }
        ASSERT_TRUE(findProduction(name, found)) << name;
        EXPECT_EQ(found, id) << name;
        for (const std::string& other :
             {name.substr(1), name.substr(0, name.size() - 1), name + "s", "x" + name,
              std::string(name).replace(name.size() / 2, 1, "_")})
            EXPECT_FALSE(findProduction(other, found)) << other;
    }
    ProductionId found = 0;
    for (const char* other : {"", "X", "subClassOf", "Prefix", "Ontology",
                              "ObjectSomeValuesFromObjectSomeValuesFrom"})
        EXPECT_FALSE(findProduction(other, found)) << other;
}

} // namespace
} // namespace dozuv::fss
