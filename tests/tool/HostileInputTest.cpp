// Inputs made to hurt: huge sparse files, broken archives, import cycles, imports pointing at
// the network, entity expansion. Each must end quickly with a clear outcome, in bounded memory.
// The large inputs are generated here, never stored.

#include "ToolRun.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>

using namespace dozuv::testing;
namespace fs = std::filesystem;

namespace {

// Generous against a loaded machine and a sanitizer build; a hang, or a read of every byte of a
// 2 GB file, takes far longer. A run still going at the deadline is killed.
constexpr auto kQuick = std::chrono::seconds(20);
constexpr auto kDeadline = std::chrono::seconds(60);
// The largest resident size a run of the tool may reach, far below the 2 GB inputs.
constexpr long kMaxResidentKiB = 512 * 1024;

struct MeasuredRun {
    ToolRun run;
    std::chrono::steady_clock::duration elapsed{};
    long residentKiB = 0; // the peak resident size of the run
};

/// Runs `dozuv` with `arguments` like `runTool`, measuring its time and peak memory.
MeasuredRun measuredRun(const std::vector<std::string>& arguments) {
    static int runs = 0;
    const fs::path folder = fs::temp_directory_path() /
                            ("dozuv-hostile-run-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++runs));
    fs::create_directories(folder);
    const std::string out = (folder / "out").string();
    const std::string err = (folder / "err").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(DOZUV_TOOL_PATH)};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execv(DOZUV_TOOL_PATH, argv.data());
        ::_exit(127);
    }
    MeasuredRun measured;
    int status = 0;
    rusage usage{};
    for (;;) {
        if (::wait4(child, &status, WNOHANG, &usage) == child) break;
        if (std::chrono::steady_clock::now() - start > kDeadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        ::usleep(10000);
    }
    measured.elapsed = std::chrono::steady_clock::now() - start;
    measured.residentKiB = usage.ru_maxrss;
    measured.run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.run.out = readFile(out);
    measured.run.err = readFile(err);
    fs::remove_all(folder);
    return measured;
}

/// A fresh folder for one test's files, removed with it.
class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("dozuv-hostile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void expectCleanError(const MeasuredRun& r, const fs::path& file) {
    EXPECT_EQ(r.run.exitCode, 2) << r.run.err;
    EXPECT_EQ(r.run.out, "");
    EXPECT_EQ(r.run.err.rfind("error: " + file.string() + ":", 0), 0u) << r.run.err;
    EXPECT_EQ(linesOf(r.run.err).size(), 1u) << r.run.err;
    EXPECT_LT(r.elapsed, kQuick);
    EXPECT_LT(r.residentKiB, kMaxResidentKiB);
}

} // namespace

/// Runs `stats` on a file of 2 GB of NUL bytes, which costs no disk, after `header`.
void expectSparseFilesRejected(const std::vector<std::pair<const char*, const char*>>& cases) {
    TempFolder folder;
    for (const auto& [name, header] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = folder / name;
        writeFile(file, header);
        fs::resize_file(file, std::uintmax_t{2} << 30);
        expectCleanError(measuredRun({"stats", file.string()}), file);
        fs::remove(file);
    }
}

TEST(HostileInput, TwoGigabyteSparseFilesEndQuicklyInBoundedMemory) {
    expectSparseFilesRejected({
        {"zeros.ofn", ""},
        {"header.owl", "<?xml version=\"1.0\"?>\n<rdf:RDF "
                       "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"},
        {"header.owx", "<?xml version=\"1.0\"?>\n<Ontology "
                       "xmlns=\"http://www.w3.org/2002/07/owl#\" "
                       "ontologyIRI=\"http://example.org/s\">\n"},
    });
}

TEST(HostileInput, TwoGigabyteSparseTextDocumentsEndQuicklyInBoundedMemory) {
    expectSparseFilesRejected({
        {"header.ofn", "Prefix(:=<http://example.org/s#>)\nOntology(<http://example.org/s>\n"},
        {"header.ttl", "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"},
        {"header.nt", "<http://example.org/s> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
                      "<http://www.w3.org/2002/07/owl#Ontology> .\n"},
    });
}

