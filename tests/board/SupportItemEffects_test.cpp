// What the support items do to jewels when the session asks: the jewels picked at random, the
// transform's blink and its new special jewel, the removal's blink and destruction, and a jewel a blast
// takes while it blinks.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

using JewelPick = PlayBoard::JewelPick;

class SupportItemEffectsTest : public BoardChainTest {
protected:
    // The transform's and the removal's call-backs run when their 0.1 s wait and their blink are over.
    static constexpr int kTransformFrames = 36;
    // At 60 frames a second the 0.1 s wait is 6 frames, leaving 18 frames (0.3 s) for this blink
    // and 30 (0.5 s) for the transform's. The tests stop one frame short first, to show that
    // nothing happens early.
    static constexpr int kRemoveFrames = 24;
};

TEST_F(SupportItemEffectsTest, PickingDrawsDistinctJewelsAndThePlainPickNeverTakesASpecial) {
    GameScene* scene = startOn(BoardLayout().row(2, 0, "Rh Gv Ab M").row(5, 3, "Yb M"));
    ASSERT_NE(scene, nullptr);
    // The pick is random, so one good draw proves little; twenty rounds give a wrongly chosen
    // special or a repeated cell many chances to show up.
    for (int round = 0; round < 20; ++round) {
        const std::vector<Cell> plain = scene->pickJewels(5, JewelPick::PlainOnly);
        ASSERT_EQ(plain.size(), 5u);
        std::set<std::pair<int, int>> distinct;
        for (const Cell cell : plain) {
            distinct.insert({cell.row, cell.col});
            const Jewel* jewel = jewelAt(cell.row, cell.col);
            ASSERT_NE(jewel, nullptr);
            EXPECT_EQ(jewel->special, SPECIAL_NONE);
        }
        EXPECT_EQ(distinct.size(), 5u);
    }
    const std::vector<Cell> any = scene->pickJewels(10, JewelPick::Any);
    std::set<std::pair<int, int>> distinct;
    for (const Cell cell : any) distinct.insert({cell.row, cell.col});
    EXPECT_EQ(distinct.size(), 10u);
}

// Five are asked for but only three plain jewels stand among the specials. They come back by row
// from the bottom, then by column: (1, 2), (1, 5), (6, 1), whatever order they were put down in.
TEST_F(SupportItemEffectsTest, WhenTooFewQualifyAllOfThemArePickedBottomRowFirst) {
    BoardLayout layout;
    for (int row = 0; row < kBoardSize; ++row) layout.row(row, 0, "Rb Gh Av Yb Vh Wv Bb Dh");
    layout.put(6, 1, "G").put(1, 5, "W").put(1, 2, "A");
    GameScene* scene = startGame(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    deal(layout, true);
    // Seeding twice with the same number rewinds the generator, so firstDraw is what the next
    // lrand48() returns as long as the pick draws nothing. A single draw inside pickJewels would
    // shift the sequence.
    srand48(99);
    const long firstDraw = lrand48();
    srand48(99);

    EXPECT_EQ(scene->pickJewels(5, JewelPick::PlainOnly), (std::vector<Cell>{{1, 2}, {1, 5}, {6, 1}}));
    EXPECT_EQ(lrand48(), firstDraw) << "nothing is drawn when every qualifying jewel is taken";
}

TEST_F(SupportItemEffectsTest, ATransformedJewelBlinksThenBecomesAThunderOrABombOfItsColour) {
    GameScene* scene = startOn(BoardLayout().put(3, 3, "R"));
    ASSERT_NE(scene, nullptr);
    // The reference keeps the old jewel alive after the board lets go of it. Without it the parent
    // check below would read freed memory, and the new jewel could even be given the same address.
    const engine::RefPtr<Jewel> old(jewelAt(3, 3));

    scene->transformJewel({3, 3});
    step(kTransformFrames - 1);
    EXPECT_EQ(jewelAt(3, 3), old.get());
    step(1);

    const Jewel* born = jewelAt(3, 3);
    ASSERT_NE(born, nullptr);
    EXPECT_NE(born, old.get());
    EXPECT_EQ(born->type, JEWEL_RED);
    EXPECT_NE(born->special, SPECIAL_NONE);
    EXPECT_NE(born->special, SPECIAL_COLOR);
    EXPECT_EQ(born->getParent(), scene->boardLayer);
    EXPECT_EQ(born->getLocalZOrder(), 2);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_TRUE(labelTexts(*scene).empty()) << "a transformed jewel scores nothing";
}

TEST_F(SupportItemEffectsTest, ARemovedJewelBlinksThenGoesForItsPointsWithItsOwnBlast) {
    GameScene* scene = startOn(BoardLayout().put(4, 0, "Gh"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;

    scene->removeJewel({4, 0}, 30);
    step(kRemoveFrames - 1);
    EXPECT_NE(jewelAt(4, 0), nullptr);
    step(1);

    // The thunder goes off in the same frame as its jewel, so the whole of row 4 is already empty:
    // one label of 30 for the jewel asked for and seven of 40 for the rest.
    EXPECT_EQ(rowsOf(*scene)[4], ". . . . . . . .");
    const std::vector<std::string> labels = labelTexts(*scene);
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels.front(), "30");
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "40"), 7) << "the thunder's row goes for 40 each";
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"thunder1"});
}

TEST_F(SupportItemEffectsTest, AJewelABlastTookWhileItBlinkedIsNeitherDestroyedNorTransformedAgain) {
    GameScene* scene = startOn(BoardLayout().put(3, 3, "Rb"));
    ASSERT_NE(scene, nullptr);
    scene->removeJewel({3, 3}, 30);
    scene->removeJewel({3, 4}, 30);
    scene->transformJewel({2, 3});
    // Both removals are due at frame 24. The one started first sets off the bomb, whose block
    // holds (3, 4) and (2, 3), so the second removal and the transform, due at frame 36, find
    // their jewels gone. A repeat would push the counts below past 9.
    step(kTransformFrames);

    EXPECT_EQ(countOf(increments(), ACH_27.value()), 9) << "the bomb and its block, once each";
    EXPECT_EQ(labelTexts(*scene).size(), 9u);
    EXPECT_EQ(jewelAt(2, 3), nullptr) << "the bomb took it before its blink ended";
}

}  // namespace
}  // namespace boardchain
