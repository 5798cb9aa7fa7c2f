// Touches into selections and swaps, driven through the director's touch queue as a finger would.

#include <limits>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/render/Sprite.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

class TouchInputTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
        // No line anywhere and no swap between (3, 3) and its neighbours makes one.
        setBoard(quiet);
    }

    [[nodiscard]] bool selected(int row, int col) const {
        const GameScene* scene = game();
        return scene->selectedJewel != nullptr && scene->selectedJewel == jewelAt(row, col) &&
               scene->selectedSquare->isVisible() &&
               scene->selectedSquare->getPosition() == cellCentreInLayer(row, col);
    }

    static engine::Vec2 cellCentreInLayer(int row, int col) { return {cellX(col), cellY(row)}; }

    // A drag from the centre of (row, col) by (dx, dy), as one move.
    void drag(int row, int col, float dx, float dy) {
        const engine::Vec2 from = cellCentre(row, col);
        touchDown(from);
        touchMove({from.x + dx, from.y + dy});
        touchUp({from.x + dx, from.y + dy});
    }

    // The board after a swap of the two cells, as the dump prints it.
    std::vector<std::string> swapped(int r1, int c1, int r2, int c2) const {
        BoardSketch sketch = quiet;
        const std::string first = sketch.at(r1, c1);
        sketch.set(r1, c1, sketch.at(r2, c2)).set(r2, c2, first);
        return sketch.rowsBottomFirst();
    }

    BoardSketch quiet;
};

TEST_F(TouchInputTest, ATapSelectsAJewelAndShowsThePulsingFrameOnIt) {
    tapCell(3, 3);
    GameScene* scene = game();
    EXPECT_TRUE(selected(3, 3));
    EXPECT_FALSE(scene->isBusy);
    EXPECT_EQ(scene->touchBeganLocation, cellCentre(3, 3));
    // The frame shrinks to 0.9 in 0.2 s and grows back in 0.2 s, again and again.
    stepSeconds(0.2);
    EXPECT_NEAR(scene->selectedSquare->getScale(), 0.9f, 0.01f);
    stepSeconds(0.2);
    EXPECT_NEAR(scene->selectedSquare->getScale(), 1.0f, 0.01f);
    stepSeconds(0.1);
    EXPECT_NEAR(scene->selectedSquare->getScale(), 0.95f, 0.01f);
}

TEST_F(TouchInputTest, TappingTheSelectedJewelAgainKeepsItAndRestartsTheFrame) {
    tapCell(3, 3);
    stepSeconds(0.1);
    tapCell(3, 3);
    GameScene* scene = game();
    EXPECT_TRUE(selected(3, 3));
    EXPECT_EQ(scene->selectedSquare->getNumberOfRunningActions(), 1u);
    // Restarted at full size: one frame (of the tap's two) into the new pulse.
    EXPECT_NEAR(scene->selectedSquare->getScale(), 1.0f - 0.1f * (1.0f / 60) / 0.2f, 1e-3);
}

TEST_F(TouchInputTest, TappingAJewelTwoCellsAwayMovesTheSelection) {
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{3, 5}, {5, 3}, {4, 4}, {1, 3}}) {
        tapCell(3, 3);
        tapCell(row, col);
        SCOPED_TRACE(::testing::Message() << row << "," << col);
        EXPECT_TRUE(selected(row, col));
        EXPECT_FALSE(game()->isBusy);
        EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
    }
}

TEST_F(TouchInputTest, ATapOffTheJewelsKeepsTheSelectionButMovesWhereTheTouchBegan) {
    tapCell(3, 3);
    tap({320, 120});
    EXPECT_TRUE(selected(3, 3));
    EXPECT_EQ(game()->touchBeganLocation, engine::Vec2(320, 120));
}

TEST_F(TouchInputTest, TappingANeighbourSwapsAtOnceAndIgnoresTheRestOfThatTouch) {
    tapCell(3, 3);
    const engine::Vec2 neighbour = cellCentre(3, 4);
    touchDown(neighbour);
    GameScene* scene = game();
    EXPECT_TRUE(scene->isBusy);
    EXPECT_FALSE(scene->selectedSquare->isVisible());
    // The board changes at once; the pictures take their time.
    EXPECT_EQ(boardRows(), swapped(3, 3, 3, 4));
    // A drag of the same finger while busy does nothing more.
    touchMove({neighbour.x, neighbour.y + 80});
    touchUp({neighbour.x, neighbour.y + 80});
    EXPECT_EQ(boardRows(), swapped(3, 3, 3, 4));
    stepUntilIdle();
    EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
}

