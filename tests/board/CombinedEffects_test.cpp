// Swaps of special pairs played through real touches: the cells each combination takes and their
// order (read from the floating labels, added in the order the jewels go), its effect sprites and
// their frames, its sound after the destruction, ACH_21, and the wait before the refill; the
// multicolour combinations' blinking jewels, which go when their blink ends, each only once.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

using Place = std::pair<int, int>;

// Keeps the columns in the order given, because the result is compared element by element with the
// order in which the labels appeared.
std::vector<Place> rowCells(int row, std::initializer_list<int> cols) {
    std::vector<Place> cells;
    for (int col : cols) cells.emplace_back(row, col);
    return cells;
}

// The column comes first here but second in each Place: colCells(5, {2, 1}) gives (2, 5) and (1,
// 5).
std::vector<Place> colCells(int col, std::initializer_list<int> rows) {
    std::vector<Place> cells;
    for (int row : rows) cells.emplace_back(row, col);
    return cells;
}

// Repeated cells are kept, and a jewel goes only once, so the parts must not overlap. A cell
// listed twice would break the order and also the jewel count and score worked out from the list's
// length. That is why a column part leaves out cells already named by the pair or by a row part.
std::vector<Place> joined(std::initializer_list<std::vector<Place>> parts) {
    std::vector<Place> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A row of a block, `from` to `to` left to right, leaving out the pair's own cells.
std::vector<Place> blockRow(int row, int from, int to, std::initializer_list<int> skip = {}) {
    std::vector<Place> cells;
    for (int col = from; col <= to; ++col) {
        // For example, blockRow(0, 1, 6, {3, 4}) yields columns 1, 2, 5 and 6. The pair's cells
        // stand at the head of the expected order, so naming them again here would list them
        // twice.
        if (std::find(skip.begin(), skip.end(), col) == skip.end()) cells.emplace_back(row, col);
    }
    return cells;
}

// One expected effect sprite. The place is compared with the sprite's own position, so it is in
// the board layer's coordinates, and the rotation is in degrees.
struct Effect {
    std::string picture;  // the first frame
    engine::Vec2 place;
    float rotation;
};

// One swap and all that must follow from it. The length of the order also gives the jewels left,
// the score and the achievement count. When the effects are empty, the sprite checks are skipped
// and effectFrames is not used. Otherwise effectFrames must be greater than waitFrames, because
// the test steps through the difference after the refill.
struct PairCase {
    const char* name;
    BoardLayout layout;
    Move swap;                 // the first cell is tapped first: its jewel is the first of the pair
    std::vector<Place> order;  // every cell taken at once, in the order taken, the pair first
    std::vector<std::string> sounds;
    std::vector<Effect> effects;
    // Rounded up to a whole frame: 29 covers six pictures (0.48 s, 28.8 frames), 34 covers seven
    // (0.56 s, 33.6 frames) and 48 is exactly ten (0.8 s).
    int effectFrames;  // frames of 1/60 s the effects' pictures of 0.08 s take
    // At 60 frames a second, 24 is 0.4 s and 36, used for a thunder with a bomb, is 0.6 s.
    int waitFrames;    // frames from the resolution to the refill
};

// The jewel tapped first ends in the second cell of the swap, so each order opens with that cell
// and then its partner's. Two thunders clear the row and the column through that first cell,
// whichever way each one points. Along a line the cells run from the pair down to index 0 and then
// up to 7; a bomb's block is listed row by row in rising order.
std::vector<PairCase> immediateCases() {
    // Also builds the expected bomb and crossing-point pictures, not just the beams.
    const auto beam = [](const char* picture, float x, float y, float rotation) {
        return Effect{picture, {x, y}, rotation};
    };
    // A thunder with a bomb clears the pair's two lines one way and three lines centred on the
    // pair the other way, less what falls off the board: upright in column 0, that is rows 3 and 2
    // with columns 0 and 1. The super_thunder1 picture goes with the two lines, halfway between
    // them, and super_thunder2 with the three, so the two change direction when the pair lies side
    // by side. Two bombs reach two cells beyond the pair on each side: columns 3 and 4 give
    // columns 1 to 6.
    return {
        {"two row thunders side by side",
         BoardLayout().row(3, 4, "Gh Ah"),
         {3, 4, 3, 5},
         joined({{{3, 5}, {3, 4}}, rowCells(3, {3, 2, 1, 0, 6, 7}), colCells(5, {2, 1, 0, 4, 5, 6, 7})}),
         {"thunder1"},
         {beam("anim_thunder_1.png", 320, cellY(3), 0), beam("anim_thunder_1.png", cellX(5), 440, 90),
          beam("anim_thunder_point_1.png", cellX(5), cellY(3), 0)},
         29,
         24},
        {"two column thunders one above the other",
         BoardLayout().column(2, 1, "Yv Wv"),
         {3, 1, 2, 1},
         joined({{{2, 1}, {3, 1}}, rowCells(2, {0, 2, 3, 4, 5, 6, 7}), colCells(1, {1, 0, 4, 5, 6, 7})}),
         {"thunder1"},
         {beam("anim_thunder_1.png", 320, cellY(2), 0), beam("anim_thunder_1.png", cellX(1), 440, 90),
          beam("anim_thunder_point_1.png", cellX(1), cellY(2), 0)},
         29,
         24},
        {"a column and a row thunder in the corner",
         BoardLayout().row(0, 0, "Gv Ah"),
         {0, 0, 0, 1},
         joined({{{0, 1}, {0, 0}}, rowCells(0, {2, 3, 4, 5, 6, 7}), colCells(1, {1, 2, 3, 4, 5, 6, 7})}),
         {"thunder1"},
         {beam("anim_thunder_1.png", 320, cellY(0), 0), beam("anim_thunder_1.png", cellX(1), 440, 90),
          beam("anim_thunder_point_1.png", cellX(1), cellY(0), 0)},
         29,
         24},
        // The bomb in the row goes as soon as the row reaches it, and its sound comes first.
        {"two thunders whose row holds a bomb",
         BoardLayout().row(3, 4, "Gh Ah").put(3, 1, "Yb"),
         {3, 4, 3, 5},
         joined({{{3, 5}, {3, 4}},
                 rowCells(3, {3, 2, 1}),
                 {{2, 0}, {2, 1}, {2, 2}, {3, 0}, {4, 0}, {4, 1}, {4, 2}},
                 rowCells(3, {6, 7}),
                 colCells(5, {2, 1, 0, 4, 5, 6, 7})}),
         {"bomb", "thunder1"},
         {},
         0,
         24},
        {"thunder and bomb upright in column 0",
         BoardLayout().column(2, 0, "Gh Ab"),
         {2, 0, 3, 0},
         joined({{{3, 0}, {2, 0}},
                 rowCells(3, {1, 2, 3, 4, 5, 6, 7}),
                 rowCells(2, {1, 2, 3, 4, 5, 6, 7}),
                 colCells(0, {1, 0, 4, 5, 6, 7}),
                 colCells(1, {1, 0, 4, 5, 6, 7})}),
         {"thunder2"},
         {beam("anim_super_thunder1_1.png", 320, (cellY(3) + cellY(2)) / 2, 0),
          beam("anim_super_thunder2_1.png", cellX(0), 440, 90)},
         48,
         36},
        {"bomb and thunder upright inside the board",
         BoardLayout().column(4, 4, "Vb Yh"),
         {5, 4, 4, 4},
         joined({{{4, 4}, {5, 4}},
                 rowCells(4, {3, 2, 1, 0, 5, 6, 7}),
                 rowCells(5, {3, 2, 1, 0, 5, 6, 7}),
                 colCells(3, {3, 2, 1, 0, 6, 7}),
                 colCells(4, {3, 2, 1, 0, 6, 7}),
                 colCells(5, {3, 2, 1, 0, 6, 7})}),
         {"thunder2"},
         {beam("anim_super_thunder1_1.png", 320, (cellY(4) + cellY(5)) / 2, 0),
          beam("anim_super_thunder2_1.png", cellX(4), 440, 90)},
         48,
         36},
        {"bomb and thunder side by side in row 7",
         BoardLayout().row(7, 3, "Gb Av"),
         {7, 3, 7, 4},
         joined({{{7, 4}, {7, 3}},
                 colCells(4, {6, 5, 4, 3, 2, 1, 0}),
                 colCells(3, {6, 5, 4, 3, 2, 1, 0}),
                 rowCells(6, {2, 1, 0, 5, 6, 7}),
                 rowCells(7, {2, 1, 0, 5, 6, 7})}),
         {"thunder2"},
         {beam("anim_super_thunder2_1.png", 320, cellY(7), 0),
          beam("anim_super_thunder1_1.png", (cellX(4) + cellX(3)) / 2, 440, 90)},
         48,
         36},
        {"two bombs side by side in row 0",
         BoardLayout().row(0, 3, "Gb Ab"),
         {0, 3, 0, 4},
         joined({{{0, 4}, {0, 3}}, blockRow(0, 1, 6, {3, 4}), blockRow(1, 1, 6), blockRow(2, 1, 6)}),
         {"bomb2"},
         {beam("anim_bomb_1.png", (cellX(4) + cellX(3)) / 2, cellY(0), 0)},
         34,
         24},
        {"two bombs upright at the right edge",
         BoardLayout().column(5, 6, "Gb Ab"),
         {6, 6, 5, 6},
         joined({{{5, 6}, {6, 6}},
                 blockRow(3, 4, 7),
                 blockRow(4, 4, 7),
                 blockRow(5, 4, 7, {6}),
                 blockRow(6, 4, 7, {6}),
                 blockRow(7, 4, 7)}),
         {"bomb2"},
         {beam("anim_bomb_1.png", cellX(6), (cellY(5) + cellY(6)) / 2, 0)},
         34,
         24},
    };
}

class CombinedEffectsTest : public BoardChainTest {
protected:
    // The effect sprites now on the board showing one of the first frames the cases name, in child order.
    [[nodiscard]] std::vector<engine::RefPtr<engine::Sprite>> effectSprites() const {
        // Holding references lets a caller still ask a sprite for its parent after the board has
        // dropped it, which is how the test sees an effect end.
        std::vector<engine::RefPtr<engine::Sprite>> found;
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
        for (engine::Node* node : game()->boardLayer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            // The jewels are children of the same layer and are not effects.
            if (sprite == nullptr || dynamic_cast<Jewel*>(node) != nullptr) continue;
            for (const char* picture : {"anim_thunder_1.png", "anim_thunder_point_1.png", "anim_bomb_1.png",
                                        "anim_super_thunder1_1.png", "anim_super_thunder2_1.png"}) {
                // Only first frames match, so this has to be called before the animations move on
                // to their second picture; a sprite further along is not found.
                if (sprite->isFrameDisplayed(frames.getSpriteFrameByName(picture)))
                    found.emplace_back(sprite);
            }
        }
        return found;
    }

    // Gives a name that can be compared with the expected picture, or an empty string when the
    // sprite shows none of the five first frames.
    [[nodiscard]] static std::string frameOf(const engine::Sprite& sprite) {
        for (const char* picture : {"anim_thunder_1.png", "anim_thunder_point_1.png", "anim_bomb_1.png",
                                    "anim_super_thunder1_1.png", "anim_super_thunder2_1.png"}) {
            if (sprite.isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(picture)))
                return picture;
        }
        return "";
    }

    // Counts occupied cells whether or not their jewels are visible, so a jewel hidden by its
    // blink is still counted.
    [[nodiscard]] int jewelsOnBoard() const {
        int count = 0;
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) count += jewelAt(row, col) != nullptr ? 1 : 0;
        }
        return count;
    }

    // False for an empty cell as well as for a hidden jewel. A test that expects a blinking jewel
    // must therefore also check that the cell is occupied.
    [[nodiscard]] bool visibleAt(int row, int col) const {
        const Jewel* jewel = jewelAt(row, col);
        return jewel != nullptr && jewel->isVisible();
    }
};

