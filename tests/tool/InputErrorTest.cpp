/*
 * Checks how the tool reports bad input and bad usage, and where `--timing` writes. An input file
 * that is missing or malformed gives exit code 2, a wrong subcommand or option gives 1, and both
 * leave standard output empty. The command table and `withFile` put each file-reading subcommand
 * through the same checks.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <regex>

using namespace dozuv::testing;

namespace {

/// Every subcommand that reads FILE, with the arguments it needs after FILE.
const std::vector<std::vector<std::string>> kCommandsReadingAFile = {
    {"stats"},    {"classify"},           {"consistency"},       {"unsat"},
    {"sat", "A"}, {"subclasses", "A"},    {"superclasses", "A"}, {"equivalents", "A"},
    {"match"},    {"rank", "--requests"},
};

std::vector<std::string> withFile(const std::vector<std::string>& command,
                                  const std::string& file) {
    // FILE goes straight after the subcommand name and the other arguments follow: {"sat", "A"}
    // becomes `sat FILE A`, and {"rank", "--requests"} becomes `rank FILE --requests FILE`.
    std::vector<std::string> arguments{command.front(), file};
    arguments.insert(arguments.end(), command.begin() + 1, command.end());
    // rank's --requests takes the same file.
    if (arguments.back() == "--requests") arguments.push_back(file);
    return arguments;
}

} // namespace

TEST(InputErrors, UnreadableAndMalformedFilesGiveOneErrorLineAndExitCode2) {
    const std::string missing = toolFixture("no-such-file.ofn");
    const std::string malformed = std::string(DOZUV_FIXTURES_DIR) + "/fss/malformed.ofn";
    for (const std::vector<std::string>& command : kCommandsReadingAFile) {
        SCOPED_TRACE(command.front());
        ToolRun absent = runTool(withFile(command, missing));
        EXPECT_EQ(absent.exitCode, 2);
        EXPECT_EQ(absent.out, "");
        EXPECT_EQ(absent.err.rfind("error: " + missing + ": ", 0), 0u) << absent.err;
        EXPECT_EQ(linesOf(absent.err).size(), 1u) << absent.err;

        ToolRun bad = runTool(withFile(command, malformed));
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err, "error: " + malformed +
                               ":3:27: expected ')' to close SubClassOf, found ':Cat'\n");
    }
    // A good resources file with a bad requests file.
    ToolRun requests = runTool({"match", toolFixture("shop.ofn"), "--requests", missing});
    EXPECT_EQ(requests.exitCode, 2);
    // The error must name the requests file, not the resources file, which loads without trouble.
    EXPECT_EQ(requests.err.rfind("error: " + missing + ": ", 0), 0u) << requests.err;
}

TEST(InputErrors, UnknownSubcommandsAndOptionsAreUsageErrors) {
    ToolRun unknown = runTool({"clasify", toolFixture("zoo.ofn")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "error: unknown subcommand 'clasify' (see 'dozuv --help')\n");
    for (const std::vector<std::string>& command : kCommandsReadingAFile) {
        SCOPED_TRACE(command.front());
        std::vector<std::string> arguments = withFile(command, toolFixture("zoo.ofn"));
        // Added after `withFile` has given `--requests` its value; otherwise `rank` could take
        // this option as the file name.
        arguments.push_back("--frobnicate");
        ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("'dozuv " + command.front() + " --help'"), std::string::npos)
            << run.err;
        // Help must work without FILE or the other arguments.
        ToolRun help = runTool({command.front(), "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("--json"), std::string::npos);
        EXPECT_NE(help.out.find("--timing"), std::string::npos);
    }
}

TEST(InputErrors, TimingGoesToStandardErrorOnly) {
    ToolRun plain = runTool({"classify", toolFixture("zoo.ofn")});
    ToolRun timed = runTool({"classify", toolFixture("zoo.ofn"), "--timing"});
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    EXPECT_EQ(timed.out, plain.out);
    // A phase name starting with a capital, an optional second part after a colon, then a time
    // with two decimals: "Classification: 12.34 ms" matches without the optional part.
    const std::regex phase(R"([A-Z][^:]*(: [^:]*)?: \d+\.\d\d ms)");
    const std::vector<std::string> lines = linesOf(timed.err);
    // Must stop the test on a mismatch, because `lines[0]` and `lines[2]` are read next.
    ASSERT_EQ(lines.size(), 4u) << timed.err;
    EXPECT_EQ(lines[0].rfind("Reading " + toolFixture("zoo.ofn") + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("Classification: ", 0), 0u) << lines[2];
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, phase)) << line;
}
