/*
 * Checks jewels one at a time: the picture and overlay each kind shows, the screen point of its
 * cell, the timing of its animations and the area that takes touches. Tests of fixed properties
 * call the factory directly and inspect a jewel that has no parent. Tests that need time to pass,
 * and the main touch test, go through a helper that puts the jewel in a running scene, then
 * advance the clock in steps of one animation frame. The factory can return null, so tests check
 * its result before using the jewel.
 */
#include "board/Jewel.h"

#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

class JewelTest : public BoardFixture {
protected:
    // A jewel in a running scene, so that its animations advance.
    Jewel* placed(JEWEL_TYPE type, JEWEL_SPECIAL_TYPE special, int row, int col) {
        // The scene is made on first use and shared by the later jewels of the same test.
        // GoogleTest builds a new fixture object for each test, so the pointer is null again at
        // the start of the next one.
        if (scene_ == nullptr) scene_ = runNewScene();
        Jewel* jewel = Jewel::initJewel(type, special, row, col);
        // A null from the factory is passed on to the caller instead of being added, so the
        // caller's own assertion reports it.
        if (jewel != nullptr) scene_->addChild(jewel);
        return jewel;
    }

    // The expected frame is looked up by name in the shared cache, so a test names a picture and
    // needs no texture coordinates.
    static bool shows(const engine::Sprite& sprite, const std::string& frame) {
        return sprite.isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    }

    // Null unless the jewel has exactly one child and that child is a sprite. A second child
    // therefore fails the callers' null checks instead of being overlooked.
    static engine::Sprite* overlayOf(const Jewel& jewel) {
        if (jewel.getChildren().size() != 1) return nullptr;
        return dynamic_cast<engine::Sprite*>(jewel.getChildren().front());
    }

    // Only the location is filled in, in the same coordinates as the position of a jewel placed
    // directly in the scene.
    static engine::Touch touchAt(engine::Vec2 point) {
        engine::Touch touch;
        touch.location = point;
        return touch;
    }

    // Null until a test needs a running scene; tests that only inspect a fresh jewel leave it so.
    engine::Scene* scene_ = nullptr;
};

