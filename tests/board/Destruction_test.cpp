// destroyJewel and destroyNormalJewel on boards at rest: the cells each blast takes and their order
// (read from the floating labels, which are added in the order the jewels go), points, labels, Arcade
// cell backgrounds, achievements, sounds and the lifetimes of the transient sprites; and the rule that
// a jewel which has left the board is never destroyed again.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

using Cell = std::pair<int, int>;

class DestructionTest : public BoardChainTest {
protected:
    // Destroys the jewel in (row, col) as a blast or a line would: tag first.
    void destroyAt(int row, int col, int tag = 40) {
        // The tag has to be set before destroyJewel, because it is the base of the points.
        // ASSERT_NE leaves just this helper when the cell is empty; the calling test runs on with
        // the failure recorded.
        Jewel* jewel = jewelAt(row, col);
        ASSERT_NE(jewel, nullptr);
        jewel->setTag(tag);
        game()->destroyJewel(jewel);
    }

    // The cells of the score labels now shown, in the order they were made.
    [[nodiscard]] std::vector<Cell> labelCells() const { return boardchain::labelCells(*game()); }
};

// One blast and all that follows from it. The size of order also gives the expected score, at 40 a
// cell, and the steps of ACH_27. In sounds a blast set off by another comes before the one that
// reached it, because the outer sound follows its own destruction.
struct BlastCase {
    const char* name;
    BoardLayout layout;
    Cell fired;
    std::vector<Cell> order;  // every cell taken, in the order taken, the fired jewel first
    std::vector<std::string> sounds;
};

// The order of the columns is kept, since it is what the test checks: a thunder in column 4 runs
// 4, 3, 2, 1, 0 and then 5, 6, 7.
std::vector<Cell> rowCells(int row, std::initializer_list<int> cols) {
    std::vector<Cell> cells;
    for (int col : cols) cells.emplace_back(row, col);
    return cells;
}

// The arguments are column first, but the cells made are (row, column), so the result can be
// joined with lists from rowCells.
std::vector<Cell> colCells(int col, std::initializer_list<int> rows) {
    std::vector<Cell> cells;
    for (int row : rows) cells.emplace_back(row, col);
    return cells;
}

