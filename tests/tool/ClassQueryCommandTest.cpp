/*
 * Runs the command-line tool on example ontologies and checks its exit code, standard output and
 * error output. Each query is run as text and, with --json added, as JSON, and both must carry the
 * same answer. The first two tests cover class lists and yes-or-no questions, and the last covers
 * class names that do not lead to exactly one class. The expected answers are written out by hand,
 * so a change to zoo.ofn means going through the tables here again.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace dozuv::testing;

namespace {

const std::string kZoo = "http://example.org/zoo#";
const std::string kOwl = "http://www.w3.org/2002/07/owl#";

struct Query {
    std::vector<std::string> arguments; // after the file
    std::vector<std::string> answer;    // the lines printed
};

} // namespace

TEST(ClassQueryCommands, AnswerAsSortedListsAndTheSameAsJson) {
    // Dog and Hound are equivalent, so they appear together, even in direct answers. A class is
    // left out of its own subclasses but listed among its equivalents. The unsatisfiable classes
    // Chimera and Unicorn count as subclasses of Mammal and as equivalents of owl:Nothing, while
    // unsat lists them without owl:Nothing. Lines are sorted by full IRI, which puts wild#Dog
    // before the zoo classes.
    const Query queries[] = {
        {{"subclasses", "Mammal"},
         {kZoo + "Cat", kZoo + "Chimera", kZoo + "Dog", kZoo + "Hound", kZoo + "PetDog",
          kZoo + "Puppy", kZoo + "Unicorn", kOwl + "Nothing"}},
        {{"subclasses", "Mammal", "--direct"}, {kZoo + "Cat", kZoo + "Dog", kZoo + "Hound"}},
        {{"subclasses", "owl:Thing", "--direct"},
         {"http://example.org/wild#Dog", kZoo + "Animal", kZoo + "Pet"}},
        {{"superclasses", ":Puppy"},
         {kZoo + "Animal", kZoo + "Dog", kZoo + "Hound", kZoo + "Mammal", kOwl + "Thing"}},
        {{"superclasses", "PetDog", "--direct"}, {kZoo + "Dog", kZoo + "Hound", kZoo + "Pet"}},
        {{"superclasses", "owl:Thing"}, {}},
        {{"equivalents", "<" + kZoo + "Hound>"}, {kZoo + "Dog", kZoo + "Hound"}},
        {{"equivalents", "owl:Nothing"}, {kZoo + "Chimera", kZoo + "Unicorn", kOwl + "Nothing"}},
        {{"unsat"}, {kZoo + "Chimera", kZoo + "Unicorn"}},
    };
    const std::string file = toolFixture("zoo.ofn");
    for (const Query& q : queries) {
        // The file goes between the command and its other arguments, so {"subclasses", "Mammal",
        // "--direct"} is run as subclasses, the path of zoo.ofn, Mammal, --direct.
        std::vector<std::string> arguments{q.arguments.front(), file};
        arguments.insert(arguments.end(), q.arguments.begin() + 1, q.arguments.end());
        SCOPED_TRACE(q.arguments.front() + " " + (q.arguments.size() > 1 ? q.arguments[1] : ""));
        ToolRun text = runTool(arguments);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_EQ(text.err, "");
        EXPECT_EQ(linesOf(text.out), q.answer);
        arguments.push_back("--json");
        ToolRun json = runTool(arguments);
        ASSERT_EQ(json.exitCode, 0) << json.err;
        // The JSON form is a plain array of the same strings in the same order. An empty answer,
        // as for the superclasses of owl:Thing, must be an empty array.
        EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json(q.answer));
    }
}

TEST(ClassQueryCommands, SatisfiabilityAndConsistency) {
    // Unlike Query, the arguments here are complete and the file sits at index 1, which the check
    // of the "file" field relies on. key names the boolean field in the JSON object.
    struct Case {
        std::vector<std::string> arguments;
        std::string answer;
        const char* key;
        bool value;
    };
    const std::string zoo = toolFixture("zoo.ofn");
    // A negative answer is still a successful run with exit code 0. The zoo ontology is reported
    // as inconsistent while Dog in it stays satisfiable, so the answers of sat do not follow from
    // that of consistency.
    const Case cases[] = {
        {{"sat", zoo, kZoo + "Dog"}, "satisfiable", "satisfiable", true},
        {{"sat", zoo, "Unicorn"}, "unsatisfiable", "satisfiable", false},
        {{"sat", zoo, "Chimera"}, "unsatisfiable", "satisfiable", false},
        {{"sat", zoo, "owl:Nothing"}, "unsatisfiable", "satisfiable", false},
        {{"sat", zoo, "owl:Thing"}, "satisfiable", "satisfiable", true},
        {{"consistency", zoo}, "inconsistent", "consistent", false},
        {{"consistency", exampleFile("marketplace.ofn")}, "consistent", "consistent", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        ToolRun text = runTool(c.arguments);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_EQ(text.out, c.answer + "\n");
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--json");
        ToolRun json = runTool(arguments);
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const nlohmann::json answer = nlohmann::json::parse(json.out);
        EXPECT_EQ(answer[c.key], c.value);
        EXPECT_EQ(answer["file"], c.arguments[1]);
    }
    // The class field carries the full IRI even though the query used the short form ":Unicorn".
    ToolRun json = runTool({"sat", zoo, ":Unicorn", "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out)["class"], kZoo + "Unicorn");
}

TEST(ClassQueryCommands, NamesThatFindNoSingleClassAreUsageErrorsListingTheCandidates) {
    const std::string zoo = toolFixture("zoo.ofn");
    struct Case {
        std::string name;
        std::string error;
    };
    // Candidates are found by similarity to the local name: "dog" matches both Dog classes despite
    // the case, and "Pup" finds Puppy as its beginning, but "Mamal" is not close enough to Mammal.
    // The list of known prefixes is added only for a prefix that is not among them, as with
    // "wild:".
    const Case cases[] = {
        {"Dog", "error: ambiguous class name 'Dog' in " + zoo +
                    "; candidates: <http://example.org/wild#Dog>, <http://example.org/zoo#Dog>\n"},
        {"dog", "error: unknown class 'dog' in " + zoo +
                    "; candidates: <http://example.org/wild#Dog>, <http://example.org/zoo#Dog>\n"},
        {"Mamal", "error: unknown class 'Mamal' in " + zoo + "; no class has a similar name\n"},
        {":Hund", "error: unknown class ':Hund' in " + zoo + "; no class has a similar name\n"},
        {"<http://example.org/zoo#Pup>", "error: unknown class '<http://example.org/zoo#Pup>' in " +
                                             zoo +
                                             "; candidates: <http://example.org/zoo#Puppy>\n"},
        {"wild:Dog",
         "error: unknown class 'wild:Dog' in " + zoo +
             " (known prefixes are ':', 'owl:', 'rdf:', 'rdfs:' and 'xsd:'); "
             "candidates: <http://example.org/wild#Dog>, <http://example.org/zoo#Dog>\n"},
    };
    for (const Case& c : cases) {
        // The message must not depend on the command, so each of the six names is run with four
        // commands. Nothing may reach standard output, and the exit code is 1.
        for (const char* command : {"sat", "subclasses", "superclasses", "equivalents"}) {
            SCOPED_TRACE(std::string(command) + " " + c.name);
            ToolRun run = runTool({command, zoo, c.name});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.error);
        }
    }
    // The full IRI of the ambiguous local name is found.
    ToolRun wild = runTool({"superclasses", zoo, "http://example.org/wild#Dog"});
    EXPECT_EQ(wild.exitCode, 0) << wild.err;
    EXPECT_EQ(wild.out, kOwl + "Thing\n");
}