TEST_F(JewelTest, EachKindShowsItsColoursPicture) {
    struct Case {
        JEWEL_TYPE type;
        JEWEL_SPECIAL_TYPE special;
        const char* picture;
    };
    // Dark yellow changes its name with the kind: the plain jewel uses a dark_yellow picture, its
    // thunder and bomb an orange one. A file name built from the colour alone would miss those
    // two.
    const std::vector<Case> cases = {
        {JEWEL_RED, SPECIAL_NONE, "jewel_red.png"},
        {JEWEL_GREEN, SPECIAL_NONE, "jewel_green.png"},
        {JEWEL_AQUA, SPECIAL_NONE, "jewel_aqua.png"},
        {JEWEL_YELLOW, SPECIAL_NONE, "jewel_yellow.png"},
        {JEWEL_VIOLET, SPECIAL_NONE, "jewel_violet.png"},
        {JEWEL_WHITE, SPECIAL_NONE, "jewel_white.png"},
        {JEWEL_BLUE, SPECIAL_NONE, "jewel_blue.png"},
        {JEWEL_DARK_YELLOW, SPECIAL_NONE, "jewel_dark_yellow.png"},
        {JEWEL_RED, SPECIAL_THUNDER_ROW, "jewel_thunder_red.png"},
        {JEWEL_WHITE, SPECIAL_THUNDER_COLUMN, "jewel_thunder_white.png"},
        {JEWEL_DARK_YELLOW, SPECIAL_THUNDER_ROW, "jewel_thunder_orange.png"},
        {JEWEL_BLUE, SPECIAL_BOMB, "jewel_bomb_blue.png"},
        {JEWEL_DARK_YELLOW, SPECIAL_BOMB, "jewel_bomb_orange.png"},
        {JEWEL_MULTICOLOR, SPECIAL_COLOR, "jewel_color_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Jewel* jewel = Jewel::initJewel(c.type, c.special, 2, 3);
        ASSERT_NE(jewel, nullptr);
        EXPECT_TRUE(shows(*jewel, c.picture));
        EXPECT_EQ(jewel->type, c.type);
        EXPECT_EQ(jewel->special, c.special);
        // The factory attaches the jewel to nothing; adding it to a layer or scene is the caller's
        // job.
        EXPECT_EQ(jewel->getParent(), nullptr);
        // Thunders and bombs carry one animated overlay; plain and multicolour jewels none.
        const bool overlaid = c.special == SPECIAL_THUNDER_ROW || c.special == SPECIAL_THUNDER_COLUMN ||
                              c.special == SPECIAL_BOMB;
        EXPECT_EQ(jewel->getChildren().size(), overlaid ? 1u : 0u);
    }
}

// Cells are 72 apart, with the centre of cell (0, 0) at (68, 186). Row 3, column 5 gives x = 68 +
// 5 * 72 = 428 and y = 186 + 3 * 72 = 402. Rows drive y and columns drive x, and the uneven pair
// (3, 5) would expose a swap of the two.
TEST_F(JewelTest, CellGeometryPutsRowZeroAtTheBottomAndColumnZeroAtTheLeft) {
    struct Case {
        int row, col;
        float x, y;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, 68, 186}, {7, 7, 572, 690}, {0, 7, 572, 186}, {7, 0, 68, 690}, {3, 5, 428, 402}}) {
        Jewel* jewel = Jewel::initJewel(JEWEL_GREEN, SPECIAL_NONE, c.row, c.col);
        ASSERT_NE(jewel, nullptr);
        EXPECT_EQ(jewel->row, c.row);
        EXPECT_EQ(jewel->col, c.col);
        EXPECT_EQ(jewel->x, c.x);
        EXPECT_EQ(jewel->y, c.y);
        EXPECT_EQ(jewel->getPosition(), engine::Vec2(c.x, c.y));
        EXPECT_EQ(jewel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
}

TEST_F(JewelTest, ADarkYellowRowThunderAtTheCornerShowsTheOrangePictureWithItsOverlay) {
    Jewel* jewel = placed(JEWEL_DARK_YELLOW, SPECIAL_THUNDER_ROW, 0, 0);
    ASSERT_NE(jewel, nullptr);
    EXPECT_TRUE(shows(*jewel, "jewel_thunder_orange.png"));
    EXPECT_EQ(jewel->getPosition(), engine::Vec2(68, 186));
    EXPECT_EQ(jewel->getRotation(), 0);
    engine::Sprite* overlay = overlayOf(*jewel);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(shows(*overlay, "anim_jewel_thunder_1.png"));
    const engine::Size size = jewel->getContentSize();
    // A child's position is measured from its parent's lower left corner, so the middle of the
    // picture is half the content size, not the cell's screen point.
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
}

// Both thunders share one picture per colour, so the rotation is what tells them apart on screen.
TEST_F(JewelTest, AColumnThunderDiffersFromARowThunderOnlyByItsTurn) {
    Jewel* row = Jewel::initJewel(JEWEL_AQUA, SPECIAL_THUNDER_ROW, 4, 2);
    Jewel* column = Jewel::initJewel(JEWEL_AQUA, SPECIAL_THUNDER_COLUMN, 4, 2);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->row, row->row);
    EXPECT_EQ(column->col, row->col);
    EXPECT_EQ(column->x, row->x);
    EXPECT_EQ(column->y, row->y);
    EXPECT_EQ(column->getPosition(), row->getPosition());
    EXPECT_EQ(column->getSpriteFrame(), row->getSpriteFrame());
    EXPECT_EQ(row->getRotation(), 0);
    EXPECT_EQ(column->getRotation(), 90);
    // The overlay is the jewel's child, so it turns with it.
    ASSERT_NE(overlayOf(*column), nullptr);
    EXPECT_EQ(overlayOf(*column)->getRotation(), 0);
}

// The position is still the cell's centre; only the anchor differs. With (0.4, 0.42) the picture
// is drawn a tenth of its width to the right of that point and 0.08 of its height above it.
TEST_F(JewelTest, ABombSitsOffCentreOnItsCell) {
    Jewel* bomb = Jewel::initJewel(JEWEL_RED, SPECIAL_BOMB, 7, 7);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->getPosition(), engine::Vec2(572, 690));
    EXPECT_EQ(bomb->getAnchorPoint(), engine::Vec2(0.4f, 0.42f));
    ASSERT_NE(overlayOf(*bomb), nullptr);
    EXPECT_TRUE(shows(*overlayOf(*bomb), "anim_jewel_bomb_1.png"));
}