// Parts are put end to end, which lets a nested blast be written where it interrupts the outer
// one. A cell that both blasts cover belongs in the earlier part alone.
std::vector<Cell> joined(std::initializer_list<std::vector<Cell>> parts) {
    std::vector<Cell> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A thunder walks from its own cell down to index 0 and then up to 7. A bomb scans its block from
// the lowest row up and from left to right, passing over cells off the board or already empty. In
// the last case the bomb in (1, 1) takes five neighbours and reaches the column thunder in (2, 0),
// which finds rows 1 and 0 empty and takes rows 3 to 7; then the bomb finishes with (2, 1) and (2,
// 2), 14 cells in all.
std::vector<BlastCase> blastCases() {
    return {
        {"row thunder at the left edge",
         BoardLayout().put(3, 0, "Gh"),
         {3, 0},
         rowCells(3, {0, 1, 2, 3, 4, 5, 6, 7}),
         {"thunder1"}},
        {"row thunder at the right edge",
         BoardLayout().put(3, 7, "Gh"),
         {3, 7},
         rowCells(3, {7, 6, 5, 4, 3, 2, 1, 0}),
         {"thunder1"}},
        {"row thunder inside the row",
         BoardLayout().put(6, 4, "Ah"),
         {6, 4},
         rowCells(6, {4, 3, 2, 1, 0, 5, 6, 7}),
         {"thunder1"}},
        {"column thunder at the top",
         BoardLayout().put(7, 2, "Yv"),
         {7, 2},
         colCells(2, {7, 6, 5, 4, 3, 2, 1, 0}),
         {"thunder1"}},
        {"column thunder at the bottom",
         BoardLayout().put(0, 5, "Vv"),
         {0, 5},
         colCells(5, {0, 1, 2, 3, 4, 5, 6, 7}),
         {"thunder1"}},
        {"column thunder inside the column",
         BoardLayout().put(2, 6, "Wv"),
         {2, 6},
         colCells(6, {2, 1, 0, 3, 4, 5, 6, 7}),
         {"thunder1"}},
        {"bomb in the bottom left corner",
         BoardLayout().put(0, 0, "Bb"),
         {0, 0},
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}},
         {"bomb"}},
        {"bomb in the top right corner",
         BoardLayout().put(7, 7, "Bb"),
         {7, 7},
         {{7, 7}, {6, 6}, {6, 7}, {7, 6}},
         {"bomb"}},
        {"bomb on the bottom edge",
         BoardLayout().put(0, 3, "Db"),
         {0, 3},
         {{0, 3}, {0, 2}, {0, 4}, {1, 2}, {1, 3}, {1, 4}},
         {"bomb"}},
        {"bomb on the left edge",
         BoardLayout().put(4, 0, "Db"),
         {4, 0},
         {{4, 0}, {3, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 1}},
         {"bomb"}},
        {"bomb inside the board",
         BoardLayout().put(4, 4, "Gb"),
         {4, 4},
         {{4, 4}, {3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 5}, {5, 3}, {5, 4}, {5, 5}},
         {"bomb"}},
        // The bomb's block goes as soon as the row's scan reaches it, before the scan goes on.
        {"row thunder reaching a bomb",
         BoardLayout().put(3, 0, "Gh").put(3, 3, "Ab"),
         {3, 0},
         joined({rowCells(3, {0, 1, 2, 3}), rowCells(2, {2, 3, 4}), rowCells(3, {4}), rowCells(4, {2, 3, 4}),
                 rowCells(3, {5, 6, 7})}),
         {"bomb", "thunder1"}},
        {"column thunder reaching a row thunder",
         BoardLayout().put(5, 2, "Yv").put(2, 2, "Ah"),
         {5, 2},
         joined({colCells(2, {5, 4, 3, 2}), rowCells(2, {1, 0, 3, 4, 5, 6, 7}), colCells(2, {1, 0, 6, 7})}),
         {"thunder1", "thunder1"}},
        {"bomb reaching a column thunder on the edge",
         BoardLayout().put(1, 1, "Wb").put(2, 0, "Bv"),
         {1, 1},
         joined({{{1, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}},
                 colCells(0, {2, 3, 4, 5, 6, 7}),
                 {{2, 1}, {2, 2}}}),
         {"thunder1", "bomb"}},
    };
}

TEST_F(DestructionTest, BlastsTakeTheirCellsDepthFirstInScanOrder) {
    for (const BlastCase& blast : blastCases()) {
        SCOPED_TRACE(blast.name);
        GameScene* scene = startOn(blast.layout);
        ASSERT_NE(scene, nullptr);
        isSoundOn = true;

        // No frame is stepped after this call, so the chain has to run to its end inside it.
        destroyAt(blast.fired.first, blast.fired.second);

        EXPECT_EQ(labelCells(), blast.order);
        for (const Cell& cell : blast.order) EXPECT_EQ(jewelAt(cell.first, cell.second), nullptr);
        // The labels tell which jewels were scored; counting the filled cells shows that no other
        // jewel disappeared without one.
        int left = 0;
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) left += jewelAt(row, col) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(left, 64 - static_cast<int>(blast.order.size())) << "a cell outside the blast was taken";
        EXPECT_EQ(labelTexts(*scene), std::vector<std::string>(blast.order.size(), "40"));
        EXPECT_EQ(scene->session().score, 40 * static_cast<int>(blast.order.size()));
        EXPECT_EQ(effectsPlayed(), blast.sounds);
        // The fired jewel counts as well, because it goes through destroyJewel like those it
        // reaches. The swapped pairs of specials that act at once are counted differently.
        EXPECT_EQ(countOf(increments(), ACH_27.value()), static_cast<int>(blast.order.size()));
        director().reset();
    }
}

