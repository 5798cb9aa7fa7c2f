// The generated asset folder against the manifest, the coverage check between manifest and
// recipes, and byte-identical output from two runs.

#include "tools/assetgen/Generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/tools/assetgen/AssetTestSupport.h"

namespace assetgen {
namespace {

// Gives bare names, sorted by the set, so the contents of two folders can be compared with ==. It
// does not go into subfolders, though a subfolder's own name would be listed, and a folder that
// does not exist throws.
std::set<std::string> filesIn(const std::string& directory) {
    std::set<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(directory))
        files.insert(item.path().filename().string());
    return files;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string rather
// than an error, so two missing files would compare equal; the caller checks for empty content
// first.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string manifestPath() { return std::string(GLINTMERE_SOURCE_DIR) + "/tools/assetgen/manifest.txt"; }

// Runs the built program through the shell instead of calling generateAssets, so its command line
// is tested too. The paths are quoted because they may hold spaces. The result is the raw status
// of std::system, whose form depends on the platform, so compare it with 0 and nothing else.
int runGenerator(const std::string& out) {
    const std::string command = std::string("\"") + GLINTMERE_BUILD_DIR +
                                "/tools/assetgen/assetgen\" generate --manifest \"" + manifestPath() +
                                "\" --out \"" + out + "\" --threads 2";
    return std::system(command.c_str());
}

TEST(GeneratedAssets, FolderHoldsExactlyTheManifestsFiles) {
    const std::vector<std::string> expected = testing::realManifest().outputFiles();
    const std::set<std::string> found = filesIn(GLINTMERE_ASSET_DIR);
    for (const std::string& name : expected) EXPECT_TRUE(found.count(name)) << "missing " << name;
    for (const std::string& name : found) {
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), name) != expected.end())
            << "not in the manifest: " << name;
    }
}

TEST(GeneratedAssets, RecipesCoverTheManifestExactly) {
    EXPECT_EQ(coverageProblems(testing::realManifest()), "");

    // A name nobody draws, and a drawn picture the manifest leaves out, are both reported.
    const ManifestParse parsed =
        parseManifest("picture splash.png\npicture unheard_of.png\nsound unheard_of.ogg\n");
    ASSERT_TRUE(parsed.manifest) << parsed.error;
    const std::string problems = coverageProblems(*parsed.manifest);
    EXPECT_NE(problems.find("manifest line 2: nothing makes unheard_of.png"), std::string::npos) << problems;
    EXPECT_NE(problems.find("manifest line 3: nothing makes unheard_of.ogg"), std::string::npos) << problems;
    EXPECT_NE(problems.find("game_bg_1.png is made but not in the manifest"), std::string::npos) << problems;
    EXPECT_NE(problems.find("game_level.fnt is made but not in the manifest"), std::string::npos) << problems;
    // splash.png is both listed and drawn, so its name may not turn up in either kind of report.
    EXPECT_EQ(problems.find("splash.png"), std::string::npos) << problems;
}

TEST(GeneratedAssets, GeneratorRefusesAManifestItCannotCover) {
    const testing::TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const ManifestParse parsed = parseManifest("picture unheard_of.png\n");
    ASSERT_TRUE(parsed.manifest);
    GeneratorOptions options;
    options.outputDirectory = folder.path() + "/out";
    // The real fonts are given, so the refusal must come from the unknown picture and not from a
    // missing font folder.
    options.fontDirectory = GLINTMERE_FONT_DIR;
    EXPECT_FALSE(generateAssets(*parsed.manifest, options));
    EXPECT_FALSE(std::filesystem::exists(options.outputDirectory + "/unheard_of.png"));
}

TEST(GeneratedAssets, MissingFontsFailWithoutWritingPictures) {
    const testing::TemporaryFolder folder;
    GeneratorOptions options;
    options.outputDirectory = folder.path() + "/out";
    // This folder is never created. The manifest is the real one, which the coverage test above
    // accepts, so the fonts are what is left to fail.
    options.fontDirectory = folder.path() + "/no-fonts-here";
    EXPECT_FALSE(generateAssets(testing::realManifest(), options));
    EXPECT_FALSE(std::filesystem::exists(options.outputDirectory + "/splash.png"));
}

TEST(GeneratedAssets, TwoRunsGiveIdenticalBytes) {
    const testing::TemporaryFolder first, second;
    ASSERT_EQ(runGenerator(first.path()), 0);
    ASSERT_EQ(runGenerator(second.path()), 0);
    const std::set<std::string> files = filesIn(first.path());
    ASSERT_EQ(files, filesIn(second.path()));
    // Two equally incomplete folders would pass the comparison above, so the count is also held to
    // the manifest.
    ASSERT_EQ(files.size(), testing::realManifest().outputFiles().size());
    for (const std::string& name : files) {
        const std::string a = readAll(first.path() + "/" + name);
        EXPECT_FALSE(a.empty()) << name;
        // A plain == inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
        EXPECT_TRUE(a == readAll(second.path() + "/" + name)) << name << " differs between two runs";
        // The build's own folder came from the same generator.
        EXPECT_TRUE(a == readAll(testing::assetPath(name))) << name << " differs from the build's assets";
    }
}

TEST(GeneratedAssets, StaleFilesAreRemovedAndOthersKept) {
    const testing::TemporaryFolder folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder.path() + "/out"));
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before the generator starts. Neither name is in the manifest: the .png has to go
    // and the .txt has to stay.
    std::ofstream(folder.path() + "/out/old_frame.png") << "stale";
    std::ofstream(folder.path() + "/out/notes.txt") << "not ours";
    ASSERT_EQ(runGenerator(folder.path() + "/out"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/out/old_frame.png"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/out/notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/out/splash.png"));
}

}  // namespace
}  // namespace assetgen