// The overlay flashes through frames 2 to 6, rests on frame 7 for 21 frames, shows frame 1, and starts
// again: 27 frames of 0.05 s. Frame i of the cycle shows during [i * 0.05, (i + 1) * 0.05).
TEST_F(JewelTest, OverlaysLoopTheirFlashEvery1_35Seconds) {
    for (const auto& [special, base] : std::vector<std::pair<JEWEL_SPECIAL_TYPE, std::string>>{
             {SPECIAL_THUNDER_ROW, "anim_jewel_thunder_"}, {SPECIAL_BOMB, "anim_jewel_bomb_"}}) {
        SCOPED_TRACE(base);
        Jewel* jewel = placed(JEWEL_VIOLET, special, 3, 3);
        ASSERT_NE(jewel, nullptr);
        engine::Sprite* overlay = overlayOf(*jewel);
        ASSERT_NE(overlay, nullptr);
        std::vector<std::string> cycle;
        for (int i = 2; i <= 6; ++i) cycle.push_back(base + std::to_string(i) + ".png");
        for (int i = 0; i < 21; ++i) cycle.push_back(base + "7.png");
        cycle.push_back(base + "1.png");
        ASSERT_EQ(cycle.size(), 27u);

        // Steps of 0.05 s: after step k the action has run k * 0.05 s and shows frame k of the cycle.
        // The action starts in the frame after it was run.
        step(1);
        // Two full cycles, so the wrap is covered too: k = 26 shows frame 1 and k = 27 must show
        // frame 2 again.
        for (int k = 0; k < 2 * 27; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(shows(*overlay, cycle[static_cast<std::size_t>(k) % cycle.size()]));
            // The clock moves after the check, so k = 0 looks at the cycle's first frame with no
            // time elapsed.
            director().step(0.05);
        }
        // Keeps this round's jewel out of the scene while the next kind is tested.
        jewel->removeFromParent();
    }
}

// Here the jewel's own picture is animated, with no overlay: ten frames of 0.15 s, followed for
// two cycles.
TEST_F(JewelTest, TheMulticolourJewelCyclesTenFramesEvery1_5Seconds) {
    Jewel* jewel = placed(JEWEL_MULTICOLOR, SPECIAL_COLOR, 5, 1);
    ASSERT_NE(jewel, nullptr);
    step(1);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        // The cycle starts at frame 2 and ends on frame 1, the picture the jewel is created with:
        // k = 0 gives 2, k = 8 gives 10, k = 9 gives 1 and k = 10 gives 2 again.
        const int frame = k % 10 == 9 ? 1 : k % 10 + 2;
        EXPECT_TRUE(shows(*jewel, "jewel_color_" + std::to_string(frame) + ".png"));
        director().step(0.15);
    }
}

// The hit area is centred on the position even for the bomb, whose drawn picture is shifted by its
// anchor. The touch area and the anchor therefore have to be considered together when either
// changes.
TEST_F(JewelTest, TouchesHitThePictureCentredOnThePositionEdgesIncluded) {
    for (JEWEL_SPECIAL_TYPE special : {SPECIAL_NONE, SPECIAL_THUNDER_COLUMN, SPECIAL_BOMB, SPECIAL_COLOR}) {
        SCOPED_TRACE(static_cast<int>(special));
        // Multicolour gives no jewel with SPECIAL_NONE or SPECIAL_BOMB, so it is used for
        // SPECIAL_COLOR alone.
        const JEWEL_TYPE type = special == SPECIAL_COLOR ? JEWEL_MULTICOLOR : JEWEL_BLUE;
        Jewel* jewel = placed(type, special, 2, 6);
        ASSERT_NE(jewel, nullptr);
        const engine::Vec2 at = jewel->getPosition();
        const engine::Size size = jewel->getContentSize();
        // With an empty picture the edges would fall on the centre and the checks below would
        // prove nothing.
        ASSERT_GT(size.width, 0);
        // A column thunder is turned: its picture's width runs up the screen.
        const bool turned = special == SPECIAL_THUNDER_COLUMN;
        const float halfAcross = (turned ? size.height : size.width) / 2;
        const float halfUp = (turned ? size.width : size.height) / 2;

        // The bomb's anchor is off centre, so the conversion into its space rounds: its edges are
        // tested a hundredth of a pixel inside.
        const float inside = special == SPECIAL_BOMB ? 0.01f : 0;
        EXPECT_TRUE(jewel->containsTouch(touchAt(at)));
        EXPECT_TRUE(jewel->containsTouch(touchAt({at.x + halfAcross - inside, at.y})));
        EXPECT_TRUE(jewel->containsTouch(touchAt({at.x - halfAcross + inside, at.y - halfUp + inside})));
        EXPECT_TRUE(jewel->containsTouch(touchAt({at.x + halfAcross - inside, at.y + halfUp - inside})));
        EXPECT_FALSE(jewel->containsTouch(touchAt({at.x + halfAcross + 0.5f, at.y})));
        EXPECT_FALSE(jewel->containsTouch(touchAt({at.x, at.y - halfUp - 0.5f})));
        // Level with the top edge, which counts as inside, so the half pixel too far left alone
        // must reject it.
        EXPECT_FALSE(jewel->containsTouch(touchAt({at.x - halfAcross - 0.5f, at.y + halfUp})));
        jewel->removeFromParent();
    }
}