TEST_F(TouchInputTest, ASwapThatMakesNothingRunsThereAndBackThenFreesTheBoard) {
    GameScene* scene = game();
    Jewel* a = jewelAt(3, 3);
    Jewel* b = jewelAt(4, 3);
    tapCell(3, 3);
    scene->comboCount = 5;
    scene->moveScore = 700;
    touchDown(cellCentre(4, 3));  // the swap starts in this frame
    EXPECT_EQ(a->row, 4);
    EXPECT_EQ(b->row, 3);
    EXPECT_EQ(a->y, cellY(4));
    EXPECT_EQ(b->y, cellY(3));
    EXPECT_EQ(jewelAt(4, 3), a);
    EXPECT_EQ(jewelAt(3, 3), b);

    // The pictures move for 0.23 s of the swap's 0.25 s.
    step(13);
    EXPECT_LT(a->getPositionY(), cellY(4));
    step(1);
    EXPECT_EQ(a->getPosition(), engine::Vec2(cellX(3), cellY(4)));
    EXPECT_EQ(b->getPosition(), engine::Vec2(cellX(3), cellY(3)));

    // 0.25 s after the start no line stands: the jewels go back.
    step(1);
    EXPECT_EQ(jewelAt(3, 3), a);
    EXPECT_EQ(jewelAt(4, 3), b);
    EXPECT_EQ(a->row, 3);
    EXPECT_EQ(scene->comboCount, 0);
    EXPECT_EQ(scene->moveScore, 0);
    EXPECT_EQ(scene->selectedJewel, nullptr);
    EXPECT_EQ(scene->targetJewel, nullptr);
    EXPECT_TRUE(scene->isBusy);

    // The board is free again 0.26 s after the way back began.
    step(15);
    EXPECT_TRUE(scene->isBusy);
    step(1);
    EXPECT_FALSE(scene->isBusy);
    EXPECT_EQ(a->getPosition(), engine::Vec2(cellX(3), cellY(3)));
    EXPECT_EQ(b->getPosition(), engine::Vec2(cellX(3), cellY(4)));
    EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
}

TEST_F(TouchInputTest, DragsOfFiftyPixelsSwapAndShorterOnesDoNothing) {
    struct Case {
        const char* name;
        float dx, dy;
        int row, col;  // the target; -1 when nothing happens
    };
    const std::vector<Case> cases = {
        {"49 to the right", 49, 0, -1, -1},
        {"50 to the right", 50, 0, 3, 4},
        {"50.7 to the right counts as 50", 50.7f, 0, 3, 4},
        {"49.9 to the left counts as 49", -49.9f, 0, -1, -1},
        {"50 to the left", -50, 0, 3, 2},
        {"50 up", 0, 50, 4, 3},
        {"50.7 down", 0, -50.7f, 2, 3},
        {"49 down", 0, -49, -1, -1},
        {"equal on both axes counts as vertical", 60, 60, 4, 3},
        {"equal, to the left and down", -60, -60, 2, 3},
        {"more across than up is horizontal", 70, 69, 3, 4},
        {"more up than across is vertical", -69, 70, 4, 3},
        {"a long diagonal with little up", 120, 30, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(quiet);
        drag(3, 3, c.dx, c.dy);
        GameScene* scene = game();
        if (c.row < 0) {
            EXPECT_FALSE(scene->isBusy);
            EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
            EXPECT_TRUE(selected(3, 3));
        } else {
            EXPECT_TRUE(scene->isBusy);
            EXPECT_EQ(boardRows(), swapped(3, 3, c.row, c.col));
            stepUntilIdle();
        }
    }
}

TEST_F(TouchInputTest, ADragMovesASelectionMadeByAnEarlierTap) {
    tapCell(5, 6);
    // A touch that begins between the jewels keeps the selection and measures from where it began.
    const engine::Vec2 start = cellCentre(5, 6) + engine::Vec2(0, 36);
    touchDown(start);
    EXPECT_TRUE(selected(5, 6));
    touchMove(start + engine::Vec2(-55, 0));
    EXPECT_TRUE(game()->isBusy);
    EXPECT_EQ(boardRows(), swapped(5, 6, 5, 5));
}

TEST_F(TouchInputTest, ADragOffTheBoardOrIntoAnEmptyCellDoesNothing) {
    struct Case {
        const char* name;
        int row, col;
        float dx, dy;
    };
    const std::vector<Case> cases = {
        {"left from column 0", 4, 0, -60, 0}, {"right from column 7", 4, 7, 60, 0},
        {"down from row 0", 0, 2, 0, -60},    {"up from row 7", 7, 2, 0, 60},
        {"into the empty cell", 5, 4, 60, 0},
    };
    quiet.set(5, 5, ".");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(quiet);
        drag(c.row, c.col, c.dx, c.dy);
        EXPECT_FALSE(game()->isBusy);
        EXPECT_TRUE(selected(c.row, c.col));
        EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
    }
}

