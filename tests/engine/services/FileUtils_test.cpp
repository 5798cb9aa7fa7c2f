#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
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
    EXPECT_EQ(files().getWritablePath(), directory.file("launcher/data") + "/");
    EXPECT_TRUE(fs::is_directory(directory.file("launcher/data")));
    files().setWritablePath(directory.str());
    EXPECT_EQ(files().getWritablePath(), directory.str());
}

TEST_F(FileUtilsTest, TheSearchPathIsLookedThroughFirstDirectoryFirst) {
    fs::create_directories(directory.file("first"));
    fs::create_directories(directory.file("second/sub"));
    servicestest::writeText(directory.file("first/splash.png"), "first");
    servicestest::writeText(directory.file("second/splash.png"), "second");
    servicestest::writeText(directory.file("second/sub/only.plist"), "only");
    files().addSearchPath(directory.file("first"));
    files().addSearchPath(directory.file("second") + "/");

    EXPECT_EQ(files().fullPathForFilename("splash.png"), directory.file("first") + "/splash.png");
    EXPECT_EQ(files().fullPathForFilename("sub/only.plist"), directory.file("second") + "/sub/only.plist");
    EXPECT_EQ(files().fullPathForFilename("absent.png"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().fullPathForFilename("sub"), "") << "a directory is not a resource";
    EXPECT_EQ(files().fullPathForFilename("/any/absolute/path.png"), "/any/absolute/path.png");
    EXPECT_TRUE(files().isFileExist("splash.png"));
    EXPECT_TRUE(files().isFileExist(directory.file("second/splash.png")));
    EXPECT_FALSE(files().isFileExist(directory.file("second/absent.png")));
    EXPECT_FALSE(files().isFileExist(directory.file("second")));

    const auto bytes = files().readFile("splash.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "first");
}

TEST_F(FileUtilsTest, ReadingAMissingFileGivesNothingAndOneLogLine) {
    EXPECT_FALSE(files().readFile(directory.file("absent.bin")));
    EXPECT_FALSE(files().readFile(directory.path().string()));
    EXPECT_EQ(servicestest::logLinesContaining("absent.bin").size(), 1u);
}

TEST_F(FileUtilsTest, AnAtomicWriteReplacesTheFileWholeAndLeavesNothingElse) {
    const std::string path = directory.file("promotion.plist");
    servicestest::writeText(path, "old catalogue");
    const std::string body(100000, 'n');
    ASSERT_TRUE(files().writeFileAtomically(path, body.data(), body.size()));
    EXPECT_EQ(servicestest::readText(path), body);
    ASSERT_TRUE(files().writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(servicestest::readText(path), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, AFailedAtomicWriteKeepsTheOldContentAndNoTemporaryFile) {
    fs::create_directories(directory.file("taken/inner"));
    EXPECT_FALSE(files().writeFileAtomically(directory.file("taken"), "x", 1)) << "a directory stands there";
    EXPECT_TRUE(fs::is_directory(directory.file("taken/inner")));
    EXPECT_FALSE(files().writeFileAtomically(directory.file("missing/file.bin"), "x", 1));
    EXPECT_FALSE(files().writeFileAtomically("", "x", 1));
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(servicestest::logLinesContaining("FILES").size(), 3u);
}

}  // namespace