TEST_F(JewelTest, TheHitAreaFollowsTheJewelsScaleAndItsParents) {
    if (scene_ == nullptr) scene_ = runNewScene();
    engine::Node* layer = engine::Node::create();
    // The offset moves the jewel on screen to y = 186 + 60 = 246 while its own position stays (68,
    // 186).
    layer->setPosition(0, 60);
    scene_->addChild(layer);
    Jewel* jewel = Jewel::initJewel(JEWEL_RED, SPECIAL_NONE, 0, 0);
    ASSERT_NE(jewel, nullptr);
    layer->addChild(jewel);
    jewel->setScale(2);
    const float half = jewel->getContentSize().width / 2;
    EXPECT_TRUE(jewel->containsTouch(touchAt({68 + 2 * half, 186 + 60})));
    EXPECT_FALSE(jewel->containsTouch(touchAt({68 + 2 * half + 1, 186 + 60})));
    // Catches a hit test that ignores the parent. Around y = 186 this point would lie inside the
    // doubled picture, but around 246 the area starts at 246 - 2 * half, which is above it as long
    // as half is under 60.
    EXPECT_FALSE(jewel->containsTouch(touchAt({68, 186 - half})));
}

// After a change of row and col, calcPosition refreshes x and y only: 68 + 5 * 72 = 428 and 186 +
// 4 * 72 = 474. The node stays at (212, 618), the centre of cell (6, 2), so whoever changes the
// cell must also move the picture.
TEST_F(JewelTest, CalcPositionMovesTheCellNotThePicture) {
    Jewel* jewel = Jewel::initJewel(JEWEL_YELLOW, SPECIAL_NONE, 6, 2);
    ASSERT_NE(jewel, nullptr);
    jewel->row = 4;
    jewel->col = 5;
    jewel->calcPosition();
    EXPECT_EQ(jewel->x, 428);
    EXPECT_EQ(jewel->y, 474);
    EXPECT_EQ(jewel->getPosition(), engine::Vec2(212, 618));
}

// Unlike a colour and kind that do not match, a missing picture still yields an object, one of
// zero size, so a null check does not detect it.
TEST_F(JewelTest, AMissingPictureLeavesAnEmptyJewelAndALogLine) {
    Jewel* jewel = Jewel::create("no_such_jewel.png");
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(jewel->getContentSize(), engine::Size(0, 0));
    EXPECT_FALSE(jewel->containsTouch(touchAt({1, 1})));
}

// Multicolour exists only as a kind of its own, and a value below the colours is refused as well.
// Callers get null rather than a jewel with a wrong picture.
TEST_F(JewelTest, AColourThatCannotCarryTheKindGivesNoJewel) {
    EXPECT_EQ(Jewel::initJewel(JEWEL_MULTICOLOR, SPECIAL_NONE, 0, 0), nullptr);
    EXPECT_EQ(Jewel::initJewel(JEWEL_MULTICOLOR, SPECIAL_BOMB, 0, 0), nullptr);
    EXPECT_EQ(Jewel::initJewel(static_cast<JEWEL_TYPE>(-1), SPECIAL_NONE, 0, 0), nullptr);
}

}  // namespace
}  // namespace boardtest
