/*
 * Runs `classify` on small ontologies and checks its Functional Syntax, tree and JSON output, with
 * the exit code and both output streams. The Functional Syntax text in `kZooHierarchy` is the
 * shared reference: one test compares the output with it directly, another rebuilds its axiom
 * lines from the JSON. Tests that parse output assert the exit code first, so a failed run stops
 * with the tool's error text instead of a JSON parse exception.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace dozuv::testing;

namespace {

// Lines are in byte order, so `EquivalentClasses` precedes `SubClassOf` and `wild#` precedes
// `zoo#`. Each member of an equivalent group gets its own superclass line (Dog and Hound both
// under Mammal), but as a superclass the group is named by Dog alone, as for PetDog and Puppy.
// Chimera and Unicorn are grouped with `owl:Nothing` and get no `SubClassOf` line.
const char* const kZooHierarchy =
    "Ontology(\n"
    "EquivalentClasses(<http://example.org/zoo#Chimera> <http://example.org/zoo#Unicorn> "
    "<http://www.w3.org/2002/07/owl#Nothing>)\n"
    "EquivalentClasses(<http://example.org/zoo#Dog> <http://example.org/zoo#Hound>)\n"
    "SubClassOf(<http://example.org/wild#Dog> <http://www.w3.org/2002/07/owl#Thing>)\n"
    "SubClassOf(<http://example.org/zoo#Animal> <http://www.w3.org/2002/07/owl#Thing>)\n"
    "SubClassOf(<http://example.org/zoo#Cat> <http://example.org/zoo#Mammal>)\n"
    "SubClassOf(<http://example.org/zoo#Dog> <http://example.org/zoo#Mammal>)\n"
    "SubClassOf(<http://example.org/zoo#Hound> <http://example.org/zoo#Mammal>)\n"
    "SubClassOf(<http://example.org/zoo#Mammal> <http://example.org/zoo#Animal>)\n"
    "SubClassOf(<http://example.org/zoo#Pet> <http://www.w3.org/2002/07/owl#Thing>)\n"
    "SubClassOf(<http://example.org/zoo#PetDog> <http://example.org/zoo#Dog>)\n"
    "SubClassOf(<http://example.org/zoo#PetDog> <http://example.org/zoo#Pet>)\n"
    "SubClassOf(<http://example.org/zoo#Puppy> <http://example.org/zoo#Dog>)\n"
    ")\n";

} // namespace

TEST(ClassifyCommand, PrintsTheHierarchyAsASortedLoadableDocument) {
    ToolRun first = runTool({"classify", toolFixture("zoo.ofn")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, kZooHierarchy);
    ToolRun second = runTool({"classify", "--format", "ofn", toolFixture("zoo.ofn")});
    // Without `--format` the tool prints Functional Syntax, so both calls must agree.
    EXPECT_EQ(second.out, first.out);

    // The output reads back as an ontology, and classifying it again changes nothing.
    const std::filesystem::path saved = std::filesystem::temp_directory_path() /
                                        ("dozuv-classified-" + std::to_string(::getpid()) + ".ofn");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(saved, std::ios::binary) << first.out;
    ToolRun stats = runTool({"stats", "--json", saved.string()});
    ToolRun again = runTool({"classify", saved.string()});
    // Removed before the assertion below, which would leave the test early and the file behind.
    std::filesystem::remove(saved);
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_EQ(nlohmann::json::parse(stats.out)["axiomsByKind"]["SubClassOf"], 10);
    EXPECT_EQ(nlohmann::json::parse(stats.out)["axiomsByKind"]["EquivalentClasses"], 2);
    EXPECT_EQ(again.out, first.out);
}

TEST(ClassifyCommand, TreeIsTheTaxonomyReport) {
    ToolRun run = runTool({"classify", toolFixture("zoo.ofn"), "--format", "tree"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A class with two parents is printed under both, as PetDog is under Dog and Pet. Equivalent
    // classes share one line, and the unsatisfiable ones do not appear.
    EXPECT_EQ(run.out, "http://www.w3.org/2002/07/owl#Thing\n"
                       "\thttp://example.org/wild#Dog\n"
                       "\thttp://example.org/zoo#Animal\n"
                       "\t\thttp://example.org/zoo#Mammal\n"
                       "\t\t\thttp://example.org/zoo#Cat\n"
                       "\t\t\thttp://example.org/zoo#Dog = http://example.org/zoo#Hound\n"
                       "\t\t\t\thttp://example.org/zoo#PetDog\n"
                       "\t\t\t\thttp://example.org/zoo#Puppy\n"
                       "\thttp://example.org/zoo#Pet\n"
                       "\t\thttp://example.org/zoo#PetDog\n");
}

TEST(ClassifyCommand, JsonHoldsTheSameHierarchy) {
    const std::string file = toolFixture("zoo.ofn");
    // `--json` must act as a short form of `--format json`.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"classify", file, "--format", "json"},
          std::vector<std::string>{"classify", file, "--json"}}) {
        ToolRun run = runTool(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["file"], file);
        // The eleven named classes include the two unsatisfiable ones; `owl:Thing` and
        // `owl:Nothing` are not counted.
        EXPECT_EQ(json["classes"], 11);
        EXPECT_EQ(json["consistent"], false);
        EXPECT_EQ(json["unsatisfiable"], nlohmann::json({"http://example.org/zoo#Chimera",
                                                         "http://example.org/zoo#Unicorn"}));
        // Rebuilt as axioms, the data gives the Functional Syntax output line for line.
        std::vector<std::string> axioms;
        for (const auto& pair : json["subClassOf"])
            axioms.push_back("SubClassOf(<" + pair[0].get<std::string>() + "> <" +
                             pair[1].get<std::string>() + ">)");
        for (const auto& group : json["equivalentClasses"]) {
            std::string axiom = "EquivalentClasses(";
            for (std::size_t i = 0; i < group.size(); ++i)
                axiom += (i == 0 ? "<" : " <") + group[i].get<std::string>() + ">";
            axioms.push_back(axiom + ")");
        }
        // The `SubClassOf` axioms were appended first, while the reference text starts with
        // `EquivalentClasses`, so the lines need sorting before they can be compared.
        std::sort(axioms.begin(), axioms.end());
        std::vector<std::string> expected = linesOf(kZooHierarchy);
        // Drops the opening `Ontology(` and the closing `)`, which leaves 2 + 10 = 12 axiom lines.
        expected = std::vector<std::string>(expected.begin() + 1, expected.end() - 1);
        EXPECT_EQ(axioms, expected);
    }
}

TEST(ClassifyCommand, AConsistentOntologyHasNoUnsatisfiableClasses) {
    ToolRun run = runTool({"classify", exampleFile("marketplace.ofn"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["consistent"], true);
    EXPECT_TRUE(json["unsatisfiable"].empty());
    // The explicit `array` matters: a bare `{{"a", "b"}}` would be read as an object with key "a"
    // and value "b", not as a list holding one group.
    EXPECT_EQ(json["equivalentClasses"],
              nlohmann::json::array({{"http://example.org/marketplace#Laptop",
                                      "http://example.org/marketplace#Notebook"}}));
}

TEST(ClassifyCommand, AnUnknownFormatIsAUsageError) {
    ToolRun run = runTool({"classify", toolFixture("zoo.ofn"), "--format", "xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // `rfind` with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
}