// Checks what the resolution does at once, then steps to the refill and to the end of the effects.
// Two row thunders side by side take 15 cells, for example: 49 jewels remain, the score is 600,
// and 13 jewels count towards ACH_27.
TEST_F(CombinedEffectsTest, ThundersAndBombsTakeTheirCellsAtOnceInTheirOrder) {
    for (const PairCase& pair : immediateCases()) {
        SCOPED_TRACE(pair.name);
        GameScene* scene = startOn(pair.layout);
        ASSERT_NE(scene, nullptr);
        isSoundOn = true;

        swapAndResolve(pair.swap.row1, pair.swap.col1, pair.swap.row2, pair.swap.col2);

        // Comparing whole lists checks both the cells and their order. The jewel count on the next
        // line catches a cell that was emptied without a label.
        EXPECT_EQ(labelCells(*scene), pair.order);
        EXPECT_EQ(jewelsOnBoard(), 64 - static_cast<int>(pair.order.size())) << "a cell outside was taken";
        EXPECT_EQ(labelTexts(*scene), std::vector<std::string>(pair.order.size(), "40"));
        EXPECT_EQ(scene->session().score, 40 * static_cast<int>(pair.order.size()));
        EXPECT_EQ(effectsPlayed(), pair.sounds);
        EXPECT_EQ(unlocks(), std::vector<std::string>{ACH_21.value()});
        // The pair's own jewels advance no achievement; every other jewel taken does, once.
        EXPECT_EQ(countOf(increments(), ACH_27.value()), static_cast<int>(pair.order.size()) - 2);

        // Collected before any further step, while the sprites still show their first frames.
        const std::vector<engine::RefPtr<engine::Sprite>> effects = effectSprites();
        if (!pair.effects.empty()) {
            ASSERT_EQ(effects.size(), pair.effects.size());
            for (std::size_t i = 0; i < effects.size(); ++i) {
                EXPECT_EQ(frameOf(*effects[i]), pair.effects[i].picture);
                EXPECT_EQ(effects[i]->getPosition(), pair.effects[i].place) << pair.effects[i].picture;
                EXPECT_EQ(effects[i]->getRotation(), pair.effects[i].rotation) << pair.effects[i].picture;
                EXPECT_EQ(effects[i]->getLocalZOrder(), 3);
            }
        }

        // The first cell taken stands for the whole refill: still empty one frame before the wait
        // is over, filled on the next.
        const Place first = pair.order.front();
        step(pair.waitFrames - 1);
        EXPECT_EQ(jewelAt(first.first, first.second), nullptr) << "refilled too early";
        step(1);
        EXPECT_NE(jewelAt(first.first, first.second), nullptr) << "not refilled after the wait";

        if (!pair.effects.empty()) {
            // The wait has already used waitFrames, so only the rest is stepped, less one. With 29
            // and 24 that is 4 frames with the sprites still there, and the next step is the 29th,
            // on which they must be gone.
            step(pair.effectFrames - pair.waitFrames - 1);
            for (const auto& sprite : effects) EXPECT_NE(sprite->getParent(), nullptr) << "gone too early";
            step(1);
            for (const auto& sprite : effects) EXPECT_EQ(sprite->getParent(), nullptr) << "still there";
        }
        director().reset();
    }
}