TEST_F(DestructionTest, BlastsShowTheirBeamFlashOrExplosionForTheirFrames) {
    // The three lists run in parallel: entry i of each describes the sprite added as number i.
    struct EffectCase {
        const char* name;
        const char* token;
        std::vector<std::string> pictures;  // first frames, in the order the sprites are added
        std::vector<engine::Vec2> places;
        std::vector<float> rotations;
        int frames;  // how many frames of 1/60 s their 6 or 7 pictures of 0.08 s take
    };
    // A position takes x from the column and y from the row, so the cell (5, 3) becomes cellX(3),
    // cellY(5).
    const engine::Vec2 jewelPlace(cellX(3), cellY(5));
    const std::vector<EffectCase> cases = {
        {"row thunder",
         "Gh",
         {"anim_thunder_1.png", "anim_thunder_point_1.png"},
         {{320, cellY(5)}, jewelPlace},
         {0, 0},
         29},
        {"column thunder",
         "Gv",
         {"anim_thunder_1.png", "anim_thunder_point_1.png"},
         {{cellX(3), 440}, jewelPlace},
         {90, 0},
         29},
        {"bomb", "Gb", {"anim_bomb_1.png"}, {jewelPlace}, {0}, 34},
    };
    for (const EffectCase& effect : cases) {
        SCOPED_TRACE(effect.name);
        GameScene* scene = startOn(BoardLayout().put(5, 3, effect.token));
        ASSERT_NE(scene, nullptr);
        destroyAt(5, 3);

        // Holding references lets the sprites be asked for their parent after the layer has
        // removed them.
        std::vector<engine::RefPtr<engine::Sprite>> effects;
        std::vector<std::string> shown;
        for (engine::Node* node : scene->boardLayer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (sprite == nullptr || dynamic_cast<Jewel*>(node) != nullptr) continue;
            for (const char* picture :
                 {"anim_thunder_1.png", "anim_thunder_point_1.png", "anim_bomb_1.png"}) {
                if (sprite->isFrameDisplayed(
                        engine::SpriteFrameCache::shared().getSpriteFrameByName(picture))) {
                    effects.emplace_back(sprite);
                    shown.push_back(picture);
                }
            }
        }
        // The loop below indexes places and rotations by the number of sprites found, so a
        // mismatch must stop the test first.
        ASSERT_EQ(shown, effect.pictures);
        for (std::size_t i = 0; i < effects.size(); ++i) {
            EXPECT_EQ(effects[i]->getPosition(), effect.places[i]);
            EXPECT_EQ(effects[i]->getRotation(), effect.rotations[i]);
            // The jewels lie at order 2, so the effects are drawn above them.
            EXPECT_EQ(effects[i]->getLocalZOrder(), 3);
        }

        // Six pictures of 0.08 s take 0.48 s, or 28.8 frames, so the sprite goes in frame 29.
        // Seven take 0.56 s, or 33.6 frames, and end in frame 34.
        step(effect.frames - 1);
        for (const auto& sprite : effects)
            EXPECT_NE(sprite->getParent(), nullptr) << "gone before its last picture";
        step(1);
        for (const auto& sprite : effects)
            EXPECT_EQ(sprite->getParent(), nullptr) << "still there after its last picture";
        director().reset();
    }
}

// Points are the tag plus 10 per cascade step, doubled under double score; the label shows them.
TEST_F(DestructionTest, PointsCountTheTagTheCascadeStepAndDoubleScore) {
    struct PointsCase {
        int tag;
        int comboCount;
        bool doubleScore;
        int points;
    };
    // With tag 40 at step 2 under double score the points are (40 + 20) * 2 = 120; the doubling
    // covers the cascade bonus too.
    const std::vector<PointsCase> cases = {
        {30, 0, false, 30}, {40, 0, false, 40}, {50, 0, false, 50}, {30, 1, false, 40},
        {40, 2, true, 120}, {50, 3, true, 160}, {30, 0, true, 60},
    };
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    int expectedScore = 0;
    int col = 0;
    for (const PointsCase& points : cases) {
        SCOPED_TRACE(testing::Message() << points.tag << " at combo " << points.comboCount);
        scene->comboCount = points.comboCount;
        scene->session().isDoubleScore = points.doubleScore;
        // Starting from 7 and not from 0 shows that the points are added to the move's score and
        // do not replace it.
        scene->moveScore = 7;
        const int levelScoreBefore = scene->session().levelScore;
        // Every case uses a fresh column, because a second jewel cannot be taken from an emptied
        // cell. The seven cases fill columns 0 to 6 of row 2. The score is not reset between them,
        // so expectedScore runs on.
        destroyAt(2, col++, points.tag);
        expectedScore += points.points;
        EXPECT_EQ(scene->moveScore, 7 + points.points);
        EXPECT_EQ(scene->session().score, expectedScore);
        EXPECT_EQ(scene->session().levelScore, levelScoreBefore + points.points);
        // No frame passes between the cases, so all earlier labels are still there and the newest
        // is the last.
        EXPECT_EQ(labelTexts(*scene).back(), std::to_string(points.points));
    }
}

