/*
 * Drives a file logger against real files in a scratch folder and compares the bytes that end up
 * on disk. The fixture gives each test an empty folder and takes it away afterwards. A test points
 * the logger at a location, logs lines and reads the file back while the logger is often still
 * alive, so a line has to reach the file by the time the logging call returns.
 */
#include "model/logging/FileLogger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace dozuv;
namespace fs = std::filesystem;

namespace {

class FileLoggerTest : public testing::Test {
protected:
    // The test name and the process id keep parallel runs apart. Removing the folder first clears
    // what an aborted run with the same id left behind, since old content would show up in the
    // appended files.
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("dozuv-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const fs::path& path, const std::string& text, bool append = false) {
        std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        out << text;
    }
    // Listing the folder opens a descriptor of its own, which is counted too. It adds the same
    // amount to each call, so only differences between two counts mean anything.
    static std::size_t openDescriptors() {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }

    fs::path folder;
};

} // namespace

TEST_F(FileLoggerTest, CreatesAMissingFileAndAppends) {
    FileLogger logger;
    logger.setUrl(folder / "log.txt");
    EXPECT_FALSE(fs::exists(folder / "log.txt")); // opened on the first line
    logger.log("first");
    EXPECT_EQ(read(folder / "log.txt"), "first\n");
    logger.log("second\nthird \xE2\x88\x80");
    EXPECT_EQ(read(folder / "log.txt"), "first\nsecond\nthird \xE2\x88\x80\n");
}

TEST_F(FileLoggerTest, KeepsExistingContentAndFollowsOtherWriters) {
    write(folder / "log.txt", "old\n");
    FileLogger logger;
    logger.setUrl(folder / "log.txt");
    logger.log("a");
    // The file holds 6 bytes ("old\n" and "a\n") when the other writer appends. A logger that went
    // on at its own offset 6 would overwrite "other\n" with "b\n" instead of following it.
    write(folder / "log.txt", "other\n", true);
    logger.log("b");
    EXPECT_EQ(read(folder / "log.txt"), "old\na\nother\nb\n");
}

TEST_F(FileLoggerTest, ChangingTheUrlClosesTheFile) {
    FileLogger logger;
    logger.setUrl(folder / "one.txt");
    logger.log("1");
    logger.setUrl(folder / "two.txt");
    logger.log("2");
    EXPECT_EQ(read(folder / "one.txt"), "1\n");
    EXPECT_EQ(read(folder / "two.txt"), "2\n");

    // The same location again reopens it: a file replaced meanwhile gets the next lines.
    fs::remove(folder / "two.txt");
    logger.setUrl(folder / "two.txt");
    logger.log("3");
    EXPECT_EQ(read(folder / "two.txt"), "3\n");

    logger.setUrl(std::nullopt);
    logger.log("lost");
    EXPECT_EQ(read(folder / "two.txt"), "3\n");
    EXPECT_FALSE(logger.url().has_value());
}

TEST_F(FileLoggerTest, DiscardsLinesItCannotWrite) {
    FileLogger logger;
    logger.log("no url");
    logger.setUrl(folder / "missing" / "log.txt"); // neither opened nor created
    logger.log("lost");
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // A folder cannot be opened for writing, and that failure must not stick: the next usable
    // location has to work again.
    logger.setUrl(folder); // a folder
    logger.log("lost");
    logger.setUrl(folder / "log.txt");
    logger.log("kept");
    EXPECT_EQ(read(folder / "log.txt"), "kept\n");
}

TEST_F(FileLoggerTest, RelativeUrl) {
    fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the check,
    // which reads through the absolute folder path.
    fs::current_path(folder);
    {
        FileLogger logger;
        logger.setUrl("relative.txt");
        logger.log("here");
    }
    fs::current_path(previous);
    EXPECT_EQ(read(folder / "relative.txt"), "here\n");
}

TEST_F(FileLoggerTest, ClosesItsFileWhenDestroyed) {
    if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to count open files";
    std::size_t before = openDescriptors();
    {
        FileLogger logger;
        logger.setUrl(folder / "log.txt");
        logger.log("a");
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before);
}