TEST(HostileInput, TruncatedArchivesAreErrorsNotHalfLoads) {
    // Large enough that the cut falls in the middle of the compressed stream, far from any
    // buffer boundary the decoder might happen to stop at.
    TempFolder folder;
    const fs::path plain = folder / "large.ofn";
    {
        std::ofstream out(plain, std::ios::binary);
        out << "Prefix(:=<http://example.org/z#>)\nOntology(<http://example.org/z>\n";
        for (int i = 0; i < 40000; ++i)
            out << "SubClassOf(:C" << i << " :C" << i / 2 << ")\n";
        out << ")\n";
    }
    for (const char* compressor : {"gzip", "xz"}) {
        SCOPED_TRACE(compressor);
        const fs::path archive =
            folder / (std::string("large.ofn.") + (compressor[0] == 'g' ? "gz" : "xz"));
        const std::string command = std::string(compressor) + " -c " + quoted(plain.string()) +
                                    " > " + quoted(archive.string());
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_EQ(measuredRun({"stats", archive.string()}).run.exitCode, 0);

        const std::uintmax_t size = fs::file_size(archive);
        for (std::uintmax_t keep : {size / 2, size - 1, std::uintmax_t{16}}) {
            SCOPED_TRACE(keep);
            fs::resize_file(archive, keep);
            expectCleanError(measuredRun({"stats", archive.string()}), archive);
        }
    }
}

TEST(HostileInput, ImportCyclesEndAndRemoteImportsAreWarnedNeverFetched) {
    // A server that would see the tool connect if it fetched the import.
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string remote =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/remote.owl";

    // a imports itself, b and the remote ontology; b imports a back.
    TempFolder folder;
    const fs::path a = folder / "a.ofn";
    const fs::path b = folder / "b.ofn";
    const std::string aIri = "file://" + a.string();
    const std::string bIri = "file://" + b.string();
    writeFile(a, "Prefix(:=<http://example.org/a#>)\nOntology(<" + aIri + ">\nImport(<" + aIri +
                     ">)\nImport(<" + bIri + ">)\nImport(<" + remote +
                     ">)\nSubClassOf(:A :B)\n)\n");
    writeFile(b, "Prefix(:=<http://example.org/b#>)\nOntology(<" + bIri + ">\nImport(<" + aIri +
                     ">)\nSubClassOf(:C :D)\n)\n");

    MeasuredRun r = measuredRun({"stats", a.string()});
    EXPECT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_LT(r.elapsed, kQuick);
    EXPECT_NE(r.run.out.find("axioms:              2"), std::string::npos) << r.run.out;
    ASSERT_EQ(linesOf(r.run.err).size(), 1u) << r.run.err;
    EXPECT_EQ(r.run.err.rfind("warning: ", 0), 0u) << r.run.err;
    EXPECT_NE(r.run.err.find("<" + remote + ">"), std::string::npos) << r.run.err;

    EXPECT_LT(::accept(server, nullptr, nullptr), 0) << "the tool connected to " << remote;
    ::close(server);
}

TEST(HostileInput, RdfXmlEntityExpansionIsRejected) {
    // Ten levels of ten references each: 10^10 copies of "lol" if expanded.
    std::string entities;
    entities += "  <!ENTITY lol0 \"lol\">\n";
    for (int level = 1; level <= 10; ++level) {
        entities += "  <!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            entities += "&lol" + std::to_string(level - 1) + ";";
        entities += "\">\n";
    }
    TempFolder folder;
    const fs::path file = folder / "laughs.owl";
    writeFile(file, "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [\n" + entities +
                        "]>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                        "xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\">\n"
                        "  <rdf:Description rdf:about=\"http://example.org/l#x\">\n"
                        "    <rdfs:label>&lol10;</rdfs:label>\n"
                        "  </rdf:Description>\n</rdf:RDF>\n");
    expectCleanError(measuredRun({"stats", file.string()}), file);
}