TEST_F(DestructionTest, TheLabelFloatsInTheJewelsColourAndGoesAfterItsSequence) {
    const std::vector<std::pair<std::string, std::string>> fonts = {
        {"R", "score_red.fnt"},    {"G", "score_green.fnt"},
        {"A", "score_aqua.fnt"},   {"Y", "score_yellow.fnt"},
        {"V", "score_violet.fnt"}, {"W", "score_white.fnt"},
        {"B", "score_blue.fnt"},   {"D", "score_dark_yellow.fnt"},
        {"M", "score_red.fnt"},  // the multicolour jewel has no colour word of its own
    };
    for (const auto& [tokenText, font] : fonts) {
        SCOPED_TRACE(tokenText);
        GameScene* scene = startOn(BoardLayout().put(6, 1, tokenText));
        ASSERT_NE(scene, nullptr);
        Jewel* jewel = jewelAt(6, 1);
        ASSERT_NE(jewel, nullptr);
        // The tag is set by hand, as this test does not go through destroyAt.
        jewel->setTag(40);
        // destroyNormalJewel alone, so that the multicolour jewel's blast takes no other labels' place.
        scene->destroyNormalJewel(jewel);

        const std::vector<engine::LabelBMFont*> labels = scoreLabels(*scene);
        // The label is used through a plain pointer from here on, which is good until the last
        // step removes it.
        ASSERT_EQ(labels.size(), 1u);
        engine::LabelBMFont* label = labels.front();
        EXPECT_TRUE(usesFont(*label, font));
        EXPECT_EQ(label->getPosition(), engine::Vec2(cellX(1), cellY(6)));
        EXPECT_FLOAT_EQ(label->getScale(), 0.8f);

        // Scale to 1 in 0.4 s, then rise and fade together for 0.4 s, then gone.
        step(24);
        EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        EXPECT_EQ(label->getPosition(), engine::Vec2(cellX(1), cellY(6)));
        // The steps are 24 + 18 + 5 + 1 = 48 frames, or 0.8 s. Other tests that read cells from
        // the labels rely on this lifetime: they have to look before the first labels go.
        step(18);
        EXPECT_FLOAT_EQ(label->getPosition().y, cellY(6) + 50);
        step(5);
        EXPECT_EQ(scoreLabels(*scene).size(), 1u);
        step(1);
        EXPECT_TRUE(scoreLabels(*scene).empty());
        director().reset();
    }
}

TEST_F(DestructionTest, TheJewelVanishesWithASparkleAndItsCellIsEmptyAtOnce) {
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    // The board gives the jewel up at once and the layer a few frames later, so the test needs a
    // reference of its own to watch it leave.
    const engine::RefPtr<Jewel> jewel(jewelAt(4, 4));
    destroyAt(4, 4);
    EXPECT_EQ(jewelAt(4, 4), nullptr);
    // Leaving the board and leaving the layer are separate events. The jewel is off the board here
    // although it is still drawn.
    EXPECT_FALSE(scene->isOnBoard(jewel.get()));
    EXPECT_EQ(jewel->getParent(), scene->boardLayer);
    EXPECT_EQ(spritesShowing(*scene, {"jewel_remove_1.png"}).size(), 1u);

    // 0.02 + 0.04 + 0.02 s: still there after four frames, gone after five.
    step(4);
    EXPECT_EQ(jewel->getParent(), scene->boardLayer);
    step(1);
    EXPECT_EQ(jewel->getParent(), nullptr);
    EXPECT_EQ(jewelNodes(*scene), 63);

    // Seven frames of 0.05 s.
    const std::vector<std::string> sparkleFrames = {
        "jewel_remove_1.png", "jewel_remove_2.png", "jewel_remove_3.png", "jewel_remove_4.png",
        "jewel_remove_5.png", "jewel_remove_6.png", "jewel_remove_7.png"};
    // Seven pictures of 0.05 s last 0.35 s, or 21 frames, and 4 + 1 + 15 = 20 have passed. The
    // search accepts any of the seven pictures because the sparkle is no longer at its first one.
    step(15);
    EXPECT_EQ(spritesShowing(*scene, sparkleFrames).size(), 1u);
    step(1);
    EXPECT_TRUE(spritesShowing(*scene, sparkleFrames).empty());
}

