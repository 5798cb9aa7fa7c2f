// The launcher's built-in player: which swap it finds, and that it plays a real game through the
// scene's own touch handlers.

#include "board/Autoplayer.h"

#include <gtest/gtest.h>

#include "app/Modes.h"
#include "board/model/BoardText.h"
#include "engine/core/Director.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardLayout.h"

namespace boardtest {
namespace {

BoardCells cellsOf(const boardchain::BoardLayout& layout) {
    const ParsedBoard parsed = parseBoardRows(layout.rowsBottomFirst());
    EXPECT_TRUE(parsed.cells) << parsed.error;
    return parsed.cells.value_or(BoardCells{});
}

TEST(FindLineMakingSwap, FindsTheSwapThatLinesUpThreeOfAColour) {
    struct Case {
        const char* name;
        boardchain::BoardLayout layout;
        std::optional<BoardSwap> expected;
    };
    const Case cases[] = {
        {"no red can line up", boardchain::BoardLayout{}, std::nullopt},
        {"a red above the gap of a row", boardchain::BoardLayout{}.row(2, 3, "R").row(1, 2, "R G R"),
         BoardSwap{1, 3, 2, 3}},
        {"a red beside the end of a column", boardchain::BoardLayout{}.column(4, 6, "R R").put(6, 5, "R"),
         BoardSwap{6, 5, 6, 6}},
        {"specials line up by their colour", boardchain::BoardLayout{}.row(3, 0, "Rh Rb G R"),
         BoardSwap{3, 2, 3, 3}},
        {"the multicolour jewel is in no line", boardchain::BoardLayout{}.row(5, 0, "R R G M"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findLineMakingSwap(cellsOf(c.layout)), c.expected);
    }
}

TEST(FindLineMakingSwap, EmptyCellsTakeNoPart) {
    boardchain::BoardLayout layout;
    layout.row(0, 0, "R R . R");
    EXPECT_EQ(findLineMakingSwap(cellsOf(layout)), std::nullopt);
}

class AutoplayTest : public BoardFixture {
protected:
    // The launcher's autoplay: the player's turn, then one frame.
    void autoplay(GameScene* game, int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(game->autoplayFrame());
            engine::Director::shared().step(kFrame);
        }
    }
};

TEST_F(AutoplayTest, PlaysMovesThatScoreAndLeavesTheBoardWhole) {
    GameScene* game = startGame(MODE_CLASSIC);
    ASSERT_NE(game, nullptr);

    autoplay(game, 20 * 60);
    stepUntilIdle();

    EXPECT_GT(game->session().score, 0);
    for (const auto& row : game->board) {
        for (const Jewel* jewel : row) EXPECT_NE(jewel, nullptr);
    }
}

TEST_F(AutoplayTest, ASelectionNextToThePlannedPairIsNeverSwappedWithIt) {
    GameScene* game = startGame(MODE_CLASSIC);
    ASSERT_NE(game, nullptr);
    // The one move: the red at (2, 3) down into the gap of R G R in row 1.
    ASSERT_EQ(game->setBoard(boardchain::BoardLayout{}.row(2, 3, "R").row(1, 2, "R G R").rowsBottomFirst()),
              std::nullopt);
    tapCell(1, 4);  // selects the red at (1, 4), next to (1, 3): a tap there would swap the wrong pair
    ASSERT_NE(game->selectedJewel, nullptr);

    autoplay(game, 3);

    ASSERT_TRUE(game->isBusy) << "the swap has started";
    EXPECT_EQ(game->board[2][3]->type, JEWEL_GREEN) << "the planned pair was swapped";
    EXPECT_EQ(game->board[1][4]->type, JEWEL_RED);
    stepUntilIdle();
    EXPECT_GE(game->session().score, 90);
}

}  // namespace
}  // namespace boardtest
