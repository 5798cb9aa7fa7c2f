/*
 * Runs the engine's file service against real directories and device files: where its writable
 * directory lies, how names resolve over the search path, and what reads and atomic writes do on
 * success and failure. The service is one shared object that outlives a test, so the fixture
 * clears its search path beforehand and afterwards puts back the environment and the service's
 * paths. Failures are checked by the result, by what is left on disk and often by the number of
 * log lines. Bounded reads run over file sizes placed around one ceiling.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/services/ServicesTestSupport.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Both variables steer the default writable directory. An unset one is kept as nullopt, so
        // that TearDown can unset it again instead of leaving it set but empty.
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        files().clearSearchPaths();
    }
    void TearDown() override {
        for (const auto& [name, value] : savedEnvironment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // Done after the variables are back, so that a default worked out from here on uses the
        // real environment.
        files().setWritablePath("");
        files().clearSearchPaths();
        ServicesTest::TearDown();
    }
    static engine::FileUtils& files() { return engine::FileUtils::shared(); }

    servicestest::TemporaryDirectory directory;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};

TEST_F(FileUtilsTest, TheDefaultWritableDirectoryFollowsXdgDataHomeAndIsMadeOnFirstUse) {
    const std::string dataHome = directory.file("data-home");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // An empty path makes the shared service forget the directory it had and work out the default
    // again. The same call is needed below after the variables change.
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), dataHome + "/glintmere/");
    EXPECT_TRUE(fs::is_directory(dataHome + "/glintmere"));

    // A relative XDG_DATA_HOME is not valid; the home directory's default is used.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    setenv("HOME", directory.file("home").c_str(), 1);
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), directory.file("home") + "/.local/share/glintmere/");
    EXPECT_TRUE(fs::is_directory(directory.file("home") + "/.local/share/glintmere"));
}

TEST_F(FileUtilsTest, ASetWritableDirectoryEndsWithASeparatorAndIsMade) {
    files().setWritablePath(directory.file("launcher/data"));
    // Neither "launcher" nor "launcher/data" exists beforehand, so missing parents have to be made
    // too.
    EXPECT_EQ(files().getWritablePath(), directory.file("launcher/data") + "/");
    EXPECT_TRUE(fs::is_directory(directory.file("launcher/data")));
    files().setWritablePath(directory.str());
    // A path that already ends with a separator comes back unchanged, without a second one.
    EXPECT_EQ(files().getWritablePath(), directory.str());
}

TEST_F(FileUtilsTest, TheSearchPathIsLookedThroughFirstDirectoryFirst) {
    fs::create_directories(directory.file("first"));
    fs::create_directories(directory.file("second/sub"));
    servicestest::writeText(directory.file("first/splash.png"), "first");
    servicestest::writeText(directory.file("second/splash.png"), "second");
    servicestest::writeText(directory.file("second/sub/only.plist"), "only");
    files().addSearchPath(directory.file("first"));
    // One directory is added without a trailing separator and one with it; both must join to a
    // name with exactly one.
    files().addSearchPath(directory.file("second") + "/");

    EXPECT_EQ(files().fullPathForFilename("splash.png"), directory.file("first") + "/splash.png");
    EXPECT_EQ(files().fullPathForFilename("sub/only.plist"), directory.file("second") + "/sub/only.plist");
    EXPECT_EQ(files().fullPathForFilename("absent.png"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().fullPathForFilename("sub"), "") << "a directory is not a resource";
    // An absolute path comes back as given, with no look at the disk. Whether something stands
    // there is for isFileExist to say.
    EXPECT_EQ(files().fullPathForFilename("/any/absolute/path.png"), "/any/absolute/path.png");
    EXPECT_TRUE(files().isFileExist("splash.png"));
    EXPECT_TRUE(files().isFileExist(directory.file("second/splash.png")));
    EXPECT_FALSE(files().isFileExist(directory.file("second/absent.png")));
    EXPECT_FALSE(files().isFileExist(directory.file("second")));

    // Each copy holds the name of its directory, so the content shows that reading resolves names
    // in the same order as fullPathForFilename.
    const auto bytes = files().readFile("splash.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "first");
}

TEST_F(FileUtilsTest, ReadingAMissingFileGivesNothingAndOneLogLine) {
    EXPECT_FALSE(files().readFile(directory.file("absent.bin")));
    // A directory is no more readable than a missing file. Its own log line, if any, does not name
    // absent.bin and so stays out of the count below.
    EXPECT_FALSE(files().readFile(directory.path().string()));
    EXPECT_EQ(servicestest::logLinesContaining("absent.bin").size(), 1u);
}

TEST_F(FileUtilsTest, AnAtomicWriteReplacesTheFileWholeAndLeavesNothingElse) {
    const std::string path = directory.file("promotion.plist");
    servicestest::writeText(path, "old catalogue");
    const std::string body(100000, 'n');
    ASSERT_TRUE(files().writeFileAtomically(path, body.data(), body.size()));
    EXPECT_EQ(servicestest::readText(path), body);
    // A null pointer is allowed with size 0: the file is replaced by an empty one, not left as it
    // was.
    ASSERT_TRUE(files().writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(servicestest::readText(path), "");
    // The target is the one entry; a temporary file left behind would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, AFailedAtomicWriteKeepsTheOldContentAndNoTemporaryFile) {
    fs::create_directories(directory.file("taken/inner"));
    EXPECT_FALSE(files().writeFileAtomically(directory.file("taken"), "x", 1)) << "a directory stands there";
    EXPECT_TRUE(fs::is_directory(directory.file("taken/inner")));
    // The missing parent directory is not created for the caller; the write fails.
    EXPECT_FALSE(files().writeFileAtomically(directory.file("missing/file.bin"), "x", 1));
    EXPECT_FALSE(files().writeFileAtomically("", "x", 1));
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 1);
    // One line for each of the three failed writes: onto a directory, into a missing directory and
    // to an empty path.
    EXPECT_EQ(servicestest::logLinesContaining("FILES").size(), 3u);
}

// /dev/full refuses every write with "No space left on device", as a full disk does.
TEST_F(FileUtilsTest, ADeviceIsWrittenInPlaceAndAFullOneIsAFailure) {
    const std::string body(70000, 'p');
    EXPECT_FALSE(files().writeFileAtomically("/dev/full", body.data(), body.size()));
    EXPECT_EQ(servicestest::logLinesContaining("/dev/full").size(), 1u);
    EXPECT_TRUE(files().writeFileAtomically("/dev/null", body.data(), body.size()));
    // Renaming a temporary file over the path would leave a regular file here, which is why
    // devices are written directly.
    EXPECT_TRUE(fs::is_character_file("/dev/null")) << "a device is never replaced by a file";
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

struct BoundedCase {
    const char* name;
    std::size_t fileBytes;
    engine::BoundedRead::Status status;
};

// Parameters print as their case name in test listings.
void PrintTo(const BoundedCase& c, std::ostream* os) { *os << c.name; }

// The sizes bracket the ceiling of 200000 bytes: 200000 is still Ok, 200001 is already TooLarge.
const BoundedCase kBounded[] = {
    {"Empty", 0, engine::BoundedRead::Status::Ok},
    {"ExactlyTheCeiling", 200000, engine::BoundedRead::Status::Ok},
    {"OneByteOver", 200001, engine::BoundedRead::Status::TooLarge},
    {"FarOver", 1000000, engine::BoundedRead::Status::TooLarge},
};

class FileUtilsBounded : public FileUtilsTest, public ::testing::WithParamInterface<BoundedCase> {};

TEST_P(FileUtilsBounded, ABoundedReadKeepsAWholeFileUpToTheCeilingAndNothingPastIt) {
    const std::string path = directory.file("file.bin");
    servicestest::writeText(path, std::string(GetParam().fileBytes, 'b'));
    const engine::BoundedRead read = engine::readAtMost(path, 200000);
    EXPECT_EQ(read.status, GetParam().status);
    // A file that is too large still gives its first 200000 bytes, so both 200001 and 1000000 end
    // up as 200000 here. Callers must look at the status, not at the size.
    EXPECT_EQ(read.bytes.size(), std::min<std::size_t>(GetParam().fileBytes, 200000));

    // Under the same ceiling readFile is all or nothing: it drops the partial bytes that
    // readAtMost keeps.
    const auto whole = files().readFile(path, 200000);
    EXPECT_EQ(whole.has_value(), read.ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileUtilsBounded, ::testing::ValuesIn(kBounded),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FileUtilsTest, AnEndlessDeviceOrADirectoryIsNotReadWhole) {
    // This device never reaches an end, so the ceiling has to be applied while reading; waiting
    // for the end of the file would hang.
    EXPECT_EQ(engine::readAtMost("/dev/zero", 100000).status, engine::BoundedRead::Status::TooLarge);
    // Linux lets a directory be opened for reading and fails only at the read itself. That must
    // show as CannotRead, not as an empty file that is Ok.
    const engine::BoundedRead folder = engine::readAtMost(directory.path().string(), 100000);
    EXPECT_EQ(folder.status, engine::BoundedRead::Status::CannotRead);
    EXPECT_NE(folder.error, "");
    EXPECT_EQ(engine::readAtMost(directory.file("absent"), 10).status,
              engine::BoundedRead::Status::CannotRead);
}

}  // namespace