TEST_F(DestructionTest, AchievementsAdvanceInTheirOrderOnlyThroughDestroyJewel) {
    struct AchievementCase {
        const char* token;
        std::vector<const GameServiceId*> ids;
    };
    // The achievement of a special jewel comes before the four that every jewel advances, and the
    // sequence is compared as it stands.
    const std::vector<AchievementCase> cases = {
        {"G", {&ACH_27, &ACH_28, &ACH_29, &ACH_30}},
        {"Gb", {&ACH_14, &ACH_27, &ACH_28, &ACH_29, &ACH_30}},
        {"Gh", {&ACH_15, &ACH_27, &ACH_28, &ACH_29, &ACH_30}},
        {"Gv", {&ACH_15, &ACH_27, &ACH_28, &ACH_29, &ACH_30}},
        {"M", {&ACH_16, &ACH_27, &ACH_28, &ACH_29, &ACH_30}},
    };
    for (const AchievementCase& achievement : cases) {
        SCOPED_TRACE(achievement.token);
        // The jewel sits alone among empty cells, so that its blast takes nothing and reports nothing.
        GameScene* scene = startOn(BoardLayout().put(3, 3, achievement.token));
        ASSERT_NE(scene, nullptr);
        scene->session().numColors = 7;
        Jewel* jewel = jewelAt(3, 3);
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                if (row == 3 && col == 3) continue;
                Jewel* other = jewelAt(row, col);
                // The node is taken off the layer and its cell is cleared in the same pass, so
                // that no cell is left pointing at a removed jewel.
                other->removeFromParentAndCleanup(true);
                scene->board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = nullptr;
            }
        }

        jewel->setTag(40);
        scene->destroyNormalJewel(jewel);
        EXPECT_TRUE(increments().empty()) << "destroyNormalJewel advances nothing";

        scene->board[3][3] = jewel;  // back on the board for the full destruction
        // No frame has passed since destroyNormalJewel, so the jewel is still a child of the layer
        // and the plain pointer is good. Without its cell restored, this call would be ignored as
        // a second destruction.
        scene->destroyJewel(jewel);
        std::vector<std::string> expected;
        for (const GameServiceId* id : achievement.ids) expected.push_back(id->value());
        EXPECT_EQ(increments(), expected);
        // Each report carries two arguments, and the second is a step of 1 as a 32-bit integer.
        for (const HostCall& call : host->callsTo("incrementAchievement")) {
            ASSERT_EQ(call.args.size(), 2u);
            EXPECT_EQ(call.args[1], HostArg(std::int32_t{1}));
        }
        director().reset();
    }
}