// Counted from the resolution, the reds are hidden at first, visible by frame 9, taken at frame 18
// (0.3 s), and the board refills at frame 33 (0.55 s).
TEST_F(CombinedEffectsTest, AMulticolourJewelWithAPlainOneTakesThatColourWhenTheBlinksEnd) {
    // Reds apart, a red bomb among them, another multicolour jewel that must stay.
    GameScene* scene =
        startOn(BoardLayout().row(4, 4, "M R").put(0, 0, "R").put(2, 6, "R").put(6, 1, "Rb").put(7, 7, "M"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;

    swapAndResolve(4, 4, 4, 5);

    // The pair at once; the reds blink, hidden for the first half of their blink.
    EXPECT_EQ(labelCells(*scene), (std::vector<Place>{{4, 5}, {4, 4}}));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"colors"});
    EXPECT_TRUE(unlocks().empty()) << "a multicolour jewel with a plain one is no pair of specials";
    // The reds in scan order, row by row, which is also the order in which they go later.
    for (const Place& red : std::vector<Place>{{0, 0}, {2, 6}, {6, 1}}) {
        ASSERT_NE(jewelAt(red.first, red.second), nullptr);
        EXPECT_FALSE(visibleAt(red.first, red.second));
    }
    EXPECT_TRUE(visibleAt(7, 7));
    // Half of the 0.3 s blink is 0.15 s, or 9 frames.
    step(9);
    EXPECT_TRUE(visibleAt(0, 0)) << "shown for the second half";

    // 9 + 8 = 17 frames, one short of the blink's end.
    step(8);
    EXPECT_NE(jewelAt(6, 1), nullptr) << "the blinks take 0.3 s";
    step(1);
    // The pair, then the three reds, then the eight neighbours of the red bomb at (6, 1), row by
    // row: 13 cells, each listed once.
    EXPECT_EQ(labelCells(*scene), (std::vector<Place>{{4, 5},
                                                      {4, 4},
                                                      {0, 0},
                                                      {2, 6},
                                                      {6, 1},
                                                      {5, 0},
                                                      {5, 1},
                                                      {5, 2},
                                                      {6, 0},
                                                      {6, 2},
                                                      {7, 0},
                                                      {7, 1},
                                                      {7, 2}}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"colors", "bomb"}));
    EXPECT_NE(jewelAt(7, 7), nullptr) << "another multicolour jewel is no red";

    // 18 + 14 = 32 frames, one short of the refill at 33.
    step(14);
    EXPECT_EQ(jewelAt(0, 0), nullptr);
    step(1);
    EXPECT_NE(jewelAt(0, 0), nullptr) << "refilled 0.55 s after the resolution";
}

