// The three generated sprite sheets: valid property lists whose frames lie inside their page, a
// page that decodes, and frames that hold what the manifest says.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/SheetReader.h"

namespace assetgen {
namespace {

TEST(GeneratedSheets, EverySheetIsValidAndItsFramesLieInsideItsPage) {
    // Counted over all sheets together, so a single sheet may lack turned or trimmed frames.
    int turned = 0, trimmed = 0;
    for (const ManifestEntry* entry : testing::realManifest().ofKind(AssetKind::Sheet)) {
        SCOPED_TRACE(entry->name);
        std::string error;
        const auto sheet = readSheet(testing::assetPath(entry->name), error);
        ASSERT_TRUE(sheet) << error;
        EXPECT_EQ(sheet->format, 2);
        EXPECT_EQ(sheet->textureFileName, pageFileName(*entry));
        const auto page = testing::decodePicture(testing::assetPath(sheet->textureFileName));
        ASSERT_TRUE(page) << sheet->textureFileName << " does not decode";
        EXPECT_EQ(page->width, sheet->width);
        EXPECT_EQ(page->height, sheet->height);
        EXPECT_LE(page->width, 2048);
        EXPECT_LE(page->height, 2048);

        std::set<std::string> names;
        for (const SheetFrameInfo& f : sheet->frames) {
            SCOPED_TRACE(f.name);
            names.insert(f.name);
            // Width and height are those of the upright frame, so they swap on the page when it is
            // turned: 60 x 40 then covers 40 x 60.
            const int pageW = f.rotated ? f.height : f.width;
            const int pageH = f.rotated ? f.width : f.height;
            EXPECT_GT(f.width, 0);
            EXPECT_GT(f.height, 0);
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + pageW, sheet->width);
            EXPECT_LE(f.y + pageH, sheet->height);
            EXPECT_GE(f.colorX, 0);
            EXPECT_GE(f.colorY, 0);
            EXPECT_LE(f.colorX + f.colorWidth, f.sourceWidth);
            EXPECT_LE(f.colorY + f.colorHeight, f.sourceHeight);
            EXPECT_EQ(f.colorWidth, f.width);
            EXPECT_EQ(f.colorHeight, f.height);
            // The offset runs from the centre of the source picture to the centre of the trimmed
            // part. Both sides are doubled to avoid halves: with source width 66, colorX 5 and
            // width 50, 10 + 50 - 66 = -6, an offset of -3.
            EXPECT_EQ(2 * f.offsetX, 2 * f.colorX + f.colorWidth - f.sourceWidth);
            // The sign is reversed because colorY counts down from the top while the offset points
            // up: with source height 66, colorY 4 and height 50, 66 - 8 - 50 = 8, an offset of 4
            // above the centre.
            EXPECT_EQ(2 * f.offsetY, f.sourceHeight - 2 * f.colorY - f.colorHeight);
            turned += f.rotated ? 1 : 0;
            trimmed += (f.width != f.sourceWidth || f.height != f.sourceHeight) ? 1 : 0;
            // Something is drawn in every frame.
            bool visible = false;
            // Both loops stop at the first pixel that is not fully transparent.
            for (int y = f.y; y < f.y + pageH && !visible; ++y) {
                for (int x = f.x; x < f.x + pageW && !visible; ++x) visible = page->at(x, y).a > 0;
            }
            EXPECT_TRUE(visible);
        }
        std::set<std::string> expected;
        for (const ManifestEntry* frame : testing::realManifest().framesOf(entry->name))
            expected.insert(frame->name);
        // Comparing sets finds frames missing from the sheet as well as frames the manifest does
        // not give it, whatever their order.
        EXPECT_EQ(names, expected);
        // A set drops repeats, so a name listed twice makes it smaller than the frame list.
        EXPECT_EQ(names.size(), sheet->frames.size()) << "a frame is listed twice";
    }
    // The engine has to handle both, so the sheets must really contain both.
    EXPECT_GT(turned, 0);
    EXPECT_GT(trimmed, 0);
}

TEST(GeneratedSheets, FramesHaveTheSizesTheGameLaysOut) {
    struct Case {
        const char* name;
        int width, height;
    };
    // Jewels fill about 66 of a 72-pixel cell; the bars span the 640 design width (the shown part of
    // the progress fill is measured on this source size, whatever the trim).
    const Case cases[] = {{"jewel_red.png", 66, 66},          {"jewel_thunder_orange.png", 66, 66},
                          {"jewel_color_1.png", 66, 66},      {"anim_jewel_thunder_1.png", 66, 66},
                          {"cell_bg1.png", 72, 72},           {"game_time_bar.png", 640, 40},
                          {"game_time_progress.png", 640, 40}};
    // Frames of all sheets are gathered by name, so the cases need not say which sheet holds them.
    std::map<std::string, SheetFrameInfo> frames;
    for (const ManifestEntry* entry : testing::realManifest().ofKind(AssetKind::Sheet)) {
        std::string error;
        const auto sheet = readSheet(testing::assetPath(entry->name), error);
        ASSERT_TRUE(sheet) << error;
        for (const SheetFrameInfo& f : sheet->frames) frames[f.name] = f;
    }
    for (const Case& c : cases) {
        // Checked before the lookups below, because operator[] would add a missing name with a
        // default entry and hide that it is absent.
        ASSERT_TRUE(frames.count(c.name)) << c.name;
        EXPECT_EQ(frames[c.name].sourceWidth, c.width) << c.name;
        EXPECT_EQ(frames[c.name].sourceHeight, c.height) << c.name;
    }
    // A bomb and its overlay share a picture size, so the overlay's spark sits on the fuse.
    EXPECT_EQ(frames["jewel_bomb_red.png"].sourceWidth, frames["anim_jewel_bomb_1.png"].sourceWidth);
    EXPECT_EQ(frames["jewel_bomb_red.png"].sourceHeight, frames["anim_jewel_bomb_1.png"].sourceHeight);
}

TEST(GeneratedPictures, EveryPictureFileDecodesAtItsSize) {
    struct Size {
        int width, height;
    };
    // These pictures must match exactly; others in the manifest need only fit within 640 x 1136.
    const std::map<std::string, Size> sizes = {
        {"splash.png", {640, 1136}},    {"game_bg_1.png", {640, 1136}},     {"game_bg_2.png", {640, 1136}},
        {"game_bg_3.png", {640, 1136}}, {"semi_trans_bg.png", {640, 1136}}, {"game_board.png", {590, 590}},
    };
    for (const ManifestEntry* entry : testing::realManifest().ofKind(AssetKind::Picture)) {
        const auto picture = testing::decodePicture(testing::assetPath(entry->name));
        ASSERT_TRUE(picture) << entry->name << " does not decode";
        EXPECT_LE(picture->width, 640) << entry->name;
        EXPECT_LE(picture->height, 1136) << entry->name;
        const auto size = sizes.find(entry->name);
        // A picture that is not in the table is no failure.
        if (size != sizes.end()) {
            EXPECT_EQ(picture->width, size->second.width) << entry->name;
            EXPECT_EQ(picture->height, size->second.height) << entry->name;
        }
    }
    // The dimming layer is half-transparent black everywhere.
    const auto dim = testing::decodePicture(testing::assetPath("semi_trans_bg.png"));
    // The picture is dereferenced next, so the test must stop here if it did not decode.
    ASSERT_TRUE(dim);
    // Assertions rather than expectations, so the first bad pixel ends the test; a 640 x 1136
    // picture could otherwise report 727,040 failures.
    for (const testing::Rgba& p : dim->pixels) {
        // The bytes are added as int and cannot wrap round, so a sum of 0 means that all three
        // channels are 0.
        ASSERT_EQ(p.r + p.g + p.b, 0);
        // Half of 255 falls between two whole values, and the tolerance accepts an alpha from 126
        // to 130.
        ASSERT_NEAR(p.a, 128, 2);
    }
    // The backgrounds cover the whole screen.
    const auto background = testing::decodePicture(testing::assetPath("game_bg_1.png"));
    ASSERT_TRUE(background);
    // One pixel that is not fully opaque would let whatever lies behind the background show
    // through.
    for (const testing::Rgba& p : background->pixels) ASSERT_EQ(p.a, 255);
}

}  // namespace
}  // namespace assetgen
