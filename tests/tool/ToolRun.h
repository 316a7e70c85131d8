/*
 * Helpers shared by the command tests. runTool quotes its arguments into a shell command, sends
 * both output streams to files in a temporary folder and reads them back into a ToolRun. The rest
 * locate fixtures and split text into lines.
 */
#pragma once

// Runs the `dozuv` program as a user would and collects what it printed.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dozuv::testing {

struct ToolRun {
    // Stays -1 when the command did not exit normally, so it cannot be mistaken for a real exit
    // code.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

// Nothing is special inside single quotes except the quote itself, so that one is closed, escaped
// and reopened: it's becomes 'it'\''s'.
inline std::string quoted(const std::string& argument) {
    std::string out = "'";
    for (char c : argument)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Runs `dozuv` with `arguments`, standard input closed.
inline ToolRun runTool(const std::vector<std::string>& arguments) {
    // With the process id this makes each folder name unique, even for calls from several threads.
    static std::atomic<int> runs{0};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("dozuv-tool-test-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::create_directories(folder);
    std::string command = quoted(DOZUV_TOOL_PATH);
    for (const std::string& a : arguments)
        command += " " + quoted(a);
    command += " </dev/null >" + quoted((folder / "out").string()) + " 2>" +
               quoted((folder / "err").string());
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both files must be read before the folder is removed.
    run.out = readFile(folder / "out");
    run.err = readFile(folder / "err");
    std::filesystem::remove_all(folder);
    return run;
}

/// The lines of `text`, without their line feeds.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// A file of the tool's fixtures.
inline std::string toolFixture(const char* name) {
    return std::string(DOZUV_FIXTURES_DIR) + "/tool/" + name;
}

/// A file of the bundled example.
inline std::string exampleFile(const char* name) {
    // Resolves the ".." parts in the text alone, without looking at the file system.
    return (std::filesystem::path(DOZUV_FIXTURES_DIR) / ".." / ".." / "examples" / name)
        .lexically_normal()
        .string();
}

} // namespace dozuv::testing