// The same two jewels tapped in the other order. The red moves to (4, 4) and that cell now leads,
// so the order follows the taps and not the kinds of jewel.
TEST_F(CombinedEffectsTest, APlainJewelSwappedOntoAMulticolourOneGoesFirst) {
    GameScene* scene = startOn(BoardLayout().row(4, 4, "M R"));
    ASSERT_NE(scene, nullptr);

    swapAndResolve(4, 5, 4, 4);

    EXPECT_EQ(labelCells(*scene), (std::vector<Place>{{4, 4}, {4, 5}}))
        << "the jewel tapped first, then its partner";
}

// The flag picks what differs between the two runs: the kind the reds turn into, the extra jewels
// on the board and the achievement counted.
struct ColourIntoSpecialCase {
    const char* name;
    const char* partner;  // the red thunder or bomb swapped with the multicolour jewel
    bool bombs;
};

TEST_F(CombinedEffectsTest, AMulticolourJewelTurnsFivePlainJewelsOfThePartnersColourIntoItsKind) {
    // Must stay in scan order, since entry i is checked against the special made from the i-th red
    // found. Seven are listed so that two are left over once five have been turned.
    const std::vector<Place> plainReds = {{0, 1}, {0, 5}, {1, 3}, {2, 7}, {5, 0}, {6, 6}, {7, 2}};
    for (const ColourIntoSpecialCase& c :
         {ColourIntoSpecialCase{"thunder", "Rh", false}, ColourIntoSpecialCase{"bomb", "Rb", true}}) {
        SCOPED_TRACE(c.name);
        BoardLayout layout;
        layout.row(3, 3, std::string("M ") + c.partner);
        for (const Place& red : plainReds) layout.put(red.first, red.second, "R");
        // A red of the other special kind, left alone; for bombs, a red bomb already there, listed too.
        layout.put(7, 5, c.bombs ? "Rv" : "Rb");
        // An extra red bomb for the bomb run only; it adds one to the ACH_14 count below.
        if (c.bombs) layout.put(0, 7, "Rb");
        GameScene* scene = startOn(layout);
        ASSERT_NE(scene, nullptr);
        isSoundOn = true;

        // The thunders' kinds are the parity of the next random numbers: first the multicolour jewel's
        // cell, then the five reds in scan order.
        srand48(99);
        // Draws the six numbers ahead of time and then seeds again, so that the game draws the
        // same ones. Any other lrand48 call between the second seeding and the conversion would
        // shift the parities and break the expected thunders.
        std::vector<std::string> thunders;
        for (int i = 0; i < 6; ++i) thunders.push_back(lrand48() % 2 == 0 ? "Rh" : "Rv");
        srand48(99);
        // Index 0 is the multicolour jewel's cell and 1 to 5 are the reds, hence the i + 1 in the
        // loop below. Bombs have no direction, so there the drawn numbers are not used.
        const auto made = [&](std::size_t i) { return c.bombs ? std::string("Rb") : thunders[i]; };

        swapAndResolve(3, 3, 3, 4);

        EXPECT_EQ(token(3, 4), made(0)) << "the multicolour jewel's cell";
        // The swap carried the partner from (3, 4) to (3, 3), and it keeps its own kind.
        EXPECT_EQ(token(3, 3), c.partner);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(token(plainReds[i].first, plainReds[i].second), made(i + 1)) << "red " << i;
        }
        EXPECT_EQ(token(6, 6), "R") << "the budget of five is spent";
        EXPECT_EQ(token(7, 2), "R");
        EXPECT_EQ(token(7, 5), c.bombs ? "Rv" : "Rb");
        EXPECT_TRUE(visibleAt(7, 5)) << "the other kind does not blink";
        EXPECT_FALSE(visibleAt(0, 1)) << "a new special blinks";
        EXPECT_FALSE(visibleAt(3, 3)) << "the partner blinks";
        EXPECT_TRUE(labelCells(*scene).empty())
            << "nothing goes at once, the multicolour jewel scores nothing";
        EXPECT_EQ(jewelNodes(*scene), 64) << "each replaced jewel left the layer";
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"special_jewel_appear"});
        EXPECT_EQ(unlocks(), std::vector<std::string>{ACH_21.value()});

        // 18 frames are the 0.3 s of the blinks, after which the listed jewels go.
        step(18);
        // The partner goes first; the partner and the multicolour jewel's replacement are listed twice
        // and every jewel of the list goes once.
        const std::vector<Place> taken = labelCells(*scene);
        // Stops here if nothing was taken, because front() on an empty vector is undefined.
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.front(), (Place{3, 3}));
        EXPECT_EQ(std::set<Place>(taken.begin(), taken.end()).size(), taken.size()) << "a cell went twice";
        // Seven are the partner, the multicolour jewel's replacement and the five turned reds. The
        // bomb run has one more, the red bomb placed at (0, 7).
        EXPECT_EQ(countOf(increments(), c.bombs ? ACH_14.value() : ACH_15.value()), c.bombs ? 8 : 7);
        // No two are subtracted here, unlike for the pairs that go at once: the partner and the
        // replacement go with the blinking jewels and count like them.
        EXPECT_EQ(countOf(increments(), ACH_27.value()), static_cast<int>(taken.size()));
        for (const Place& listed : {Place{3, 3}, Place{3, 4}, Place{0, 1}, Place{5, 0}})
            EXPECT_EQ(jewelAt(listed.first, listed.second), nullptr);
        // Checked for bombs only, because the cells that thunders clear depend on the directions
        // drawn.
        if (c.bombs) {
            // No bomb's block reaches them.
            EXPECT_EQ(token(7, 5), "Rv");
            EXPECT_EQ(token(6, 6), "R");
            EXPECT_EQ(token(7, 2), "R");
        }
        director().reset();
    }
}