// The multicolour jewel's blast takes every jewel of one colour drawn among the colours in play; the
// draw is the blast's first random number, so a test can know it by drawing it from the same seed.
TEST_F(DestructionTest, AMulticolourJewelCaughtInABlastClearsOneDrawnColour) {
    // Tries seeds from 1 upwards until the first draw modulo 7 is 0, or is not 0, as asked. The 7
    // has to match the number of colours set on the scene below, or the blast would draw something
    // else.
    auto seedDrawing = [](bool red) {
        for (long seed = 1;; ++seed) {
            srand48(seed);
            if ((lrand48() % 7 == 0) == red) return seed;
        }
    };
    for (const bool drawsRed : {false, true}) {
        SCOPED_TRACE(drawsRed ? "red, of which none is left" : "a colour on the board");
        // The neutral board holds no red; the thunder and the multicolour jewels are the only others.
        GameScene* scene = startOn(BoardLayout().put(0, 0, "Gh").put(0, 4, "M").put(5, 5, "M"));
        ASSERT_NE(scene, nullptr);
        scene->session().numColors = 7;
        isSoundOn = true;
        const long seed = seedDrawing(drawsRed);
        // The seed is set twice: once to learn the colour and once more so that the blast draws
        // the same number. A draw added between the second seeding and the blast would break the
        // match.
        srand48(seed);
        const auto colour = static_cast<JEWEL_TYPE>(lrand48() % 7);
        srand48(seed);
        // The comparison needs the types as they were, and the cells that go can no longer be
        // asked for them.
        const BoardCells before = cellsOf(*scene);

        destroyAt(0, 0);

        int taken = 0;
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const BoardCell& was = at(before, row, col);
                // Row 0 goes through the thunder, including the multicolour jewel in (0, 4).
                // Elsewhere the drawn colour goes, except for a multicolour jewel, whose stored
                // type must not count as a colour.
                const bool shouldGo = row == 0 || (was.type == colour && was.special != SPECIAL_COLOR);
                EXPECT_EQ(jewelAt(row, col) == nullptr, shouldGo) << "cell (" << row << ", " << col << ")";
                taken += shouldGo ? 1 : 0;
            }
        }
        EXPECT_NE(jewelAt(5, 5), nullptr) << "a multicolour jewel is never of the drawn colour";
        EXPECT_EQ(static_cast<int>(scoreLabels(*scene).size()), taken);
        EXPECT_EQ(countOf(increments(), ACH_16.value()), 1);
        // The multicolour jewel is set off while the thunder is still walking its row, so its
        // sound comes first.
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"colors", "thunder1"}));
        if (drawsRed) {
            EXPECT_EQ(taken, 8) << "only the thunder's row goes";
        }
        director().reset();
    }
}