// A move is measured in float: however far it lands it is a drag that way, and one that is no number
// is no drag at all.
TEST_F(TouchInputTest, AMoveFarBeyondTheScreenIsAPlainDragAndOneThatIsNoNumberNothing) {
    struct Case {
        const char* name;
        float x, y;
        int row, col;  // the target; -1 when nothing happens
    };
    const float far = 3000000000.0f;
    const float infinite = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const engine::Vec2 centre = cellCentre(3, 3);
    const std::vector<Case> cases = {
        {"three billion to the right", far, centre.y, 3, 4},
        {"three billion to the left", -far, centre.y, 3, 2},
        {"three billion up", centre.x, far, 4, 3},
        {"infinitely far down", centre.x, -infinite, 2, 3},
        {"no number across", notANumber, centre.y, -1, -1},
        {"no number at all", notANumber, notANumber, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(quiet);
        touchDown(centre);
        touchMove({c.x, c.y});
        touchUp({c.x, c.y});
        GameScene* scene = game();
        if (c.row < 0) {
            EXPECT_FALSE(scene->isBusy);
            EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
            EXPECT_TRUE(selected(3, 3));
        } else {
            EXPECT_TRUE(scene->isBusy);
            EXPECT_EQ(boardRows(), swapped(3, 3, c.row, c.col));
            stepUntilIdle();
        }
    }
}

TEST_F(TouchInputTest, ADragWithNothingSelectedDoesNothing) {
    tap({320, 120});
    touchMove({420, 120});
    EXPECT_FALSE(game()->isBusy);
    EXPECT_EQ(game()->selectedJewel, nullptr);
}

TEST_F(TouchInputTest, TouchesAreIgnoredWhileBusyPausedOrSettingUp) {
    GameScene* scene = game();
    tapCell(2, 2);
    const engine::Vec2 began = scene->touchBeganLocation;
    for (int state : {0, 2}) {
        SCOPED_TRACE(state);
        scene->session().gameState = state;
        tapCell(6, 6);
        drag(2, 2, 60, 0);
        EXPECT_EQ(scene->touchBeganLocation, began);
        EXPECT_EQ(scene->selectedJewel, jewelAt(2, 2));
        EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
    }
    scene->session().gameState = 1;
    scene->isBusy = true;
    tapCell(6, 6);
    tapCell(2, 3);
    drag(2, 2, 60, 0);
    EXPECT_EQ(scene->touchBeganLocation, began);
    EXPECT_EQ(scene->selectedJewel, jewelAt(2, 2));
    EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
}

TEST_F(TouchInputTest, TouchesDuringTheDropAreIgnored) {
    director().reset();
    GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    step(40);
    ASSERT_EQ(scene->session().gameState, 0);
    tap(cellCentre(0, 0));
    EXPECT_EQ(scene->selectedJewel, nullptr);
    EXPECT_EQ(scene->touchBeganLocation, engine::Vec2(0, 0));
}

TEST_F(TouchInputTest, AfterTheGameHasEndedTouchesDoNotReachTheBoard) {
    GameScene* scene = game();
    scene->session().gameState = 3;
    tapCell(3, 3);
    tapCell(3, 4);
    EXPECT_EQ(scene->selectedJewel, nullptr);
    EXPECT_FALSE(scene->isBusy);
    EXPECT_EQ(scene->touchBeganLocation, engine::Vec2(0, 0));
}

TEST_F(TouchInputTest, NeighboursShareARowOrAColumnOneCellApart) {
    GameScene* scene = game();
    struct Case {
        int r1, c1, r2, c2;
        bool neighbours;
    };
    for (const Case& c : std::vector<Case>{{3, 3, 3, 4, true},
                                           {3, 3, 3, 2, true},
                                           {3, 3, 4, 3, true},
                                           {3, 3, 2, 3, true},
                                           {3, 3, 4, 4, false},
                                           {3, 3, 3, 3, false},
                                           {3, 3, 3, 5, false},
                                           {0, 7, 1, 0, false},
                                           {3, 3, 5, 3, false}}) {
        SCOPED_TRACE(::testing::Message() << c.r1 << c.c1 << c.r2 << c.c2);
        EXPECT_EQ(scene->isNeighbour(jewelAt(c.r1, c.c1), jewelAt(c.r2, c.c2)), c.neighbours);
    }
}

TEST_F(TouchInputTest, ASwapThatMakesALineStandsAndItsJewelsAreResolved) {
    // Moving the red at (3, 3) up into row 4 completes red red red there.
    quiet.set(3, 3, "R").set(4, 1, "R").set(4, 2, "R");
    setBoard(quiet);
    ASSERT_EQ(quiet.at(4, 3), "V");
    GameScene* scene = game();
    tapCell(3, 3);
    tapCell(4, 3);
    step(15);
    // 0.25 s in, the line has gone to the resolution, which takes its jewels off the board at once.
    EXPECT_EQ(jewelAt(4, 1), nullptr);
    EXPECT_EQ(jewelAt(4, 2), nullptr);
    EXPECT_EQ(jewelAt(4, 3), nullptr);
    EXPECT_EQ(jewelAt(3, 3)->type, JEWEL_VIOLET);
    EXPECT_EQ(scene->selectedJewel, nullptr);
    EXPECT_TRUE(scene->isBusy);
    stepUntilIdle();
    for (int col = 0; col < kBoardSize; ++col) EXPECT_NE(jewelAt(4, col), nullptr);
}

TEST_F(TouchInputTest, WhenBothSwappedJewelsMakeLinesBothAreResolved) {
    // Swapping (2, 3) and (2, 4): the green lands beside two greens, the yellow beside two yellows.
    quiet.setRow(2, 0, {"R", "G", "G", "Y", "G", "Y", "Y", "A"}).set(7, 7, "M");  // a move is left
    setBoard(quiet);
    tapCell(2, 3);
    tapCell(2, 4);
    step(15);
    for (int col = 1; col <= 6; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(jewelAt(2, col), nullptr);
    }
    EXPECT_NE(jewelAt(2, 0), nullptr);
    EXPECT_NE(jewelAt(2, 7), nullptr);
    stepUntilIdle();
}

TEST_F(TouchInputTest, ASecondJewelTakenByTheFirstJewelsBlastIsNotResolvedAgain) {
    // The yellow at (2, 3) moves right into yellow, row thunder, yellow; the green that comes left
    // would stand on two greens above it, but the thunder clears row 2, the green with it.
    quiet.setRow(2, 3, {"Y", "G", "Yh", "Y"}).set(3, 3, "G").set(4, 3, "G");
    setBoard(quiet);
    tapCell(2, 3);
    tapCell(2, 4);
    step(15);
    for (int col = 0; col < kBoardSize; ++col) EXPECT_EQ(jewelAt(2, col), nullptr) << col;
    // Gone from the board, the green's column is not looked at from its old cell.
    ASSERT_NE(jewelAt(3, 3), nullptr);
    ASSERT_NE(jewelAt(4, 3), nullptr);
    EXPECT_EQ(jewelAt(3, 3)->type, JEWEL_GREEN);
    EXPECT_EQ(jewelAt(4, 3)->type, JEWEL_GREEN);
    stepUntilIdle();
}

TEST_F(TouchInputTest, AMulticolourSwapStandsWithoutALine) {
    quiet.set(3, 3, "M").set(7, 7, "M");  // the second one is left, and with it a move
    setBoard(quiet);
    tapCell(3, 3);
    tapCell(3, 4);
    step(15);
    // The special pair went to its own resolution instead of coming back.
    EXPECT_EQ(game()->comboCount, 0);
    EXPECT_NE(boardRows(), quiet.rowsBottomFirst());
    stepUntilIdle();
}

TEST_F(TouchInputTest, ABombSwappedWithAPlainJewelComesBackWhenNoLineForms) {
    quiet.set(3, 3, "Rb");
    setBoard(quiet);
    tapCell(3, 3);
    tapCell(3, 4);
    stepUntilIdle();
    EXPECT_EQ(boardRows(), quiet.rowsBottomFirst());
}

}  // namespace
}  // namespace boardtest