// The pair goes at once and leaves 62 jewels, which blink and go together at frame 18. The bomb at
// (5, 5) also reaches its neighbours, so those are claimed both by its blast and by their own
// blink.
TEST_F(CombinedEffectsTest, TwoMulticolourJewelsTakeEveryJewelOnTheBoardEachOnce) {
    GameScene* scene = startOn(BoardLayout().row(2, 2, "M M").put(5, 5, "Gb"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;

    swapAndResolve(2, 2, 2, 3);

    EXPECT_EQ(labelCells(*scene), (std::vector<Place>{{2, 3}, {2, 2}}));
    EXPECT_EQ(jewelsOnBoard(), 62);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"special_jewel_appear"});
    EXPECT_EQ(unlocks(), std::vector<std::string>{ACH_21.value()});

    step(17);
    EXPECT_EQ(jewelsOnBoard(), 62);
    step(1);
    EXPECT_EQ(jewelsOnBoard(), 0);
    // Each jewel once, the bomb's block included, although its blast came before their own blinks ended.
    const std::vector<Place> taken = labelCells(*scene);
    EXPECT_EQ(taken.size(), 64u);
    // A set drops repeats, so 64 distinct places among 64 labels means that each cell went exactly
    // once.
    EXPECT_EQ(std::set<Place>(taken.begin(), taken.end()).size(), 64u);
    // The 64 jewels less the pair, which does not count; the bomb is the only one that also
    // advances ACH_14.
    EXPECT_EQ(countOf(increments(), ACH_27.value()), 62);
    EXPECT_EQ(countOf(increments(), ACH_14.value()), 1);

    // 18 + 14 = 32 frames with the board still empty; the refill comes on the 33rd.
    step(14);
    EXPECT_EQ(jewelsOnBoard(), 0);
    step(1);
    EXPECT_EQ(jewelsOnBoard(), 64) << "refilled 0.55 s after the resolution";
}

// Calls the resolution directly, without touches, so both jewels of each pair are still in their
// own cells. The 0.2 returned is the wait in seconds, and the board, the labels and the unlocks
// must be as they were before.
TEST_F(CombinedEffectsTest, APairThatIsNoCombinationDoesNothingAndWaitsTheUsualTime) {
    GameScene* scene = startOn(BoardLayout().row(4, 4, "Gh A"));
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string> before = rowsOf(*scene);
    EXPECT_FLOAT_EQ(scene->processingForSpecialMatched(jewelAt(4, 4), jewelAt(4, 5)), 0.2f);
    EXPECT_FLOAT_EQ(scene->processingForSpecialMatched(jewelAt(4, 5), jewelAt(4, 6)), 0.2f);
    EXPECT_EQ(rowsOf(*scene), before);
    EXPECT_TRUE(unlocks().empty());
    EXPECT_TRUE(labelCells(*scene).empty());
}

}  // namespace
}  // namespace boardchain
