// The launcher's built-in player: which cell it taps for the swap it plans, and that it plays the
// game's own possible moves (special pairs included) through the scene's touch handlers, the same game
// for the same seed.

#include "board/Autoplayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/core/Director.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

TEST(AutoplayTap, TapsThePlannedPairWithoutSwappingASelectionNextToIt) {
    struct Case {
        const char* name;
        std::optional<Cell> selected;
        Cell tap;
    };
    const Cell first{2, 3};
    const Cell second{2, 4};
    const Case cases[] = {
        {"nothing selected: the first cell", std::nullopt, first},
        {"the first selected: the second", first, second},
        {"the second selected: the first, which swaps them", second, first},
        {"a selection far away: the first", Cell{6, 0}, first},
        {"next to the first only: the second, which moves the selection", Cell{1, 3}, second},
        {"next to the second only: the first", Cell{3, 4}, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(autoplayTap(first, second, c.selected), c.tap);
    }
}

class AutoplayTest : public BoardChainTest {
protected:
    // The launcher's autoplay: the player's turn, then one frame.
    void autoplay(GameScene* scene, int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(scene->autoplayFrame());
            engine::Director::shared().step(boardtest::kFrame);
        }
    }
};

// In Endless with a level that never completes, so that neither a level-up nor a board without moves
// ends the game: the board is shuffled and play goes on.
TEST_F(AutoplayTest, PlaysMovesThatScoreAndLeavesTheBoardWhole) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    scene->session().targetScore = INT_MAX;

    autoplay(scene, 20 * 60);
    stepUntilIdle();

    EXPECT_GT(scene->session().score, 0);
    for (const auto& row : scene->board) {
        for (const Jewel* jewel : row) EXPECT_NE(jewel, nullptr);
    }
}

TEST_F(AutoplayTest, ASelectionNextToThePlannedPairIsNeverSwappedWithIt) {
    // The first move: the red at (2, 3) down into the gap of R G R in row 1.
    GameScene* scene = startOn(BoardLayout{}.row(2, 3, "R").row(1, 2, "R G R").withSpareMove());
    ASSERT_NE(scene, nullptr);
    tapCell(1, 4);  // selects the red at (1, 4), next to (1, 3): a tap there would swap the wrong pair
    ASSERT_NE(scene->selectedJewel, nullptr);

    autoplay(scene, 3);

    ASSERT_TRUE(scene->isBusy) << "the swap has started";
    EXPECT_EQ(scene->board[2][3]->type, JEWEL_GREEN) << "the planned pair was swapped";
    EXPECT_EQ(scene->board[1][4]->type, JEWEL_RED);
    stepUntilIdle();
    EXPECT_GE(scene->session().score, 90);
}

// Boards whose only move is a special pair: the player finds it as the move search does.
TEST_F(AutoplayTest, PlaysASpecialPairWhenThatIsTheOnlyMove) {
    struct Case {
        const char* name;
        BoardLayout layout;
        Move expected;  // the cells that go first (the pair's own)
    };
    const std::vector<Case> cases = {
        {"two thunders side by side", BoardLayout{}.row(4, 2, "Gh Av"), {4, 2, 4, 3}},
        {"a multicolour jewel in a corner", BoardLayout{}.put(0, 0, "M"), {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = startOn(c.layout);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(standingSwaps(cellsOf(*scene), false).size(), 0u) << "no line can be made";

        for (int i = 0; i < 20 && !scene->isBusy; ++i) autoplay(scene, 1);
        ASSERT_TRUE(scene->isBusy) << "the player found no move";
        // The swap began in the frame of the second tap, whose release came with it.
        step(kFramesToResolution + 1);
        EXPECT_EQ(jewelAt(c.expected.row1, c.expected.col1), nullptr);
        EXPECT_EQ(jewelAt(c.expected.row2, c.expected.col2), nullptr);
        director().reset();
    }
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
    struct Outcome {
        int score = 0;
        std::vector<std::string> board;
        bool operator==(const Outcome&) const = default;
    };
    const auto play = [this](long seed) {
        srand48(seed);
        GameScene* scene = startGame(MODE_ENDLESS);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) return Outcome{};
        scene->session().targetScore = INT_MAX;
        autoplay(scene, 12 * 60);
        stepUntilIdle();
        Outcome outcome{scene->session().score, boardRows()};
        director().reset();
        return outcome;
    };
    const Outcome first = play(41);
    EXPECT_GT(first.score, 0);
    EXPECT_EQ(play(41), first);
    EXPECT_NE(play(42), first) << "another seed, another game";
}

}  // namespace
}  // namespace boardchain
