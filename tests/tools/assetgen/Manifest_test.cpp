/*
 * Feeds manifest text to the parser and checks both outcomes: a manifest that can be searched by
 * name, kind or sheet, or an error that says what is wrong. Short texts written in place fix the
 * grammar, the rules for names and the refusal of entries that would write the same file. The last
 * test turns to the project's real manifest, supplied by the test support code, and holds it to
 * fixed counts, names and numbered runs.
 */
#include "tools/assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/tools/assetgen/AssetTestSupport.h"

namespace assetgen {
namespace {

TEST(Manifest, ReadsKindsSheetsAndComments) {
    const ManifestParse parsed = parseManifest(
        "# comment\n"
        "\n"
        "picture splash.png   # trailing comment\n"
        "sheet   objects.plist\n"
        "frame   jewel_red.png objects.plist\n"
        "font    game_level.fnt\n"
        "sound   click.ogg\n"
        "music   menu_bg.ogg\n");
    ASSERT_TRUE(parsed.manifest) << parsed.error;
    const Manifest& manifest = *parsed.manifest;
    ASSERT_EQ(manifest.entries.size(), 6u);
    EXPECT_EQ(manifest.entries[0].kind, AssetKind::Picture);
    EXPECT_EQ(manifest.entries[0].line, 3);
    const ManifestEntry* frame = manifest.find("jewel_red.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->kind, AssetKind::Frame);
    EXPECT_EQ(frame->sheet, "objects.plist");
    EXPECT_EQ(manifest.framesOf("objects.plist").size(), 1u);
    EXPECT_EQ(manifest.find("music.ogg"), nullptr);
    // Pages come with sheets and fonts; frames are not files of their own.
    const std::vector<std::string> expected = {"click.ogg",   "game_level.fnt", "game_level_0.png",
                                               "menu_bg.ogg", "objects.plist",  "objects.png",
                                               "splash.png"};
    // Six entries become seven files: the frame drops out, the sheet adds objects.png and the font
    // adds game_level_0.png. The names come back sorted, not in manifest order.
    EXPECT_EQ(manifest.outputFiles(), expected);
}

TEST(Manifest, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        // Looked for as a part of the message, so a row may leave out the line number.
        const char* error;
    };
    const Case cases[] = {
        {"pictur splash.png\n", "manifest line 1: unknown kind"},
        {"picture\n", "manifest line 1: expected a kind and a name"},
        {"picture a.png b.png\n", "manifest line 1: expected a kind and a name"},
        {"sheet s.plist\nframe a.png\n", "manifest line 2: a frame needs a name and a sheet"},
        {"frame a.png s.plist\nsheet s.plist\n",
         "manifest line 1: frame \"a.png\" names \"s.plist\", which is not a sheet"},
        {"font s.fnt\nframe a.png s.fnt\n",
         "manifest line 2: frame \"a.png\" names \"s.fnt\", which is not a sheet"},
        {"picture splash.jpg\n", "manifest line 1: \"splash.jpg\" should end in .png"},
        {"sound click.wav\n", "should end in .ogg"},
        {"font level.png\n", "should end in .fnt"},
        {"picture ../escape.png\n", "is not a plain file name"},
        {"picture sub/dir.png\n", "is not a plain file name"},
        {"picture .png\n", "is not a plain file name"},
        {"picture a.png\n\npicture a.png\n", "manifest line 3: \"a.png\" is listed twice"},
        // A font's page may not overwrite a picture, nor a sheet's page a picture.
        {"picture level_0.png\nfont level.fnt\n", "manifest line 2: \"level_0.png\" would be written twice"},
        {"picture objects.png\nsheet objects.plist\n", "\"objects.png\" would be written twice"},
    };
    for (const Case& c : cases) {
        const ManifestParse parsed = parseManifest(c.text);
        EXPECT_FALSE(parsed.manifest) << c.text;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << " gave: " << parsed.error;
    }
}

TEST(Manifest, MissingFileIsAnErrorNotACrash) {
    const ManifestParse parsed = loadManifest("/nonexistent/manifest.txt");
    EXPECT_FALSE(parsed.manifest);
    EXPECT_NE(parsed.error.find("/nonexistent/manifest.txt"), std::string::npos);
}

TEST(Manifest, RealManifestHoldsTheGamesNamedAssets) {
    const Manifest& manifest = testing::realManifest();
    // The splash scene's tables: 19 picture files, three sheets, 16 effects and two pieces of music.
    EXPECT_EQ(manifest.ofKind(AssetKind::Picture).size(), 19u);
    std::vector<std::string> sheets;
    for (const ManifestEntry* sheet : manifest.ofKind(AssetKind::Sheet)) sheets.push_back(sheet->name);
    // Compared as a vector, so the order of the sheets is fixed as well as their names.
    EXPECT_EQ(sheets, (std::vector<std::string>{"glintmere_objects.plist", "glintmere_animations.plist",
                                                "promotion.plist"}));
    EXPECT_EQ(manifest.ofKind(AssetKind::Sound).size(), 16u);
    EXPECT_EQ(manifest.ofKind(AssetKind::Music).size(), 2u);
    for (const char* word : {"red", "green", "aqua", "yellow", "violet", "white", "blue", "dark_yellow"}) {
        EXPECT_TRUE(manifest.contains(std::string("score_") + word + ".fnt")) << word;
    }
    // Numbered runs are complete.
    struct Run {
        const char* prefix;
        // The highest number in the run, counted from 1 without leading zeros.
        int last;
    };
    for (const Run& run :
         {Run{"anim_super_thunder1_", 11}, Run{"anim_super_thunder2_", 11}, Run{"item_active", 13},
          Run{"jewel_color_", 10}, Run{"jewel_remove_", 7}, Run{"anim_thunder_", 7},
          Run{"anim_thunder_point_", 7}, Run{"anim_bomb_", 8}, Run{"anim_jewel_thunder_", 7},
          Run{"anim_jewel_bomb_", 7}, Run{"anim_time_progress_", 2}, Run{"help_page_", 6}, Run{"game_bg_", 3},
          Run{"cell_bg", 3}}) {
        for (int i = 1; i <= run.last; ++i) {
            EXPECT_TRUE(manifest.contains(run.prefix + std::to_string(i) + ".png")) << run.prefix << i;
        }
        // One past the end must be missing, so a run that grows has to be changed in the table
        // too: item_active13.png is required and item_active14.png may not exist.
        EXPECT_FALSE(manifest.contains(run.prefix + std::to_string(run.last + 1) + ".png")) << run.prefix;
    }
    // The promotion popups' frames come from the promotion sheet.
    EXPECT_EQ(manifest.framesOf("promotion.plist").size(), 10u);
    for (const ManifestEntry* frame : manifest.framesOf("promotion.plist")) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(frame->name.rfind("promotion_", 0), 0u) << frame->name;
    }
}

}  // namespace
}  // namespace assetgen