TEST_F(DestructionTest, ArcadeCellBackgroundsWearDownOneLayerPerJewel) {
    GameScene* scene = startOn(BoardLayout(), MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->hasCellBgs);
    // Cells of our own choosing: strength 3 at (2, 2), 1 at (2, 3), none at (2, 4).
    auto setCell = [scene](int row, int col, int strength) {
        // A reference to the grid entry, so that the assignments below change the scene's grid and
        // not a local copy.
        engine::Sprite*& entry = scene->cellBgs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        if (entry != nullptr) entry->removeFromParentAndCleanup(true);
        entry = nullptr;
        if (strength == 0) return;
        entry = engine::Sprite::createWithSpriteFrameName("cell_bg" + std::to_string(strength) + ".png");
        entry->setPosition(cellX(col), cellY(row));
        // The tag holds the strength, and the test later expects one less on the replacement.
        // Order 1 puts the background under the jewels.
        entry->setTag(strength);
        scene->boardLayer->addChild(entry, 1);
    };
    setCell(2, 2, 3);
    setCell(2, 3, 1);
    setCell(2, 4, 0);
    // Both old sprites are removed from the layer later on, and the references let the test follow
    // them until then.
    const engine::RefPtr<engine::Sprite> strong(scene->cellBgs[2][2]);
    const engine::RefPtr<engine::Sprite> weak(scene->cellBgs[2][3]);
    const int cellsBefore =
        static_cast<int>(spritesShowing(*scene, {"cell_bg1.png", "cell_bg2.png", "cell_bg3.png"}).size());

    destroyAt(2, 2);
    destroyAt(2, 3);
    destroyAt(2, 4);

    // The weaker background takes its place in the grid at once but stays hidden until the old
    // picture is gone, so another jewel destroyed there meanwhile would meet the new entry.
    engine::Sprite* worn = scene->cellBgs[2][2];
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(worn, strong.get());
    EXPECT_EQ(worn->getTag(), 2);
    EXPECT_EQ(spritesShowing(*scene, {"cell_bg2.png"}).size(), 1u);
    EXPECT_FALSE(worn->isVisible());
    EXPECT_EQ(worn->getPosition(), engine::Vec2(cellX(2), cellY(2)));
    EXPECT_EQ(worn->getLocalZOrder(), 1);
    EXPECT_EQ(scene->cellBgs[2][3], nullptr);
    EXPECT_EQ(scene->cellBgs[2][4], nullptr);
    // The old pictures shrink sideways for 0.3 s, then go; the new one shows when they have gone.
    step(9);
    EXPECT_FLOAT_EQ(strong->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(strong->getScaleY(), 1.0f);
    step(8);
    EXPECT_FALSE(worn->isVisible());
    EXPECT_NE(weak->getParent(), nullptr);
    step(1);
    EXPECT_TRUE(worn->isVisible());
    EXPECT_EQ(strong->getParent(), nullptr);
    EXPECT_EQ(weak->getParent(), nullptr);
    // The strong background was exchanged for a weaker one, which leaves the count unchanged; the
    // weak one went without a successor, and (2, 4) had none to lose. The difference is therefore
    // one.
    EXPECT_EQ(
        static_cast<int>(spritesShowing(*scene, {"cell_bg1.png", "cell_bg2.png", "cell_bg3.png"}).size()),
        cellsBefore - 1);
}

TEST_F(DestructionTest, OutsideArcadeTheCellBackgroundsAreNeverTouched) {
    GameScene* scene = startOn(BoardLayout(), MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    // Even a grid left in place (as a stray one would be) stays as it is outside Arcade.
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("cell_bg1.png");
    scene->boardLayer->addChild(background, 1);
    background->setTag(1);
    scene->cellBgs[1][1] = background;
    // With the flag set as well, the game mode is the one thing left that can keep the background
    // from wearing down.
    scene->hasCellBgs = true;

    destroyAt(1, 1);

    EXPECT_EQ(scene->cellBgs[1][1], background);
    // An unchanged grid entry is not enough, as a shrink might have been started on the sprite; no
    // running action rules that out.
    EXPECT_EQ(background->getNumberOfRunningActions(), 0u);
}

TEST_F(DestructionTest, WithSoundEffectsOffBlastsAreSilent) {
    GameScene* scene = startOn(BoardLayout().put(3, 0, "Gh").put(3, 3, "Ab").put(3, 6, "M"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = false;
    destroyAt(3, 0);
    // Silence would also result if nothing had been destroyed. The empty row shows that the
    // thunder ran through the bomb and the multicolour jewel to the far edge.
    EXPECT_EQ(rowsOf(*scene)[3], ". . . . . . . .");
    EXPECT_TRUE(effectsPlayed().empty());
}

// --- the one rule against destroying twice ---

TEST_F(DestructionTest, AJewelHandedOverTwiceGoesOnce) {
    GameScene* scene = startOn(BoardLayout().put(3, 3, "Ab"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;
    const engine::RefPtr<Jewel> bomb(jewelAt(3, 3));
    destroyAt(3, 3);
    // These are the traces a destruction leaves: points, labels, calls to the host, sounds and new
    // children of the layer. Both functions are then tried on the same jewel, and none of the
    // figures may move.
    const int score = scene->session().score;
    const std::size_t labels = scoreLabels(*scene).size();
    const std::size_t calls = host->calls().size();
    const std::size_t sounds = effectsPlayed().size();
    const std::size_t children = scene->boardLayer->getChildren().size();

    bomb->setTag(40);
    scene->destroyJewel(bomb.get());
    scene->destroyNormalJewel(bomb.get());

    EXPECT_EQ(scene->session().score, score);
    // The blast was the first thing to score in this scene, so the move's score and the total are
    // equal, and both must stay so.
    EXPECT_EQ(scene->moveScore, score);
    EXPECT_EQ(scoreLabels(*scene).size(), labels);
    EXPECT_EQ(host->calls().size(), calls);
    EXPECT_EQ(effectsPlayed().size(), sounds);
    EXPECT_EQ(scene->boardLayer->getChildren().size(), children) << "no second sparkle, blast or label";
    // A null jewel is accepted by both functions and changes nothing.
    scene->destroyJewel(nullptr);
    scene->destroyNormalJewel(nullptr);
    EXPECT_EQ(scene->session().score, score);
}

// A jewel whose cell has been refilled since it left: its cell holds another jewel, which stays.
TEST_F(DestructionTest, AJewelWhoseCellWasRefilledIsNotTheNewcomer) {
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    scene->session().numColors = 7;
    // The reference does more than keep the old jewel readable. If it were freed, the new jewel
    // could be created at the same address and the two could not be told apart.
    const engine::RefPtr<Jewel> gone(jewelAt(7, 6));
    // Row 7 is the top row, so no jewel above can fall into the gap and the refill has to bring a
    // new one.
    destroyAt(7, 6);
    (void)scene->fillJewelsBoard();
    Jewel* newcomer = jewelAt(7, 6);
    ASSERT_NE(newcomer, nullptr);
    ASSERT_NE(newcomer, gone.get());
    const int score = scene->session().score;

    gone->setTag(40);
    scene->destroyJewel(gone.get());

    // The cell is filled, so testing it for emptiness would not protect the newcomer; what counts
    // is whether the cell holds this very jewel.
    EXPECT_EQ(jewelAt(7, 6), newcomer);
    EXPECT_EQ(scene->session().score, score);
}

// Blinks that end in the same frame call back in the order they were started. The bomb's call-back
// comes first and its blast takes its blinking neighbour; the neighbour's own call-back then finds it
// gone from the board.
TEST_F(DestructionTest, ABlinkCallBackAfterABlastTookTheJewelIsIgnored) {
    GameScene* scene = startOn(BoardLayout().put(4, 4, "Yb"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;
    const engine::RefPtr<Jewel> bomb(jewelAt(4, 4));
    const engine::RefPtr<Jewel> neighbour(jewelAt(4, 5));
    // The order of this list matters: the bomb's actions are started first, so its call-back is
    // the first to run in the shared last frame.
    for (Jewel* jewel : {bomb.get(), neighbour.get()}) {
        jewel->setTag(40);
        jewel->runAction(engine::Sequence::create(
            {engine::Blink::create(0.3, 1), engine::CallFuncN::create([scene](engine::Node* node) {
                 scene->destroyJewel(static_cast<Jewel*>(node));
             })}));
    }

    // The blink of 0.3 s ends in frame 18, so the neighbour must still be in its cell after 17.
    step(17);
    EXPECT_EQ(jewelAt(4, 5), neighbour.get());
    step(1);

    EXPECT_EQ(jewelAt(4, 4), nullptr);
    EXPECT_EQ(jewelAt(4, 5), nullptr);
    // The bomb and its eight neighbours give nine jewels at 40 points, 360 in all. A second
    // destruction of the neighbour would show as a tenth in the score, the labels and the
    // achievement.
    EXPECT_EQ(scene->session().score, 9 * 40);
    EXPECT_EQ(scoreLabels(*scene).size(), 9u);
    EXPECT_EQ(countOf(increments(), ACH_27.value()), 9);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"bomb"});
}

TEST_F(DestructionTest, ClearAndVisibleCallBacksEndAndRevealSprites) {
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("dot.png");
    // The sprite is examined after the layer has let it go, which needs a reference held here.
    const engine::RefPtr<engine::Sprite> held(sprite);
    scene->boardLayer->addChild(sprite, 3);
    sprite->setVisible(false);
    // An action that repeats for ever cannot finish by itself, so a count of zero later on can
    // come only from the clean-up.
    sprite->runAction(engine::RepeatForever::create(engine::ScaleTo::create(0.5, 2.0f)));

    scene->onVisibleSprite(sprite);
    EXPECT_TRUE(sprite->isVisible());
    scene->onClearSprite(sprite);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "removed with clean-up";
    // Both call-backs must also accept null, and reaching the end of the test is the check.
    scene->onClearSprite(nullptr);
    scene->onVisibleSprite(nullptr);
}

}  // namespace
}  // namespace boardchain
