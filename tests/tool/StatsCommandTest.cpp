/*
 * Runs the `stats` subcommand and checks its counts as text and as JSON, the effect of
 * --no-imports, and the exit codes and messages for bad input and bad usage. The parse time
 * differs from run to run, so the tests check its form or remove it and never expect a fixed
 * value. The last test generates a large ontology in a temporary folder and runs the program under
 * several allocator settings, which must not change what it reports.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

using namespace dozuv::testing;

namespace {

// These documents live in the fss folder of the fixtures, not in the tool folder that toolFixture
// uses.
std::string fixture(const char* name) {
    return std::string(DOZUV_FIXTURES_DIR) + "/fss/" + name;
}

} // namespace

TEST(StatsCommand, PrintsTheCountsAsText) {
    const std::string file = fixture("stats.ofn");
    ToolRun run = runTool({"stats", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Stops right after the last label because the time that follows varies. The five kinds add up
    // to the total: 3 + 1 + 1 + 2 + 7 = 14 axioms.
    const std::string expected = "file:                " + file +
                                 "\n"
                                 "syntax:              OWL Functional Syntax\n"
                                 "classes:             3\n"
                                 "object properties:   1\n"
                                 "individuals:         2\n"
                                 "axioms:              14\n"
                                 "  SubClassOf:        3\n"
                                 "  EquivalentClasses: 1\n"
                                 "  DisjointClasses:   1\n"
                                 "  ClassAssertion:    2\n"
                                 "  other:             7\n"
                                 "parse time:          ";
    // substr shortens itself when the output is too short, so truncated output fails as a plain
    // mismatch.
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    EXPECT_EQ(run.out.substr(run.out.size() - 4), " ms\n");
}

TEST(StatsCommand, PrintsOneJsonObjectWithExactlyTheDocumentedKeys) {
    const std::string file = fixture("stats.ofn");
    ToolRun run = runTool({"stats", file, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    // Collecting the keys in a set makes the check exact in both directions: a missing key fails,
    // and so does a new one.
    std::set<std::string> keys;
    for (const auto& item : json.items())
        keys.insert(item.key());
    EXPECT_EQ(keys,
              (std::set<std::string>{"file", "syntax", "classes", "objectProperties", "individuals",
                                     "axioms", "axiomsByKind", "parseMillis"}));
    std::set<std::string> kinds;
    for (const auto& item : json["axiomsByKind"].items())
        kinds.insert(item.key());
    EXPECT_EQ(kinds, (std::set<std::string>{"SubClassOf", "EquivalentClasses", "DisjointClasses",
                                            "ClassAssertion", "other"}));
    EXPECT_EQ(json["file"], file);
    EXPECT_EQ(json["syntax"], "OWL Functional Syntax");
    EXPECT_EQ(json["classes"], 3);
    EXPECT_EQ(json["objectProperties"], 1);
    EXPECT_EQ(json["individuals"], 2);
    EXPECT_EQ(json["axioms"], 14);
    EXPECT_EQ(json["axiomsByKind"]["SubClassOf"], 3);
    EXPECT_EQ(json["axiomsByKind"]["EquivalentClasses"], 1);
    EXPECT_EQ(json["axiomsByKind"]["DisjointClasses"], 1);
    EXPECT_EQ(json["axiomsByKind"]["ClassAssertion"], 2);
    EXPECT_EQ(json["axiomsByKind"]["other"], 7);
    EXPECT_TRUE(json["parseMillis"].is_number());
    // Only a lower bound, since a small file may take next to no time.
    EXPECT_GE(json["parseMillis"].get<double>(), 0.0);
}

TEST(StatsCommand, NoImportsLeavesImportedAxiomsOut) {
    const std::string file = fixture("importing.ofn");
    // The options come before the file here and after it in the tests above, so both orders are
    // exercised.
    ToolRun withImports = runTool({"stats", "--json", file});
    ToolRun withoutImports = runTool({"stats", "--json", "--no-imports", file});
    ASSERT_EQ(withImports.exitCode, 0) << withImports.err;
    ASSERT_EQ(withoutImports.exitCode, 0) << withoutImports.err;
    // The importing document holds one SubClassOf axiom itself and gets the second from its
    // import.
    EXPECT_EQ(nlohmann::json::parse(withImports.out)["axiomsByKind"]["SubClassOf"], 2);
    EXPECT_EQ(nlohmann::json::parse(withoutImports.out)["axiomsByKind"]["SubClassOf"], 1);
}

TEST(StatsCommand, ExitCodesAndMessages) {
    const std::string malformed = fixture("malformed.ofn");
    ToolRun bad = runTool({"stats", malformed});
    // Exit code 2 stands for input that cannot be read or parsed; the usage errors further down
    // give 1.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err,
              "error: " + malformed + ":3:27: expected ')' to close SubClassOf, found ':Cat'\n");

    const std::string missing = fixture("no-such-file.ofn");
    ToolRun absent = runTool({"stats", missing, "--json"});
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_EQ(absent.out, "");
    // rfind with start 0 tests for a prefix. The reason after it is left open because its wording
    // is not fixed here.
    EXPECT_EQ(absent.err.rfind("error: " + missing + ": ", 0), 0u) << absent.err;

    struct Usage {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // In turn: no file, an unknown option, one file too many and an unknown subcommand.
    const Usage usages[] = {
        {{"stats"}, 1},
        {{"stats", fixture("stats.ofn"), "--frobnicate"}, 1},
        {{"stats", fixture("stats.ofn"), fixture("stats.ofn")}, 1},
        {{"statistics", fixture("stats.ofn")}, 1},
    };
    for (const Usage& u : usages) {
        ToolRun run = runTool(u.arguments);
        SCOPED_TRACE(u.arguments.size() > 1 ? u.arguments[0] + " " + u.arguments.back()
                                            : u.arguments[0]);
        EXPECT_EQ(run.exitCode, u.exitCode);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        // The first line feed must be the last character, so the message is exactly one line. For
        // empty text both sides would be npos and agree, but the prefix check above already fails
        // then.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }

    ToolRun help = runTool({"--help"});
    // Requested help is a success and goes to standard output, unlike the usage errors above.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("stats"), std::string::npos) << help.out;
    ToolRun statsHelp = runTool({"stats", "--help"});
    EXPECT_EQ(statsHelp.exitCode, 0);
    EXPECT_NE(statsHelp.out.find("--no-imports"), std::string::npos) << statsHelp.out;
}

// A large input makes the program start itself again with other allocator settings: what
// it reads, prints and reports must not depend on that, nor on what the user already set.
TEST(StatsCommand, LargeInputGivesTheSameAnswersWhateverTheAllocatorSettings) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitised builds of the program never restart";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // GCC announces the sanitizer through a macro and Clang through __has_feature. The check is
    // nested because a compiler without __has_feature could not parse the call.
    GTEST_SKIP() << "sanitised builds of the program never restart";
#endif
#endif
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("dozuv-stats-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "large.ofn").string();
    const std::string bad = (folder / "large-malformed.ofn").string();
    {
        std::ofstream out(good);
        out << "Prefix(:=<http://example.org/large#>)\nOntology(<http://example.org/large>\n";
        // Dividing by two builds a binary tree of classes rooted at ClassNumber0: 2 and 3 fall
        // under 1, 4 and 5 under 2. Each turn writes two lines.
        for (int i = 1; i < 110000; ++i)
            out << "SubClassOf(:ClassNumber" << i << " :ClassNumber" << i / 2
                << ")\nClassAssertion(:ClassNumber" << i << " :individual" << i << ")\n";
        out << ")\n";
    }
    std::filesystem::copy_file(good, bad);
    // The ontology is already closed at this point, so the appended text is an error at the very
    // end and the parser has to read the whole file to reach it.
    std::ofstream(bad, std::ios::app) << "SubClassOf(:A\n";
    // Guards the test itself: with a file below 9 MiB (9 × 1048576 bytes) the restart might not
    // happen, and the comparison would prove little.
    ASSERT_GT(std::filesystem::file_size(good), 9u << 20);

    // The parse time is the one value that may differ between runs, so it is removed before the
    // answers are compared.
    const auto withoutTime = [](const std::string& json) {
        nlohmann::json counts = nlohmann::json::parse(json);
        counts.erase("parseMillis");
        return counts.dump();
    };
    const char* saved = std::getenv("GLIBC_TUNABLES");
    // Copied at once, because the setenv calls below may invalidate the pointer from getenv.
    // Afterwards `saved` only tells whether the variable was set.
    const std::string before = saved ? saved : "";
    // Equal texts collapse into one element, so a size of 1 at the end means that all runs agreed.
    std::set<std::string> answers, errors;
    // Unset and another tunable: the program restarts; its own tunable set: it does not.
    for (const char* tunables : {static_cast<const char*>(nullptr), "glibc.malloc.tcache_count=4",
                                 "glibc.malloc.hugetlb=0"}) {
        SCOPED_TRACE(tunables ? tunables : "(unset)");
        // Changes the environment of the test process itself, which the program started by runTool
        // inherits.
        if (tunables)
            ::setenv("GLIBC_TUNABLES", tunables, 1);
        else
            ::unsetenv("GLIBC_TUNABLES");
        ToolRun run = runTool({"stats", "--json", good});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        answers.insert(withoutTime(run.out));
        ToolRun failed = runTool({"stats", bad});
        EXPECT_EQ(failed.exitCode, 2);
        errors.insert(failed.err);
    }
    // Puts the variable back as it was, including unset, for tests that run later in this process.
    if (saved)
        ::setenv("GLIBC_TUNABLES", before.c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(answers.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.begin()->find("large-malformed.ofn:220002:"), std::string::npos)
        << *errors.begin();
}
